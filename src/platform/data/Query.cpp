/*
 * Runs statements through prepared statements kept by the connection and reads their rows forward
 * only. Query keeps the SQL text and the parameter map. open() prepares the text, starts a
 * transaction of its own and binds the parameters. It then either opens a cursor for a select or
 * executes once and keeps the single output row. All per-run state lives in a QueryCursor, so
 * close() or an engine error frees the result set, the transaction and the prepared statement in
 * one place; value() decodes the current row from the cursor's buffer or from its extras.
 */
#include "platform/data/Query.h"
#include "platform/data/FbInternal.h"

using namespace Firebird;

namespace data {

// Owns one run: the connection's prepared statement (given back in the destructor), the
// transaction, the open result set, the raw output row and the values readBlobs stores outside
// that row.
struct QueryCursor {
    ConnectionImpl* c = nullptr;
    Prepared* p = nullptr;
    std::unique_ptr<TxScope> tx;
    IResultSet* rs = nullptr;
    std::vector<char> buf;
    std::vector<QVariant> extras;

    // Teardown order is result set, then transaction, then prepared statement; if closing the
    // result set throws, the interface is only released, so the destructor never throws.
    ~QueryCursor() {
        if (rs) {
            try { Status st; rs->close(&st); } catch (const FbException&) { rs->release(); }
        }
        tx.reset();
        if (p) c->release(p);
    }
};

Money toMoney(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Money();
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>();
    // Doubles are rounded half away from zero to hundredths. Example: -1.237 gives -123.7 - 0.5 =
    // -124.2, truncated to -124 at scale -2.
    if (v.metaType().id() == QMetaType::Double) return Money::fromScaled(qint64(v.toDouble() * 100 + (v.toDouble() < 0 ? -0.5 : 0.5)), -2);
    // Text that Money::parse rejects becomes zero rather than an error.
    if (v.metaType().id() == QMetaType::QString) return Money::parse(v.toString()).value_or(Money());
    return Money::fromCents(v.toLongLong() * 100);
}

Query::Query(Connection& c, const QString& sql) : c_(c), sql_(sql) {}
Query::~Query() {
    // A failing close is swallowed because a destructor must not throw.
    try { close(); } catch (...) {}
}

void Query::setSql(const QString& sql) {
    close();
    sql_ = sql;
}

// Names are stored upper-cased, so "nome" and "NOME" set the same entry.
void Query::setParam(const QString& name, const QVariant& value) { params_.insert(name.toUpper(), value); }

void Query::open() {
    close();
    auto cur = std::make_unique<QueryCursor>();
    cur->c = c_.impl();
    // Prepared outside the try: if this throws, cur holds no statement and its destructor frees
    // nothing.
    cur->p = cur->c->prepare(sql_);
    try {
        Status st;
        cur->tx = std::make_unique<TxScope>(cur->c);
        InputMessage in = cur->c->buildInput(*cur->p, params_, cur->tx->tra());
        // At least one byte, so buf.data() is a usable pointer even when the statement has no
        // output columns.
        cur->buf.assign(std::max(1u, cur->p->out.length), 0);
        cur->extras.assign(size_t(cur->p->out.extraCount), QVariant());
        const bool isSelect = cur->p->type == isc_info_sql_stmt_select || cur->p->type == isc_info_sql_stmt_select_for_upd;
        if (isSelect) {
            cur->rs = cur->p->stmt->openCursor(&st, cur->tx->tra(), in.meta, in.buf.empty() ? nullptr : in.buf.data(),
                                               cur->p->outMeta, 0);
            // Moved into cursor_ before next(), because next() reads the first row through
            // cursor_.
            cursor_ = std::move(cur);
            eof_ = false;
            next();
        } else {
            // EXECUTE PROCEDURE with outputs (or a RETURNING): one row
            cur->p->stmt->execute(&st, cur->tx->tra(), in.meta, in.buf.empty() ? nullptr : in.buf.data(),
                                  cur->p->out.cols.empty() ? nullptr : cur->p->outMeta,
                                  cur->p->out.cols.empty() ? nullptr : cur->buf.data());
            cur->c->readBlobs(cur->p->out, cur->buf.data(), cur->tx->tra(), cur->extras);
            // The single row is already in buf, so the transaction is finished at once; eof stays
            // false only when there are output columns to read.
            cur->tx->finish();
            eof_ = cur->p->out.cols.empty();
            cursor_ = std::move(cur);
        }
    } catch (const FbException& e) {
        // Resetting runs ~QueryCursor, which closes and releases whatever was acquired before the
        // failure.
        cursor_.reset();
        eof_ = true;
        rethrow(e);
    }
}

void Query::next() {
    if (!cursor_ || !cursor_->rs) { eof_ = true; return; }
    try {
        Status st;
        if (cursor_->rs->fetchNext(&st, cursor_->buf.data()) == IStatus::RESULT_OK) {
            cursor_->c->readBlobs(cursor_->p->out, cursor_->buf.data(), cursor_->tx->tra(), cursor_->extras);
            return;
        }
        // No more rows: the result set is closed and the transaction finished, but cursor_ is
        // kept, so column information stays readable and isOpen() stays true until close().
        eof_ = true;
        cursor_->rs->close(&st);
        cursor_->rs = nullptr;
        cursor_->tx->finish();
    } catch (const FbException& e) {
        eof_ = true;
        cursor_.reset();
        rethrow(e);
    }
}

void Query::close() {
    if (!cursor_) return;
    if (cursor_->rs) {
        try {
            Status st;
            cursor_->rs->close(&st);
            cursor_->rs = nullptr;
            cursor_->tx->finish();
        } catch (const FbException& e) {
            cursor_.reset();
            eof_ = true;
            rethrow(e);
        }
    }
    cursor_.reset();
    eof_ = true;
}

qint64 Query::execute() {
    // Any open cursor is closed first; the connection then runs the same SQL with the same
    // parameters.
    close();
    return c_.execute(sql_, params_);
}

// Column information comes from the prepared statement, so it can be read whether or not there is
// a current row.
int Query::columnCount() const { return cursor_ ? int(cursor_->p->out.cols.size()) : 0; }
QString Query::columnName(int i) const { return cursor_ ? cursor_->p->out.cols.at(size_t(i)).name : QString(); }
bool Query::hasColumn(const QString& name) const { return cursor_ && cursor_->p->out.indexOf(name) >= 0; }

QVariant Query::value(int i) const {
    // value(name) checks only for an open cursor; the end-of-rows test happens here, after the
    // name has been found.
    if (!cursor_ || eof_) throw DbError(QStringLiteral("Consulta sem registro atual."));
    const Column& c = cursor_->p->out.cols.at(size_t(i));
    if (c.extraSlot >= 0) return cursor_->extras[size_t(c.extraSlot)];
    return decode(c, cursor_->buf.data());
}

QVariant Query::value(const QString& name) const {
    if (!cursor_) throw DbError(QStringLiteral("Consulta fechada."));
    const int i = cursor_->p->out.indexOf(name);
    if (i < 0) throw DbError(QStringLiteral("Campo %1 não encontrado.").arg(name));
    return value(i);
}

QString Query::asString(const QString& name) const {
    const QVariant v = value(name);
    // Money is formatted with toPlainString instead of QVariant's own conversion.
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toPlainString();
    return v.toString();
}

Money Query::asMoney(const QString& name) const { return toMoney(value(name)); }

} // namespace data
