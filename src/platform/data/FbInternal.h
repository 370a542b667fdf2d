#pragma once
// Private to the data layer: the Firebird client interface behind Connection,
// Query and Dataset. Nothing outside src/platform/data includes this.
#include "platform/data/Connection.h"
#include "platform/data/Message.h"
#include <firebird/Interface.h>
#include <QHash>
#include <QStringList>
#include <vector>

namespace data {

Firebird::IMaster* master();
[[noreturn]] void rethrow(const Firebird::FbException& e, const QString& context = QString());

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

// ":name" -> "?" outside strings and comments; names in order of appearance
QString convertNamedParams(const QString& sql, QStringList* names);
Layout layoutFrom(Firebird::IMessageMetadata* meta);

} // namespace data
