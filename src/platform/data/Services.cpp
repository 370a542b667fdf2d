/*
 * Drives the engine's service manager for backup and restore, and drops databases. runService
 * attaches with the user and password from the params and lets a callback fill the action block.
 * It then starts the service and polls for output lines until the service stops, failing when the
 * expected closing line never appeared. restoreDatabase builds a safe replacement on top of that:
 * a local target is restored under a temporary name beside it and renamed into place, and a server
 * target is first proven with a scratch copy. removePartial cleans up after failures, and
 * localDatabaseInUse refuses to replace a file that other connections hold.
 */
#include "platform/data/Services.h"
#include "platform/data/FbInternal.h"
#include "platform/data/Query.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Firebird;

namespace data {

namespace {

constexpr long kBadDbFormat = 335544323L;  // "file is not a valid database"

// An empty server means the local engine's "service_mgr"; otherwise the name is
// "host:service_mgr", e.g. "db1" gives "db1:service_mgr".
QString serviceName(const ConnectionParams& p) {
    const QString server = p.server.trimmed();
    return server.isEmpty() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr");
}

// Waits until the service has really ended: detaching while its thread still winds
// down crashes the embedded engine.
void waitUntilStopped(IService* svc) {
    const unsigned char items[] = {isc_info_svc_running};
    unsigned char buf[64];
    // At most 3000 polls 20 ms apart, about 60 seconds; a failed query or a reply without the
    // running item counts as stopped.
    for (int i = 0; i < 3000; ++i) {
        try {
            Status st;
            svc->query(&st, 0, nullptr, sizeof items, items, sizeof buf, buf);
        } catch (const FbException&) {
            return;
        }
        if (buf[0] != isc_info_svc_running) return;
        // The reply is the item tag followed by its value, read here as three little-endian bytes;
        // zero means no service is running.
        const unsigned running = unsigned(buf[1]) | (unsigned(buf[2]) << 8) | (unsigned(buf[3]) << 16);
        if (running == 0) return;
        QThread::msleep(20);
    }
}

// While the engine restores in this process it may ask on the terminal for the next
// volume of a truncated backup: it gets no input to wait for, and what it writes goes
// to the error output, not among the program's results.
class QuietTerminal {
public:
    explicit QuietTerminal(bool active) {
        if (!active) return;
        // Flushed first, so output buffered before the redirection still reaches the real standard
        // output.
        std::fflush(stdout);
        savedIn_ = ::dup(STDIN_FILENO);
        savedOut_ = ::dup(STDOUT_FILENO);
        // If /dev/null cannot be opened, standard input stays as it was; standard output is
        // pointed at the error output either way.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) {
            ::dup2(null, STDIN_FILENO);
            ::close(null);
        }
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~QuietTerminal() {
        // Flushed again, so what was written during the restore reaches the error output before
        // the descriptors are put back.
        std::fflush(stdout);
        if (savedIn_ >= 0) {
            ::dup2(savedIn_, STDIN_FILENO);
            ::close(savedIn_);
        }
        if (savedOut_ >= 0) {
            ::dup2(savedOut_, STDOUT_FILENO);
            ::close(savedOut_);
        }
    }
    QuietTerminal(const QuietTerminal&) = delete;
    QuietTerminal& operator=(const QuietTerminal&) = delete;

private:
    int savedIn_ = -1, savedOut_ = -1;
};

// One service run: attach to the service manager, start the action built by `build`,
// hand every reported line to onLine until the service ends. The engine does not
// always report a failure of its own (a backup cut short, restored in this process):
// the run counts as done only when the service's last words include `doneMark`.
void runService(const ConnectionParams& p, const std::function<void(Status&, IXpbBuilder*)>& build,
                const ServiceLine& onLine, const QString& doneMark) {
    IXpbBuilder* spb = nullptr;
    IXpbBuilder* action = nullptr;
    IProvider* prov = nullptr;
    IService* svc = nullptr;
    bool started = false;
    // Every handle is nulled after use, so calling this again frees nothing twice; a failing
    // detach only releases the interface.
    const auto release = [&] {
        if (spb) spb->dispose();
        if (action) action->dispose();
        if (svc) {
            // Only a service that was started is waited on before detaching.
            if (started) waitUntilStopped(svc);
            try { Status st; svc->detach(&st); } catch (const FbException&) { svc->release(); }
        }
        if (prov) prov->release();
        spb = action = nullptr;
        svc = nullptr;
        prov = nullptr;
    };
    QString last;
    bool done = false;
    try {
        Status st;
        IUtil* util = master()->getUtilInterface();
        spb = util->getXpbBuilder(&st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
        spb->insertString(&st, isc_spb_user_name, p.userName.toUtf8().constData());
        spb->insertString(&st, isc_spb_password, p.password.toUtf8().constData());
        prov = master()->getDispatcher();
        svc = prov->attachServiceManager(&st, serviceName(p).toUtf8().constData(), spb->getBufferLength(&st),
                                         spb->getBuffer(&st));
        keepEngineLoaded();
        action = util->getXpbBuilder(&st, IXpbBuilder::SPB_START, nullptr, 0);
        build(st, action);
        svc->start(&st, action->getBufferLength(&st), action->getBuffer(&st));
        started = true;

        const unsigned char items[] = {isc_info_svc_line};
        // Replies are parsed from one 32 KB buffer per query; when a reply is marked truncated,
        // the loop queries again.
        std::vector<unsigned char> buf(32768);
        for (bool more = true; more;) {
            svc->query(&st, 0, nullptr, sizeof items, items, unsigned(buf.size()), buf.data());
            const unsigned char* q = buf.data();
            const unsigned char* end = buf.data() + buf.size();
            bool again = false;
            while (q < end && *q != isc_info_end) {
                const unsigned char tag = *q++;
                if (tag == isc_info_svc_line) {
                    if (q + 2 > end) break;
                    // Two-byte little-endian length: bytes 0x05 0x01 give 5 + 256 = 261 bytes of
                    // text.
                    const unsigned len = unsigned(q[0]) | (unsigned(q[1]) << 8);
                    q += 2;
                    if (len == 0 || q + len > end) break;  // no more output: the service has ended
                    const QString line = QString::fromUtf8(reinterpret_cast<const char*>(q), int(len)).trimmed();
                    q += len;
                    // Any line in this reply makes the loop ask again; polling ends only after a
                    // reply with no line and no retry tag.
                    again = true;
                    if (line.isEmpty()) continue;
                    last = line;
                    // doneMark is looked for in every reported line; last keeps the latest
                    // non-empty line for the error message.
                    if (line.contains(doneMark)) done = true;
                    if (onLine) onLine(line);
                } else if (tag == isc_info_truncated || tag == isc_info_data_not_ready ||
                           tag == isc_info_svc_timeout) {
                    again = true;
                    break;
                } else {
                    // An unknown tag ends the parse; if no line or retry tag came earlier in this
                    // reply, polling stops.
                    break;
                }
            }
            more = again;
        }
        release();
    } catch (const FbException& e) {
        release();
        rethrow(e);
    }
    // Checked after release, so the service is already detached when this error leaves.
    if (!done)
        throw DbError(QStringLiteral("O serviço do banco parou antes do fim (cópia incompleta ou danificada?); "
                                     "último passo: %1").arg(last.isEmpty() ? QStringLiteral("nenhum") : last));
}

QString tempNameBeside(const QString& target, const QString& what) {
    const QFileInfo fi(target);
    // The tag is a random 32-bit number written in base 36. The folder part is cut from the target
    // text itself, so server paths are not rewritten for this machine. Example: "/dados/loja.fdb"
    // with "restaurando" gives "/dados/loja.fdb.restaurando-" followed by the tag.
    const QString tag = QString::number(QRandomGenerator::global()->generate(), 36);
    const QString name = QStringLiteral("%1.%2-%3").arg(fi.fileName(), what, tag);
    const QString dir = target.left(target.size() - fi.fileName().size());
    return dir + name;
}

void restoreInto(const ConnectionParams& p, const QString& backupFile, const QString& target, bool replace,
                 int pageSize, const ServiceLine& onLine) {
    // Only a restore run by the engine in this process touches the terminal.
    const QuietTerminal quiet(p.server.trimmed().isEmpty());
    runService(p, [&](Status& st, IXpbBuilder* a) {
        a->insertTag(&st, isc_action_svc_restore);
        a->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        a->insertString(&st, isc_spb_dbname, target.toUtf8().constData());
        // With the create option the service refuses a target that exists; with replace it
        // overwrites it.
        a->insertInt(&st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
        if (pageSize > 0) a->insertInt(&st, isc_spb_res_page_size, pageSize);
        // Verbose makes the service report lines, which onLine receives and runService needs to
        // find the done mark.
        a->insertTag(&st, isc_spb_verbose);
    }, onLine, QStringLiteral("finishing, closing, and going home"));
}

// Removes what a failed restore left at path; says what could not be removed.
QString removePartial(const ConnectionParams& p, const QString& path) {
    if (p.server.trimmed().isEmpty()) {
        // A file that is missing or was removed leaves nothing to report.
        if (!QFileInfo::exists(path) || QFile::remove(path)) return QString();
        return QStringLiteral("O arquivo parcial %1 não pôde ser removido.").arg(path);
    }
    // On a server the file is dropped through a connection to it, because this process cannot
    // delete files there.
    ConnectionParams q = p;
    q.database = path;
    try {
        dropDatabase(q);
    } catch (const DbError& e) {
        // nothing was created there (the service refused before writing)
        if (e.hasCode(335544344L) /* I/O error: no such file */) return QString();
        return QStringLiteral("O banco parcial %1 ficou no servidor e não pôde ser removido: %2")
            .arg(path, e.text().simplified());
    }
    return QString();
}

// Whether the local file at path is a database some other process has open (then it
// is not replaced under it).
bool localDatabaseInUse(const ConnectionParams& p, const QString& path) {
    Connection c;
    c.params = p;
    // The server is cleared, so the check opens the file with the engine in this process.
    c.params.server.clear();
    c.params.database = path;
    c.params.connectTimeoutSeconds = 0;
    try {
        c.open();
    } catch (const DbError& e) {
        // A file the engine says is not a database is not in use and may be replaced; any other
        // failure to open is treated as in use.
        return !e.hasCode(kBadDbFormat);
    }
    // Counts the attachments other than this one, leaving out those with MON$SYSTEM_FLAG other
    // than 0.
    const int others = c.scalar(QStringLiteral(
        "select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> CURRENT_CONNECTION and MON$SYSTEM_FLAG = 0"))
                           .toInt();
    c.close();
    return others > 0;
}

} // namespace

void backupDatabase(const ConnectionParams& params, const QString& backupFile, const ServiceLine& onLine) {
    runService(params, [&](Status& st, IXpbBuilder* a) {
        a->insertTag(&st, isc_action_svc_backup);
        a->insertString(&st, isc_spb_dbname, params.database.toUtf8().constData());
        a->insertString(&st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        a->insertTag(&st, isc_spb_verbose);
    }, onLine, QStringLiteral("closing file, committing, and finishing"));
}

void dropDatabase(const ConnectionParams& params) {
    Connection c;
    c.params = params;
    c.params.connectTimeoutSeconds = 0;
    c.open();
    try {
        Status st;
        IAttachment* att = c.impl()->att;
        // The connection's cache is cleared before the attachment goes away.
        c.impl()->clearCache();
        att->dropDatabase(&st);
        // A successful drop ends the attachment, so the pointer is cleared to keep the Connection
        // from using it again.
        c.impl()->att = nullptr;
    } catch (const FbException& e) {
        rethrow(e);
    }
}

void restoreDatabase(const ConnectionParams& params, const QString& backupFile, const RestoreOptions& options,
                     const ServiceLine& onLine) {
    const QString target = params.database;
    const bool local = params.server.trimmed().isEmpty();
    if (local) {
        // Every local check runs before any file is written, so each refusal leaves the disk as it
        // was.
        if (!QFileInfo::exists(backupFile))
            throw DbError(QStringLiteral("A cópia %1 não existe.").arg(backupFile));
        if (QFileInfo::exists(target)) {
            if (!options.replace)
                throw DbError(QStringLiteral("O banco %1 já existe; nada foi alterado (use --substitui para trocá-lo).")
                                  .arg(target));
            if (localDatabaseInUse(params, target))
                throw DbError(QStringLiteral("O banco %1 está em uso; nada foi alterado.").arg(target));
        }
        // An absolute path puts the temporary file in the target's folder, so the later rename
        // stays within one file system.
        const QString temp = tempNameBeside(QFileInfo(target).absoluteFilePath(), QStringLiteral("restaurando"));
        try {
            // The replace option is off because the temporary name is new.
            restoreInto(params, backupFile, temp, false, options.pageSize, onLine);
        } catch (const DbError& e) {
            const QString left = removePartial(params, temp);
            // The engine's codes are kept; the message gains a line when the partial file could
            // not be removed.
            throw DbError(left.isEmpty() ? e.text() : e.text() + QLatin1Char('\n') + left, e.codes());
        }
        // rename(2) puts the new file in place in one step, over the old one when replacing
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0) {
            // If the rename fails, the restored copy is deleted and the old database stays
            // untouched.
            QFile::remove(temp);
            throw DbError(QStringLiteral("O banco restaurado não pôde ser posto em %1; nada foi alterado.").arg(target));
        }
        return;
    }
    if (options.replace) {
        // proves the backup whole before the database it replaces is touched
        const QString temp = tempNameBeside(target, QStringLiteral("conferindo"));
        try {
            restoreInto(params, backupFile, temp, false, options.pageSize, onLine);
        } catch (const DbError& e) {
            const QString left = removePartial(params, temp);
            throw DbError(left.isEmpty() ? e.text() : e.text() + QLatin1Char('\n') + left, e.codes());
        }
        ConnectionParams t = params;
        t.database = temp;
        // The scratch copy has shown that the backup restores whole, so it is dropped before the
        // real restore.
        dropDatabase(t);
        // This second restore writes over the target with the replace option.
        restoreInto(params, backupFile, target, true, options.pageSize, onLine);
        return;
    }
    try {
        restoreInto(params, backupFile, target, false, options.pageSize, onLine);
    } catch (const DbError& e) {
        // the service refuses an existing database before writing anything: that one stays
        const bool exists = e.text().contains(QLatin1String("already exists"), Qt::CaseInsensitive);
        // An existing target is recognised by the text of the engine's message; only then is
        // nothing removed.
        const QString left = exists ? QString() : removePartial(params, target);
        throw DbError(left.isEmpty() ? e.text() : e.text() + QLatin1Char('\n') + left, e.codes());
    }
}

QStringList userTables(Connection& c) {
    QStringList r;
    // trim strips the padding of the stored names; the filter keeps relations with system flag 0
    // (or unset), no view BLR and relation type 0 or 3 (or unset).
    Query q(c, QStringLiteral("select trim(RDB$RELATION_NAME) from RDB$RELATIONS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 "
                              "and RDB$VIEW_BLR is null and coalesce(RDB$RELATION_TYPE, 0) in (0, 3) "
                              "order by RDB$RELATION_NAME"));
    for (q.open(); !q.eof(); q.next()) r << q.value(0).toString();
    q.close();
    return r;
}

} // namespace data
