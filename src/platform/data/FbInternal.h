#pragma once
// Private to the data layer: the Firebird client interface behind Connection,
// Query and Dataset. Nothing outside src/platform/data includes this.
#include "platform/data/Connection.h"
#include "platform/data/Message.h"
#include <firebird/Interface.h>
#include <QElapsedTimer>
#include <QHash>
#include <QStringList>
#include <vector>

namespace data {

class EventListener;
Firebird::IMaster* master();
// Keeps the embedded engine loaded for the rest of the process once it is: called after
// every attachment to a database or to the service manager.
void keepEngineLoaded();
[[noreturn]] void rethrow(const Firebird::FbException& e, const QString& context = QString());
// The same for a statement that ran `elapsedMs`. A lock wait that ran out reaches the
// client as a plain update conflict, with no time-out code; a conflict that came only
// after the connection's lock timeout is one (DbError::Kind::LockTimeout).
[[noreturn]] void rethrowAfter(const Firebird::FbException& e, ConnectionImpl* c, qint64 elapsedMs);

// A status wrapper for one call chain; throws FbException on errors.
struct Status : Firebird::ThrowStatusWrapper {
    Status() : Firebird::ThrowStatusWrapper(master()->getStatus()) {}
    ~Status() { dispose(); }
};

struct Prepared {
    QString sql;                  // as given, with :names
    QStringList paramNames;       // upper case, one per "?" in order
    Firebird::IStatement* stmt = nullptr;
    Firebird::IMessageMetadata* inMeta = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    Layout out;
    unsigned type = 0;
    bool inUse = false;
    bool cached = false;
    ~Prepared();
};

// A statement's input message, built from the parameter values.
struct InputMessage {
    Firebird::IMessageMetadata* meta = nullptr;
    std::vector<char> buf;
    ~InputMessage() { if (meta) meta->release(); }
};

// The transaction a statement runs in: the active explicit one, or a short one of
// its own that finish() commits and the destructor rolls back.
class TxScope {
public:
    explicit TxScope(ConnectionImpl* c);
    ~TxScope();
    Firebird::ITransaction* tra() const { return tra_; }
    void finish();
private:
    ConnectionImpl* c_;
    Firebird::ITransaction* tra_ = nullptr;
    bool own_ = false;
};

struct ConnectionImpl {
    Connection* owner = nullptr;
    Firebird::IAttachment* att = nullptr;
    Firebird::ITransaction* explicitTra = nullptr;
    Transaction* active = nullptr;
    QHash<QString, Prepared*> cache;
    std::vector<unsigned char> tpb;
    QHash<QString, QStringList> keyCache;  // table -> key columns
    QList<EventListener*> listeners;       // interests registered on this attachment

    ~ConnectionImpl();
    Firebird::IAttachment* attachment() const;  // throws when closed
    Firebird::ITransaction* startTransaction();
    Prepared* prepare(const QString& sql);       // cached; caller calls release()
    void release(Prepared* p);
    void clearCache();
    InputMessage buildInput(Prepared& p, const QVariantMap& params, Firebird::ITransaction* tra);
    // reads the blobs of an output row into extras
    void readBlobs(const Layout& l, const char* buf, Firebird::ITransaction* tra, std::vector<QVariant>& extras);
    QVariant readBlob(const Column& c, const char* buf, Firebird::ITransaction* tra);
};

// A prepared statement borrowed from the cache for one use; given back on leaving the scope.
class PreparedRef {
public:
    PreparedRef(ConnectionImpl* c, const QString& sql) : c_(c), p_(c->prepare(sql)) {}
    ~PreparedRef() { c_->release(p_); }
    PreparedRef(const PreparedRef&) = delete;
    PreparedRef& operator=(const PreparedRef&) = delete;
    Prepared& operator*() const { return *p_; }
    Prepared* operator->() const { return p_; }
private:
    ConnectionImpl* c_;
    Prepared* p_;
};

// What a statement run hands to its body: the prepared statement, its transaction and
// the input message built from the parameters.
struct StatementRun {
    Prepared& p;
    TxScope& tx;
    InputMessage& in;
    Status& st;
    void* inBuf() const { return in.buf.empty() ? nullptr : in.buf.data(); }
    bool isSelect() const {
        return p.type == isc_info_sql_stmt_select || p.type == isc_info_sql_stmt_select_for_upd;
    }
};

// The one way a statement runs: prepare (cached), bind the parameters, run `body` in
// the statement's transaction, commit it (unless an explicit transaction is active),
// give the statement back; engine errors become DbError.
template <typename Body>
void runStatement(ConnectionImpl* c, const QString& sql, const QVariantMap& params, Body&& body) {
    PreparedRef p(c, sql);
    QElapsedTimer clock;
    clock.start();
    try {
        Status st;
        TxScope tx(c);
        InputMessage in = c->buildInput(*p, params, tx.tra());
        StatementRun run{*p, tx, in, st};
        body(run);
        tx.finish();
    } catch (const Firebird::FbException& e) {
        rethrowAfter(e, c, clock.elapsed());
    }
}

// ":name" -> "?" outside strings and comments; names in order of appearance
QString convertNamedParams(const QString& sql, QStringList* names);
Layout layoutFrom(Firebird::IMessageMetadata* meta);

} // namespace data
