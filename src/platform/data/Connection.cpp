/*
 * Wraps the Firebird client interfaces: it sets up the lock environment, opens or creates a
 * database, prepares and caches statements, marshals named parameters into input messages, reads
 * blobs back and runs work in transactions. A statement runs either inside the connection's
 * explicit Transaction, whose handle sits in ConnectionImpl::explicitTra, or in a short TxScope
 * transaction that commits on finish and rolls back otherwise. Every engine exception is turned
 * into a DbError by rethrowCodes, which collects the error codes and string arguments and rewrites
 * known cases into user text. Prepared statements are shared through a cache keyed by SQL text and
 * flagged as in use while lent out.
 */
#include "platform/data/FbInternal.h"
#include "platform/data/Events.h"
#include "platform/data/Money.h"
#include "platform/data/OpenFailure.h"
#include "platform/data/Unicidade.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>
#include <cstring>
#include <unistd.h>
#include <sys/stat.h>

using namespace Firebird;

namespace data {

// Called from master and from the Connection constructor, so the variable is in place before the
// client library is first used; a variable that is already set, or running as root, keeps the
// default folder.
void prepareFirebirdEnvironment() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (qEnvironmentVariableIsSet("FIREBIRD_LOCK")) return;
        // The packaged lock folder /tmp/firebird is shared by group firebird only;
        // a normal user gets a folder of his own.
        if (geteuid() == 0) return;
        QString dir;
        const QByteArray rt = qgetenv("XDG_RUNTIME_DIR");
        // The per-user runtime folder is preferred; otherwise a /tmp folder carrying the numeric
        // user id keeps users apart.
        if (!rt.isEmpty() && QFileInfo(QString::fromLocal8Bit(rt)).isWritable())
            dir = QString::fromLocal8Bit(rt) + QStringLiteral("/quelto-firebird");
        else
            dir = QStringLiteral("/tmp/quelto-firebird-%1").arg(getuid());
        QDir().mkpath(dir);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
    });
}

IMaster* master() {
    // As a function-local static, it is initialised once, thread-safely, on the first call.
    static IMaster* m = [] {
        prepareFirebirdEnvironment();
        return fb_get_master_interface();
    }();
    return m;
}

// The embedded engine is a plugin that the client library loads on first use and unloads
// when it no longer needs it, at the latest in its own clean-up when the process ends,
// while one of the engine's threads may still be finishing (a service that has already
// reported its end, a database being closed): the process then died with SIGSEGV at an
// address no longer mapped (about one run in six of embedded backups and restores of a
// large database). Once loaded, its code stays mapped for the process's whole life.
void keepEngineLoaded() {
    static std::atomic<bool> kept{false};
    // The flag only skips repeated work; two first callers may both call dlopen, which merely adds
    // another reference.
    if (kept.load()) return;
    const char* dir = master()->getConfigManager()->getDirectory(IConfigManager::DIR_PLUGINS);
    if (!dir) return;
    const QByteArray engine = QByteArray(dir) + "/libEngine12.so";
    // a reference never closed, on the copy already loaded (nothing when it is not)
    if (::dlopen(engine.constData(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) kept = true;
}

[[noreturn]] void rethrowCodes(const FbException& e, const QString& context, const std::vector<long>& waited);

void rethrow(const FbException& e, const QString& context) { rethrowCodes(e, context, {}); }

// elapsedMs is how long the failed call waited. With T = 5 the threshold is 4000 ms; with T = 1 it
// is the 100 ms floor, so a conflict reported after 0.3 s counts as a lock timeout while an
// immediate one does not.
void rethrowAfter(const FbException& e, ConnectionImpl* c, qint64 elapsedMs) {
    // The engine counts the lock timeout in whole seconds of its own clock: a wait of
    // T seconds ends after more than T-1 of them (measured: 0.15-0.98 s for T = 1).
    const int timeout = c && c->owner ? c->owner->params.lockTimeoutSeconds : 0;
    std::vector<long> extra;
    if (timeout > 0 && elapsedMs >= std::max<qint64>(100, qint64(timeout - 1) * 1000))
        extra.push_back(DbError::kLockTimeoutCode);
    rethrowCodes(e, QString(), extra);
}

[[noreturn]] void rethrowCodes(const FbException& e, const QString& context, const std::vector<long>& waited) {
    char buf[2048];
    // formatStatus writes the engine's full message into the fixed buffer, cut to fit its size.
    master()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
    std::vector<long> codes;
    QStringList names;  // the error's text arguments: index, constraint, table...
    const intptr_t* v = e.getStatus()->getErrors();
    // The status vector is a run of tag and value entries ended by isc_arg_end; isc_arg_cstring
    // carries a length and a pointer, hence three slots. gds tags give the error codes, and string
    // tags give the names used for duplicate messages.
    while (v && *v != isc_arg_end) {
        if (v[0] == isc_arg_gds) codes.push_back(long(v[1]));
        if (v[0] == isc_arg_string) names << QString::fromUtf8(reinterpret_cast<const char*>(v[1]));
        v += (v[0] == isc_arg_cstring) ? 3 : 2;
    }
    QString text = QString::fromUtf8(buf).trimmed();
    // a conflict met only after the whole lock wait: the wait ran out
    if (!waited.empty() && DbError(text, codes).kind() == DbError::Kind::Conflict)
        codes.insert(codes.end(), waited.begin(), waited.end());
    // The probe is built from the final codes, so the checks below see any appended timeout code.
    DbError probe(text, codes);
    // a duplicate refused by the database reads as the window's own check would say it
    if (probe.hasCode(kDuplicadoIndice) || probe.hasCode(kDuplicadoRestricao)) {
        const QString friendly = mensagemDeUnicidade(names);
        // An empty friendly text falls through to the generic message below.
        if (!friendly.isEmpty()) throw DbError(friendly, std::move(codes));
    }
    // Hints are put in front of the engine's text, and a context, when given, goes above
    // everything.
    if (probe.isLockTimeout())
        text = QStringLiteral("O registro está em uso em outra estação e a espera esgotou o tempo. "
                              "Tente de novo em instantes.\n") + text;
    else if (probe.hasCode(335544914L))  // string right truncation
        text = QStringLiteral("Texto longo demais para o campo de destino; nada foi gravado.\n") + text;
    if (!context.isEmpty()) text = context + QLatin1Char('\n') + text;
    throw DbError(text, std::move(codes));
}

// ---------------------------------------------------------------- Prepared

Prepared::~Prepared() {
    if (inMeta) inMeta->release();
    if (outMeta) outMeta->release();
    if (stmt) {
        // free closes the statement and drops the interface; when it throws, release alone drops
        // the local reference.
        try { Status st; stmt->free(&st); } catch (const FbException&) { stmt->release(); }
    }
}

// Turns :name parameters into ? and records each name, upper-cased, in order, so that buildInput
// can fetch values by name. Quoted strings, quoted identifiers and comments are copied untouched,
// so colons inside them are not taken as parameters. A plain ? gets its 1-based position as its
// name: "where A = :a and B = ?" gives "where A = ? and B = ?" with the names A and 2.
QString convertNamedParams(const QString& sql, QStringList* names) {
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // A doubled quote is an escaped quote and the string goes on: 'it''s' stays
                    // one literal.
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // For an unterminated literal j ends at n, and mid copies whatever remains.
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            int j = sql.indexOf('\n', i);
            if (j < 0) j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        // A colon followed by a letter or underscore starts a name; the name then goes on through
        // letters, digits, _ and $.
        if (c == ':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '$')) ++j;
            names->append(sql.mid(i + 1, j - i - 1).toUpper());
            out += '?';
            i = j;
            continue;
        }
        if (c == '?') names->append(QStringLiteral("%1").arg(names->size() + 1));
        out += c;
        ++i;
    }
    return out;
}

// Copies the engine's description of each column into a Layout, upper-casing names so that lookups
// ignore case. The message holds only a blob's id, so each blob column also gets the next slot in
// extraCount, which readBlobs fills. length is the size of the whole message buffer.
Layout layoutFrom(IMessageMetadata* meta) {
    Status st;
    Layout l;
    const unsigned n = meta->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        Column c;
        c.name = QString::fromUtf8(meta->getAlias(&st, i)).toUpper();
        c.field = QString::fromUtf8(meta->getField(&st, i)).toUpper();
        c.relation = QString::fromUtf8(meta->getRelation(&st, i)).toUpper();
        c.type = int(meta->getType(&st, i));
        c.subType = meta->getSubType(&st, i);
        c.length = int(meta->getLength(&st, i));
        c.scale = meta->getScale(&st, i);
        c.charSet = int(meta->getCharSet(&st, i));
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
        c.nullable = meta->isNullable(&st, i);
        if (c.type == sqltype::Blob) c.extraSlot = l.extraCount++;
        l.cols.push_back(c);
    }
    l.length = meta->getMessageLength(&st);
    return l;
}

// ---------------------------------------------------------------- TxScope

TxScope::TxScope(ConnectionImpl* c) : c_(c) {
    // Joins the connection's explicit transaction when one is open; otherwise it starts its own,
    // which only this scope commits or rolls back.
    if (c->explicitTra) {
        tra_ = c->explicitTra;
    } else {
        tra_ = c->startTransaction();
        own_ = true;
    }
}

// Without finish, an owned transaction is rolled back, so an exception between start and finish
// discards its work.
TxScope::~TxScope() {
    if (own_ && tra_) {
        try { Status st; tra_->rollback(&st); } catch (const FbException&) { tra_->release(); }
    }
}

void TxScope::finish() {
    if (own_ && tra_) {
        try {
            Status st;
            tra_->commit(&st);
            // Cleared only after a successful commit; if commit throws, tra_ stays set and the
            // destructor rolls it back.
            tra_ = nullptr;
        } catch (const FbException& e) {
            rethrow(e);
        }
    }
}

// ---------------------------------------------------------------- ConnectionImpl

ConnectionImpl::~ConnectionImpl() { clearCache(); }

IAttachment* ConnectionImpl::attachment() const {
    // Every engine call goes through here, so using a closed connection raises a DbError.
    if (!att) throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
    return att;
}

ITransaction* ConnectionImpl::startTransaction() {
    try {
        Status st;
        // tpb is built at open from the lock timeout, so every transaction gets the same isolation
        // and wait options.
        return attachment()->startTransaction(&st, unsigned(tpb.size()), tpb.data());
    } catch (const FbException& e) {
        rethrow(e);
    }
}

Prepared* ConnectionImpl::prepare(const QString& sql) {
    // A cached statement that is lent out is not shared; a fresh copy is prepared for this caller
    // instead.
    auto it = cache.find(sql);
    if (it != cache.end() && !it.value()->inUse) {
        it.value()->inUse = true;
        return it.value();
    }
    auto p = std::make_unique<Prepared>();
    p->sql = sql;
    const QString converted = convertNamedParams(sql, &p->paramNames);
    try {
        Status st;
        // Preparing needs a transaction: a short owned one, or the explicit one when it is open.
        TxScope tx(this);
        p->stmt = attachment()->prepare(&st, tx.tra(), 0, converted.toUtf8().constData(), 3,
                                        IStatement::PREPARE_PREFETCH_METADATA);
        p->type = p->stmt->getType(&st);
        p->inMeta = p->stmt->getInputMetadata(&st);
        p->outMeta = p->stmt->getOutputMetadata(&st);
        p->out = layoutFrom(p->outMeta);
        tx.finish();
    } catch (const FbException& e) {
        rethrow(e);
    }
    p->inUse = true;
    // Only SQL not yet in the cache is cached; a second copy of busy SQL stays uncached and is
    // deleted on release.
    if (it == cache.end()) {
        // Past 300 entries the whole cache is dropped rather than trimmed.
        if (cache.size() > 300) clearCache();
        p->cached = true;
        cache.insert(sql, p.get());
    }
    // Ownership passes to the caller, who must hand the statement back through release.
    return p.release();
}

void ConnectionImpl::release(Prepared* p) {
    if (!p) return;
    // Cached statements go back to the pool; uncached ones, including those evicted while lent
    // out, are deleted.
    if (p->cached) p->inUse = false;
    else delete p;
}

void ConnectionImpl::clearCache() {
    for (auto it = cache.begin(); it != cache.end();) {
        if (it.value()->inUse) {
            // Marked uncached so that its later release deletes it, since the cache no longer
            // refers to it.
            it.value()->cached = false;  // its user frees it
        } else {
            delete it.value();
        }
        it = cache.erase(it);
    }
}

// Builds the input message in two passes: first it rewrites the engine's parameter metadata to
// types that match the given values, then it lays the values into a buffer shaped by that
// metadata. Values are found through the names convertNamedParams recorded; a name missing from
// params gives an invalid QVariant, and the parameter is sent as null. Blob parameters are written
// to new blobs in tra, and their ids go into the message.
InputMessage ConnectionImpl::buildInput(Prepared& p, const QVariantMap& params, ITransaction* tra) {
    InputMessage m;
    Status st;
    try {
        const unsigned n = p.inMeta->getCount(&st);
        // With no parameters, the message is returned as constructed.
        if (n == 0) return m;
        // parameter names are case-insensitive
        QVariantMap upper;
        for (auto it = params.begin(); it != params.end(); ++it) upper.insert(it.key().toUpper(), it.value());
        std::vector<QVariant> values(n);
        for (unsigned i = 0; i < n; ++i) values[i] = upper.value(p.paramNames.value(int(i)));

        IMetadataBuilder* b = p.inMeta->getBuilder(&st);
        for (unsigned i = 0; i < n; ++i) {
            const QVariant& v = values[i];
            const unsigned orig = p.inMeta->getType(&st, i);
            // a null keeps the type the engine described; text for a blob is written as a blob
            if (!v.isValid() || v.isNull() || orig == sqltype::Blob) continue;
            const int id = v.metaType().id();
            if (v.metaType() == QMetaType::fromType<Money>()) {
                // Scale -2 means the integer counts hundredths.
                b->setType(&st, i, sqltype::Int64); b->setLength(&st, i, 8); b->setScale(&st, i, -2);
            } else if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt ||
                       id == QMetaType::Long || id == QMetaType::Short || id == QMetaType::ULongLong) {
                b->setType(&st, i, sqltype::Int64); b->setLength(&st, i, 8); b->setScale(&st, i, 0);
            } else if (id == QMetaType::Double || id == QMetaType::Float) {
                b->setType(&st, i, sqltype::Double); b->setLength(&st, i, 8); b->setScale(&st, i, 0);
            } else if (id == QMetaType::Bool && orig == sqltype::Boolean) {
                // stays boolean
            } else if (id == QMetaType::QDate) {
                b->setType(&st, i, sqltype::Date); b->setLength(&st, i, 4); b->setScale(&st, i, 0);
            } else if (id == QMetaType::QTime) {
                b->setType(&st, i, sqltype::Time); b->setLength(&st, i, 4); b->setScale(&st, i, 0);
            } else if (id == QMetaType::QDateTime) {
                b->setType(&st, i, sqltype::Timestamp); b->setLength(&st, i, 8); b->setScale(&st, i, 0);
            } else {
                // Everything else travels as VARCHAR sized to the value, with a minimum length of
                // 1 so an empty string still gets a valid type; byte arrays get a different
                // character set from text.
                const QByteArray bytes = id == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                b->setType(&st, i, sqltype::Varying);
                b->setLength(&st, i, unsigned(std::max<qsizetype>(1, bytes.size())));
                b->setCharSet(&st, i, id == QMetaType::QByteArray ? 1 : 4);
                b->setScale(&st, i, 0);
            }
        }
        m.meta = b->getMetadata(&st);
        b->release();
        const Layout l = layoutFrom(m.meta);
        // The zeroed buffer starts every null indicator as not-null.
        m.buf.assign(l.length, 0);
        for (unsigned i = 0; i < n; ++i) {
            const Column& c = l.cols[i];
            const QVariant& v = values[i];
            char* base = m.buf.data();
            if (!v.isValid() || v.isNull()) {
                *reinterpret_cast<qint16*>(base + c.nullOffset) = -1;
                continue;
            }
            if (c.type == sqltype::Blob) {
                ISC_QUAD id;
                IBlob* blob = attachment()->createBlob(&st, tra, &id, 0, nullptr);
                const QByteArray bytes = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                // Written in segments of at most 32768 bytes: 70000 bytes go as 32768, 32768 and
                // 4464.
                for (qsizetype off = 0; off < bytes.size(); off += 32768) {
                    const qsizetype len = std::min<qsizetype>(32768, bytes.size() - off);
                    blob->putSegment(&st, unsigned(len), bytes.constData() + off);
                }
                blob->close(&st);
                std::memcpy(base + c.offset, &id, sizeof id);
                *reinterpret_cast<qint16*>(base + c.nullOffset) = 0;
                continue;
            }
            if (c.type == sqltype::Varying) {
                const QByteArray bytes = v.metaType().id() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
                // The 16-bit length prefix matches the declared length, since the metadata was
                // built from the same bytes.
                const quint16 len = quint16(bytes.size());
                std::memcpy(base + c.offset, &len, 2);
                std::memcpy(base + c.offset + 2, bytes.constData(), size_t(bytes.size()));
                *reinterpret_cast<qint16*>(base + c.nullOffset) = 0;
                continue;
            }
            encode(c, base, v);
        }
    } catch (const FbException& e) {
        rethrow(e);
    }
    return m;
}

// Reads a blob column of a row already fetched, through the id stored in the row. Segments are
// appended until getSegment returns neither a full nor a partial segment. Subtype 1 is returned as
// UTF-8 text, any other subtype as bytes.
QVariant ConnectionImpl::readBlob(const Column& c, const char* buf, ITransaction* tra) {
    if (isNull(c, buf)) return QVariant();
    ISC_QUAD id;
    std::memcpy(&id, buf + c.offset, sizeof id);
    QByteArray bytes;
    try {
        Status st;
        IBlob* blob = attachment()->openBlob(&st, tra, &id, 0, nullptr);
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) bytes.append(chunk, got);
            else break;
        }
        blob->close(&st);
    } catch (const FbException& e) {
        rethrow(e);
    }
    if (c.subType == 1) return QString::fromUtf8(bytes);
    return bytes;
}

// extras must hold extraCount slots; each blob column fills its own.
void ConnectionImpl::readBlobs(const Layout& l, const char* buf, ITransaction* tra, std::vector<QVariant>& extras) {
    for (const Column& c : l.cols)
        if (c.extraSlot >= 0) extras[size_t(c.extraSlot)] = readBlob(c, buf, tra);
}

// ---------------------------------------------------------------- Connection

Connection::Connection() : d(std::make_unique<ConnectionImpl>()) {
    d->owner = this;
    // Set up before any engine call through this connection can happen.
    prepareFirebirdEnvironment();
}

Connection::~Connection() {
    try { close(); } catch (...) {}
    // Listeners that outlive the connection are detached so that they no longer reach it.
    for (EventListener* l : d->listeners) l->c_ = nullptr;
}

QString Connection::connectString() const {
    // Without a server the database string is used alone; otherwise the result is server:database.
    if (params.server.trimmed().isEmpty()) return params.database;
    return params.server.trimmed() + QLatin1Char(':') + params.database;
}

namespace {
IXpbBuilder* makeDpb(Status& st, const ConnectionParams& p) {
    IXpbBuilder* dpb = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, p.userName.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_password, p.password.toUtf8().constData());
    // Every attachment talks UTF8, matching the UTF-8 conversions used for text throughout.
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    return dpb;
}

// Every transaction is read-write and read committed with record versions, and it waits for locks;
// a positive timeout bounds the wait in seconds, while zero or less waits without a limit.
std::vector<unsigned char> makeTpb(int lockTimeout) {
    Status st;
    IXpbBuilder* t = master()->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
    t->insertTag(&st, isc_tpb_write);
    t->insertTag(&st, isc_tpb_read_committed);
    t->insertTag(&st, isc_tpb_rec_version);
    t->insertTag(&st, isc_tpb_wait);
    if (lockTimeout > 0) t->insertInt(&st, isc_tpb_lock_timeout, lockTimeout);
    const unsigned char* b = t->getBuffer(&st);
    std::vector<unsigned char> r(b, b + t->getBufferLength(&st));
    t->dispose();
    return r;
}
} // namespace

void Connection::open() {
    // Opening a connection that is already open does nothing.
    if (d->att) return;
    QElapsedTimer espera;
    espera.start();
    IXpbBuilder* dpb = nullptr;
    IProvider* prov = nullptr;
    // libera runs on both paths; nulling the pointers makes a second call harmless.
    const auto libera = [&] {
        if (dpb) dpb->dispose();
        if (prov) prov->release();
        dpb = nullptr;
        prov = nullptr;
    };
    try {
        Status st;
        dpb = makeDpb(st, params);
        if (params.connectTimeoutSeconds > 0)
            dpb->insertInt(&st, isc_dpb_connect_timeout, params.connectTimeoutSeconds);
        prov = master()->getDispatcher();
        d->att = prov->attachDatabase(&st, connectString().toUtf8().constData(),
                                      dpb->getBufferLength(&st), dpb->getBuffer(&st));
        // Called after attaching, when an embedded engine has been loaded.
        keepEngineLoaded();
        libera();
        d->tpb = makeTpb(params.lockTimeoutSeconds);
    } catch (const FbException& e) {
        libera();
        d->att = nullptr;
        // The reason is worked out from the raw status and the time the attempt took, then
        // attached to the DbError that rethrow raises.
        const QString reason = openFailureReason(e.getStatus()->getErrors(), params, espera.elapsed());
        try {
            rethrow(e);
        } catch (DbError& erro) {
            // a situation of no known kind is told in the engine's words
            erro.setReason(reason.isEmpty() ? erro.text() : reason);
            throw;
        }
    }
}

void Connection::createDatabase(const CreateOptions& o) {
    if (d->att) throw DbError(QStringLiteral("A conexão já está aberta."));
    // For a local path, an existing file is refused before the engine is called.
    if (params.server.trimmed().isEmpty() && QFileInfo::exists(params.database))
        throw DbError(QStringLiteral("O arquivo %1 já existe; nada foi alterado.").arg(params.database));
    try {
        Status st;
        IXpbBuilder* dpb = makeDpb(st, params);
        dpb->insertInt(&st, isc_dpb_page_size, o.pageSize);
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
        dpb->insertInt(&st, isc_dpb_set_db_sql_dialect, 3);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_force_write, o.forcedWrites ? 1 : 0);
        IProvider* prov = master()->getDispatcher();
        d->att = prov->createDatabase(&st, connectString().toUtf8().constData(),
                                      dpb->getBufferLength(&st), dpb->getBuffer(&st));
        keepEngineLoaded();
        dpb->dispose();
        prov->release();
        d->tpb = makeTpb(params.lockTimeoutSeconds);
    } catch (const FbException& e) {
        d->att = nullptr;
        rethrow(e);
    }
}

void Connection::close() {
    if (!d->att) return;
    // Listeners are cancelled and cached statements freed before detaching, since both depend on
    // the attachment.
    for (EventListener* l : d->listeners) l->cancel();
    d->clearCache();
    try {
        Status st;
        d->att->detach(&st);
    } catch (const FbException&) {
        // If detach fails, the local reference is still dropped.
        d->att->release();
    }
    d->att = nullptr;
}

bool Connection::isOpen() const { return d->att != nullptr; }

void Connection::executeImmediate(const QString& sql) {
    d->clearCache();  // prepared statements would hold the objects DDL changes
    d->keyCache.clear();
    try {
        Status st;
        TxScope tx(d.get());
        // Runs without parameters or output, in its own transaction or in the explicit one when it
        // is open.
        d->attachment()->execute(&st, tx.tra(), 0, sql.toUtf8().constData(), 3, nullptr, nullptr, nullptr, nullptr);
        tx.finish();
    } catch (const FbException& e) {
        rethrow(e);
    }
}

// For a select, the result counts the rows fetched; for anything else, it is the engine's
// affected-record count.
qint64 Connection::execute(const QString& sql, const QVariantMap& params) {
    qint64 affected = 0;
    runStatement(d.get(), sql, params, [&](StatementRun& r) {
        // A statement without output still gets a buffer of one byte, so data() points at real
        // memory.
        std::vector<char> out(r.p.out.length ? r.p.out.length : 1);
        if (r.isSelect()) {
            IResultSet* rs = r.p.stmt->openCursor(&r.st, r.tx.tra(), r.in.meta, r.inBuf(), r.p.outMeta, 0);
            while (rs->fetchNext(&r.st, out.data()) == IStatus::RESULT_OK) ++affected;
            rs->close(&r.st);
        } else {
            r.p.stmt->execute(&r.st, r.tx.tra(), r.in.meta, r.inBuf(), r.p.out.cols.empty() ? nullptr : r.p.outMeta,
                              r.p.out.cols.empty() ? nullptr : out.data());
            affected = qint64(r.p.stmt->getAffectedRecords(&r.st));
        }
    });
    return affected;
}

QVariant Connection::scalar(const QString& sql, const QVariantMap& params) {
    QVariant result;
    runStatement(d.get(), sql, params, [&](StatementRun& r) {
        std::vector<char> out(r.p.out.length ? r.p.out.length : 1);
        bool have = false;
        if (r.isSelect()) {
            IResultSet* rs = r.p.stmt->openCursor(&r.st, r.tx.tra(), r.in.meta, r.inBuf(), r.p.outMeta, 0);
            have = rs->fetchNext(&r.st, out.data()) == IStatus::RESULT_OK;
            rs->close(&r.st);
        } else {
            r.p.stmt->execute(&r.st, r.tx.tra(), r.in.meta, r.inBuf(), r.p.out.cols.empty() ? nullptr : r.p.outMeta,
                              r.p.out.cols.empty() ? nullptr : out.data());
            // A non-select with output columns fills its single row directly during execute.
            have = !r.p.out.cols.empty();
        }
        // Only the first column of the first row is returned; no row gives an invalid QVariant.
        if (have && !r.p.out.cols.empty()) {
            const Column& c = r.p.out.cols[0];
            result = c.type == sqltype::Blob ? d->readBlob(c, out.data(), r.tx.tra()) : decode(c, out.data());
        }
    });
    return result;
}

void Connection::retrying(const std::function<void()>& work, int attempts) { retrying(work, {}, attempts); }

void Connection::retrying(const std::function<void()>& work, const std::function<bool(const DbError&)>& alsoRetry,
                          int attempts) {
    if (d->explicitTra) {  // already inside a transaction: the caller owns the retry
        work();
        return;
    }
    // Each attempt runs work in a fresh Transaction, which is committed only when work returns.
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(*this);
            work();
            t.commit();
            return;
        } catch (const DbError& e) {
            // a lock wait that ran out has already waited its full time: trying again would
            // only make the operator wait as long again, so it ends here
            if (!(e.kind() == DbError::Kind::Conflict || (alsoRetry && alsoRetry(e))) || attempt >= attempts) throw;
            // Waits 20 ms plus a random part below 30 ms times the attempt: after attempt 2 the
            // pause lies between 20 and 79 ms, so retries from colliding stations spread out.
            QThread::msleep(20 + QRandomGenerator::global()->bounded(30 * attempt));
        }
    }
}

Transaction* Connection::activeTransaction() const { return d->active; }

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& c) : c_(c) {
    // One explicit transaction per connection; TxScope and prepare join it while it is open.
    if (c.d->explicitTra) throw DbError(QStringLiteral("Já existe uma transação ativa nesta conexão."));
    ITransaction* t = c.d->startTransaction();
    handle_ = t;
    c.d->explicitTra = t;
    c.d->active = this;
}

Transaction::~Transaction() {
    // A transaction neither committed nor rolled back is rolled back here, with errors swallowed
    // because a destructor must not throw.
    try { rollback(); } catch (...) {}
}

void Transaction::commit() { end(true); }
void Transaction::rollback() { end(false); }

// Ends the transaction. When its work is not kept (a rollback, or a commit the engine
// refused) the undo list runs, last registered first.
void Transaction::end(bool keep) {
    // Once ended, further commit or rollback calls do nothing.
    if (!handle_) return;
    auto* t = static_cast<ITransaction*>(handle_);
    handle_ = nullptr;
    // The connection is freed from this transaction before the engine is called, so even a failure
    // leaves room for a new one.
    c_.d->explicitTra = nullptr;
    c_.d->active = nullptr;
    std::vector<std::function<void()>> undo;
    // Taking the list out first means a second end finds it empty.
    undo.swap(undo_);
    auto undoAll = [&] {
        for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
            try { (*it)(); } catch (...) {}
        }
    };
    try {
        Status st;
        if (keep) t->commit(&st);
        else t->rollback(&st);
    } catch (const FbException& e) {
        if (keep) {
            // A refused commit is rolled back; if that fails too, the handle is only released.
            try { Status st2; t->rollback(&st2); } catch (const FbException&) { t->release(); }
        } else {
            t->release();
        }
        undoAll();
        rethrow(e);
    }
    // After a successful commit the undo list is dropped without running.
    if (!keep) undoAll();
}

void Connection::whenRolledBack(std::function<void()> undo) {
    // Outside an explicit transaction the undo action is dropped, since nothing would roll back.
    if (d->active) d->active->undo_.push_back(std::move(undo));
}

} // namespace data
