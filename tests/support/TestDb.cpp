/*
 * Supplies the databases for tests. tempDir lazily creates one scratch directory per process and
 * points FIREBIRD_LOCK at a lock folder inside it. templatePath creates the schema once, as
 * template.fdb in that directory. Each TestDb copies the template to a numbered file and opens an
 * embedded connection to it. The server helpers find the test server's folder through
 * QUELTO_TEST_FBSERVER and read its port file, and createServerDb builds a fresh database on that
 * server.
 */
#include "support/TestDb.h"
#include "admin/DbCreator.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <stdexcept>

namespace testsupport {

namespace {
QTemporaryDir& tempDir() {
    // The static is initialised once per process. Because templatePath calls tempDir first,
    // FIREBIRD_LOCK is set before any engine use.
    static QTemporaryDir d = [] {
        QTemporaryDir t(QDir::tempPath() + QStringLiteral("/quelto-tests-XXXXXX"));
        // a lock folder of this process's own: test programs running side by side
        // never wait on each other's engine locks
        const QString lock = t.path() + QStringLiteral("/lock");
        QDir().mkpath(lock);
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
        return t;
    }();
    return d;
}

const QString& templatePath() {
    static const QString path = [] {
        const QString p = tempDir().path() + QStringLiteral("/template.fdb");
        data::Connection c;
        admin::createDatabase(c, p, /*forcedWrites=*/false);
        c.close();
        return p;
    }();
    return path;
}

std::atomic<int> counter{0};
} // namespace

QString scratchDir() { return tempDir().path(); }

TestDb::TestDb() {
    const QString tpl = templatePath();
    // The atomic counter gives each TestDb in the process a distinct file: db1.fdb, db2.fdb, and
    // so on.
    path_ = tempDir().path() + QStringLiteral("/db%1.fdb").arg(++counter);
    if (!QFile::copy(tpl, path_)) throw std::runtime_error("could not copy the template database");
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    conn_ = std::make_unique<data::Connection>();
    conn_->params.database = path_;
    conn_->params.password = QStringLiteral("bluefinch");
    conn_->open();
}

TestDb::~TestDb() {
    // The connection is closed before the file is removed, so the engine no longer holds the file
    // open.
    conn_.reset();
    QFile::remove(path_);
}

std::unique_ptr<data::Connection> TestDb::openAnother() const {
    auto c = std::make_unique<data::Connection>();
    c->params = conn_->params;
    c->open();
    return c;
}

QString TestDb::dir() const {
    const QString d = path_ + QStringLiteral(".files");
    QDir().mkpath(d);
    return d;
}

namespace {
QString serverDir() {
    const QString dir = qEnvironmentVariable("QUELTO_TEST_FBSERVER");
    if (dir.isEmpty())
        throw std::runtime_error("no Firebird server for this test: QUELTO_TEST_FBSERVER is not set. Run it through "
                                 "ctest (./test), whose fbserver fixture starts the server, or start one with "
                                 "scripts/fbserver.sh start DIR and set QUELTO_TEST_FBSERVER=DIR");
    return dir;
}
} // namespace

QString testServer() {
    const QString dir = serverDir();
    QFile f(dir + QStringLiteral("/server.port"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("the Firebird server of the tests is not running: " + f.fileName().toStdString() +
                                 " is missing (scripts/fbserver.sh writes it once the server answers)");
    const QByteArray port = f.readAll().trimmed();
    if (port.isEmpty()) throw std::runtime_error(f.fileName().toStdString() + " is empty");
    return QStringLiteral("127.0.0.1/") + QString::fromLatin1(port);
}

QString testServerFolder() { return serverDir() + QStringLiteral("/data"); }

data::ConnectionParams createServerDb(const QString& name) {
    data::ConnectionParams p;
    p.server = testServer();
    p.password = QStringLiteral("bluefinch");
    const QString dir = testServerFolder();
    QDir().mkpath(dir);
    // The process id keeps concurrent test programs apart: "restrito" in process 4242 gives
    // "restrito-4242.fdb". The remove clears any leftover file of that name.
    const QString path = dir + QStringLiteral("/%1-%2.fdb").arg(name).arg(QCoreApplication::applicationPid());
    QFile::remove(path);
    data::Connection c;
    c.params = p;
    admin::createDatabase(c, path, false);
    c.close();
    // The database path is set only now, because createDatabase takes the path as its own
    // argument.
    p.database = path;
    return p;
}

} // namespace testsupport
