#pragma once
#include "platform/data/Money.h"
#include "platform/report/Layout.h"
#include "platform/report/Prepared.h"
#include "platform/report/Rows.h"
#include <QDate>
#include <QVariantMap>

namespace report {

struct PrepareOptions {
    QDate printDate = QDate::currentDate();
    QVariantMap variables;  // named variables, read by variable objects and expressions
};

// What an expression sees while the report is laid out.
class Context {
public:
    QVariant value(const QString& column) const;   // current row (group footers: the group's last row)
    QVariant variable(const QString& name) const;
    int page() const { return page_; }
    QDate printDate() const { return printDate_; }
    // over the enclosing group, or over the whole report outside groups
    data::Money sum(const QString& column) const;
    int count() const;

private:
    friend class Engine;
    const class Engine* engine_ = nullptr;
    int page_ = 0;
    QDate printDate_;
};

// Runs the layout over every row of `rows`: group breaks, counts and sums, pages.
// Throws ReportError when the layout names a column the rows do not have.
Prepared prepare(const Layout& layout, RowSource& rows, const PrepareOptions& options = {});

} // namespace report
