#pragma once
#include "platform/data/Connection.h"
#include <QString>
#include <chrono>

namespace bench {

struct Timer {
    std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    double seconds() const {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

// A new embedded database from db/ in a scratch folder (removed at exit unless kept).
QString newDatabase(data::Connection& c, const QString& name);

// One account (bank 341, branch 10, reduced code 1) with `rows` statement rows,
// `perDay` rows a day, written inside the server in one transaction. Returns the last date.
QDate fillAccount(data::Connection& c, int rows, int perDay);

long peakRssKb();

} // namespace bench
