#pragma once
#include "platform/data/Connection.h"
#include "platform/data/Message.h"
#include "platform/data/Money.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace data {

struct QueryCursor;

// A statement with :name parameters read forward only: open(), then value() of the
// current row until eof(). Also runs statements that return nothing (execute()).
// User text goes in through setParam, never into the SQL text.
class Query {
public:
    explicit Query(Connection& c, const QString& sql = QString());
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void setParam(const QString& name, const QVariant& value);
    void setParams(const QVariantMap& values) { params_ = values; }
    void clearParams() { params_.clear(); }

    void open();           // positions on the first row; eof() when there is none
    bool isOpen() const { return cursor_ != nullptr; }
    bool eof() const { return eof_; }
    void next();
    void close();          // commits the statement's own transaction
    qint64 execute();      // statements without a result set; returns rows changed

    int columnCount() const;
    QString columnName(int i) const;
    bool hasColumn(const QString& name) const;
    QVariant value(int i) const;
    QVariant value(const QString& name) const;
    bool isNull(const QString& name) const { return value(name).isNull(); }
    QString asString(const QString& name) const;
    int asInt(const QString& name) const { return value(name).toInt(); }
    qint64 asLargeInt(const QString& name) const { return value(name).toLongLong(); }
    Money asMoney(const QString& name) const;
    QDate asDate(const QString& name) const { return value(name).toDate(); }

private:
    Connection& c_;
    QString sql_;
    QVariantMap params_;
    std::unique_ptr<QueryCursor> cursor_;
    bool eof_ = true;
};

// value of a Money-or-number QVariant as Money (null -> 0)
Money toMoney(const QVariant& v);

} // namespace data
