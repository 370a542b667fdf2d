#pragma once
#include "platform/data/Error.h"
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

namespace data {

struct ConnectionParams {
    QString driver = QStringLiteral("FB");
    QString userName = QStringLiteral("SYSDBA");
    QString password;
    QString server;     // empty: the database file is opened in-process (embedded)
    QString database;   // path of the database file
    int lockTimeoutSeconds = 10;  // a wait on a row held elsewhere ends with an error after this
    // A server that accepts the connection and never answers is given up after this
    // (the client library's own default is 180 s).
    int connectTimeoutSeconds = 15;
};

class Transaction;
struct ConnectionImpl;

// The connection to one database. Each statement runs in its own short
// read-committed transaction committed at once, unless a Transaction object is
// active on the connection; then it runs inside it.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ConnectionParams params;

    // "server:path", or the bare path when embedded
    QString connectString() const;
    // Throws DbError with the engine's text and, as its reason(), why the database
    // could not be opened in the user's words.
    void open();
    void close();
    bool isOpen() const;

    struct CreateOptions {
        int pageSize = 16384;
        bool forcedWrites = true;
    };
    // Creates a new, empty database at params (refuses an existing file) and leaves it open.
    void createDatabase(const CreateOptions& options);
    void createDatabase() { createDatabase(CreateOptions{}); }

    // SQL text run as it is, without :name parameters (DDL, lines of a script)
    void executeImmediate(const QString& sql);
    // SQL with :name parameters; returns the number of rows it changed
    qint64 execute(const QString& sql, const QVariantMap& params = {});
    // first column of the first row, or a null QVariant when there is none
    QVariant scalar(const QString& sql, const QVariantMap& params = {});
    // Runs work in a transaction of its own and commits it; when it meets another
    // workstation's committed change of the same rows (update conflict, deadlock) it
    // rolls back and tries again, up to `attempts` times, before giving up. A lock wait
    // that ran out (DbError::Kind::LockTimeout) is not tried again: it already waited.
    void retrying(const std::function<void()>& work, int attempts = 8);
    // The same, where some other failure also means "another workstation got there first"
    // (a unique index meeting rows another one just committed): `alsoRetry` says which.
    void retrying(const std::function<void()>& work, const std::function<bool(const DbError&)>& alsoRetry,
                  int attempts = 8);

    Transaction* activeTransaction() const;
    // Work that puts memory back in step when the active transaction rolls back (a row a
    // dataset posted inside it). Outside a transaction each statement committed on its
    // own and there is nothing to undo: the call does nothing.
    void whenRolledBack(std::function<void()> undo);
    ConnectionImpl* impl() const { return d.get(); }

private:
    friend class Transaction;
    std::unique_ptr<ConnectionImpl> d;
};

// A transaction we control: every statement of the connection runs in it while it
// lives. commit() makes the work permanent; leaving the scope without commit rolls
// everything back, so a batch is never half written.
class Transaction {
public:
    explicit Transaction(Connection& c);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    bool isActive() const { return handle_ != nullptr; }
    void* handle() const { return handle_; }

private:
    friend class Connection;
    void end(bool keep);
    Connection& c_;
    void* handle_ = nullptr;
    std::vector<std::function<void()>> undo_;
};

// Sets up what the embedded engine needs before the first use (a lock folder the
// user can write). Called by Connection; harmless to call again.
void prepareFirebirdEnvironment();

} // namespace data
