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
    path_ = tempDir().path() + QStringLiteral("/db%1.fdb").arg(++counter);
    if (!QFile::copy(tpl, path_)) throw std::runtime_error("could not copy the template database");
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    conn_ = std::make_unique<data::Connection>();
    conn_->params.database = path_;
    conn_->params.password = QStringLiteral("bluefinch");
    conn_->open();
}

TestDb::~TestDb() {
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

QString testServer() { return qEnvironmentVariable("QUELTO_TEST_SERVER"); }

data::ConnectionParams createServerDb(const QString& name) {
    data::ConnectionParams p;
    p.server = testServer();
    p.password = QStringLiteral("bluefinch");
    QString dir = qEnvironmentVariable("QUELTO_TEST_SERVER_DIR");
    if (dir.isEmpty()) dir = tempDir().path();
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/%1-%2.fdb").arg(name).arg(QCoreApplication::applicationPid());
    QFile::remove(path);
    data::Connection c;
    c.params = p;
    admin::createDatabase(c, path, false);
    c.close();
    p.database = path;
    return p;
}

} // namespace testsupport
