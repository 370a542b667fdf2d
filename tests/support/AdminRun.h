#pragma once
// quelto-admin run in-process, as from the command line, and a database it made, opened.
#include "admin/AdminTool.h"
#include "platform/data/Connection.h"
#include <QDate>
#include <QStringList>
#include <QTextStream>
#include <memory>

namespace testsupport {

struct AdminResult {
    int code = -1;
    QString out;
    QString err;
};

inline AdminResult runAdmin(const QStringList& args, const QDate& today = QDate::currentDate()) {
    AdminResult r;
    QTextStream out(&r.out), err(&r.err);
    r.code = admin::run(args, out, err, today);
    return r;
}

inline std::unique_ptr<data::Connection> openDb(const QString& path, const QString& server = QString()) {
    auto c = std::make_unique<data::Connection>();
    c->params.server = server;
    c->params.database = path;
    c->params.password = admin::adminPassword();
    c->open();
    return c;
}

} // namespace testsupport
