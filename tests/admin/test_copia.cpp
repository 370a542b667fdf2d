// quelto-admin backup / restaura: the engine's backup services, locally and on the server.
#include "admin/AdminTool.h"
#include "platform/data/Query.h"
#include "platform/data/Services.h"
#include "support/AdminRun.h"
#include "support/TestDb.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Result = testsupport::AdminResult;
using testsupport::openDb;
using testsupport::runAdmin;

// What must survive a backup and a restore: the rows of every table, and the money.
QStringList fingerprint(const QString& path, const QString& server = QString()) {
    // The fingerprint has one "table=count" entry per table, in the order userTables returns them.
    // After these come the three EXTRATO sums joined by '/' and the CHEQUES sum.
    auto c = openDb(path, server);
    QStringList r;
    for (const QString& t : data::userTables(*c))
        r << t + QLatin1Char('=') + c->scalar(QStringLiteral("select count(*) from %1").arg(t)).toString();
    r << c->scalar(QStringLiteral("select sum(VALOR) || '/' || sum(SALDO_PREV) || '/' || sum(SALDO_REAL) from EXTRATO"))
             .toString();
    // Cast to text so the money compares as a string. The first test asserts that this last entry
    // is not empty.
    r << c->scalar(QStringLiteral("select cast(sum(VALOR) as varchar(30)) from CHEQUES")).toString();
    return r;
}

// The files in a folder, so that a refused restore can be seen to leave nothing behind.
QStringList filesIn(const QString& dir) {
    // Includes hidden files and sorts by name, so a leftover temporary file of any kind shows up
    // and list comparisons do not depend on directory order.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Copies the first bytes of from into to; 0 makes an empty file. A failed ASSERT here returns only
// from this helper, and the calling test carries on.
void writePrefix(const QString& from, const QString& to, qint64 bytes) {
    QFile in(from), out(to);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(in.read(bytes));
}

// The demo database and its single backup are made once for the suite, and every test compares
// against the same original fingerprint. Each test works in its own subfolder from fresh().
class Copia : public ::testing::Test {
protected:
    // Static, so the folder outlives each test; deleting it in TearDownTestSuite removes the
    // folder and everything in it.
    static inline QTemporaryDir* dir = nullptr;
    static inline QString demo, backup;
    static inline QStringList original;

    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        demo = dir->filePath(QStringLiteral("demo.fdb"));
        backup = dir->filePath(QStringLiteral("demo.fbk"));
        const Result made = runAdmin({QStringLiteral("create"), demo, QStringLiteral("--demo")});
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
        // Taken before the backup, so every later restore is compared with the database as
        // created.
        original = fingerprint(demo);
        const Result b = runAdmin({QStringLiteral("backup"), demo, backup});
        ASSERT_EQ(b.code, 0) << b.err.toStdString();
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // Empties and recreates the subfolder, so filesIn sees only what the current test wrote.
    QString fresh(const QString& name) const {
        const QString d = dir->filePath(name);
        QDir(d).removeRecursively();
        QDir().mkpath(d);
        return d;
    }
};

TEST_F(Copia, BackupThenRestoreKeepsEveryRowAndSum) {
    // The size is the number of tables plus two sums, so at least 10 entries means at least 8
    // tables.
    ASSERT_GE(original.size(), 10);
    ASSERT_NE(original.last(), QString()) << "the demo has cheques";
    const QString d = fresh(QStringLiteral("inteira"));
    const QString target = d + QStringLiteral("/restaurado.fdb");
    const Result r = runAdmin({QStringLiteral("restaura"), backup, target});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(fingerprint(target), original);
    // After a successful restore, only the target remains in the folder.
    EXPECT_EQ(filesIn(d), QStringList{QStringLiteral("restaurado.fdb")}) << "no temporary file stays";

    // Backs up the restored copy with --confere; the new .fbk must be the only file added.
    const Result checked = runAdmin({QStringLiteral("backup"), target, d + QStringLiteral("/de-novo.fbk"),
                                     QStringLiteral("--confere")});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("Cópia conferida"))) << checked.out.toStdString();
    EXPECT_EQ(filesIn(d), (QStringList{QStringLiteral("de-novo.fbk"), QStringLiteral("restaurado.fdb")}));
}

TEST_F(Copia, DamagedBackupIsRefusedAndLeavesNothing) {
    // Cases keep half and nine tenths of the real backup, none of it, and 100000 'x' bytes that
    // were never a backup.
    const qint64 whole = QFileInfo(backup).size();
    const struct {
        const char* name;
        qint64 bytes;  // prefix of the real backup kept; -1: not a backup at all
    } cases[] = {{"metade", whole / 2}, {"quase", whole * 9 / 10}, {"vazia", 0}, {"lixo", -1}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const QString d = fresh(QString::fromLatin1(k.name));
        const QString bad = d + QStringLiteral("/ruim.fbk");
        if (k.bytes >= 0) {
            writePrefix(backup, bad, k.bytes);
        } else {
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(100000, 'x'));
        }
        const Result r = runAdmin({QStringLiteral("restaura"), bad, d + QStringLiteral("/novo.fdb")});
        EXPECT_EQ(r.code, 1) << r.out.toStdString();
        EXPECT_FALSE(r.err.trimmed().isEmpty());
        // Only the bad input remains: the refused restore leaves no partial database and no
        // temporary file.
        EXPECT_EQ(filesIn(d), QStringList{QStringLiteral("ruim.fbk")}) << r.err.toStdString();
    }
}

TEST_F(Copia, AnExistingDatabaseIsReplacedOnlyWhenAskedAndNeverByADamagedBackup) {
    const QString d = fresh(QStringLiteral("substitui"));
    const QString target = d + QStringLiteral("/banco.fdb");
    ASSERT_EQ(runAdmin({QStringLiteral("restaura"), backup, target}).code, 0);
    // Deleting the cheques makes the target differ from original, so any later replacement shows
    // in its fingerprint.
    openDb(target)->execute(QStringLiteral("delete from CHEQUES"));
    const QStringList changed = fingerprint(target);
    ASSERT_NE(changed, original);

    // Without --substitui an existing target is refused, and the message names the option.
    const Result refused = runAdmin({QStringLiteral("restaura"), backup, target});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--substitui"))) << refused.err.toStdString();
    EXPECT_EQ(fingerprint(target), changed);

    const QString bad = d + QStringLiteral("/ruim.fbk");
    writePrefix(backup, bad, QFileInfo(backup).size() / 2);
    // Even with --substitui, a damaged backup leaves the existing target untouched.
    EXPECT_EQ(runAdmin({QStringLiteral("restaura"), bad, target, QStringLiteral("--substitui")}).code, 1);
    EXPECT_EQ(fingerprint(target), changed);

    {
        // busy is released when the block ends, so the next restore can replace the file.
        auto busy = openDb(target);  // another user of the database: it is not swapped under him
        const Result inUse = runAdmin({QStringLiteral("restaura"), backup, target, QStringLiteral("--substitui")});
        EXPECT_EQ(inUse.code, 1);
        EXPECT_TRUE(inUse.err.contains(QStringLiteral("em uso"))) << inUse.err.toStdString();
    }
    const Result replaced = runAdmin({QStringLiteral("restaura"), backup, target, QStringLiteral("--substitui")});
    EXPECT_EQ(replaced.code, 0) << replaced.err.toStdString();
    EXPECT_EQ(fingerprint(target), original);
    EXPECT_EQ(filesIn(d), (QStringList{QStringLiteral("banco.fdb"), QStringLiteral("ruim.fbk")}));
}

// Backing up a database that does not exist onto an existing copy must fail and leave that copy at
// its former size.
TEST_F(Copia, AFailedBackupKeepsThePreviousCopy) {
    const QString d = fresh(QStringLiteral("anterior"));
    const QString file = d + QStringLiteral("/copia.fbk");
    ASSERT_TRUE(QFile::copy(backup, file));
    const Result r = runAdmin({QStringLiteral("backup"), d + QStringLiteral("/nao-existe.fdb"), file});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(QFileInfo(file).size(), QFileInfo(backup).size());
    EXPECT_EQ(filesIn(d), QStringList{QStringLiteral("copia.fbk")});
}

TEST_F(Copia, OnTheServer) {
    const QString server = testsupport::testServer();
    const QString folder = testsupport::testServerFolder();
    QDir().mkpath(folder);
    // The process id goes into each file name, so runs sharing the server folder do not touch each
    // other's files.
    const QString tag = QString::number(QCoreApplication::applicationPid());
    const QString source = folder + QStringLiteral("/copia-origem-%1.fdb").arg(tag);
    const QString file = folder + QStringLiteral("/copia-%1.fbk").arg(tag);
    const QString target = folder + QStringLiteral("/copia-destino-%1.fdb").arg(tag);
    for (const QString& f : {source, file, target}) QFile::remove(f);
    // The demo is copied straight into the server folder, so that folder must be reachable through
    // this process's file system.
    ASSERT_TRUE(QFile::copy(demo, source));

    // the "servidor/porta:caminho" form and --server name the same database
    const Result b = runAdmin({QStringLiteral("backup"), server + QLatin1Char(':') + source, file,
                               QStringLiteral("--confere")});
    ASSERT_EQ(b.code, 0) << b.err.toStdString();
    const Result r = runAdmin({QStringLiteral("restaura"), file, target, QStringLiteral("--server"), server});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(fingerprint(target, server), original);

    openDb(target, server)->execute(QStringLiteral("delete from CHEQUES"));
    const QStringList changed = fingerprint(target, server);
    // Without --substitui the server target is refused as well.
    EXPECT_EQ(runAdmin({QStringLiteral("restaura"), file, target, QStringLiteral("--server"), server}).code, 1);
    const QString bad = folder + QStringLiteral("/copia-ruim-%1.fbk").arg(tag);
    writePrefix(file, bad, QFileInfo(file).size() / 2);
    const Result damaged = runAdmin({QStringLiteral("restaura"), bad, target, QStringLiteral("--server"), server,
                                     QStringLiteral("--substitui")});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(fingerprint(target, server), changed);
    const QString other = folder + QStringLiteral("/copia-outro-%1.fdb").arg(tag);
    // A damaged backup restored to a new name must leave no database behind on the server.
    EXPECT_EQ(runAdmin({QStringLiteral("restaura"), bad, other, QStringLiteral("--server"), server}).code, 1);
    EXPECT_FALSE(QFileInfo::exists(other)) << "the partial database was dropped";
    // Every file left with this run's tag must be a .fdb or a .fbk, so any temporary file of
    // another kind fails the test.
    for (const QString& f : QDir(folder).entryList({QStringLiteral("copia-*%1*").arg(tag)}, QDir::Files))
        EXPECT_TRUE(f.endsWith(QLatin1String(".fdb")) || f.endsWith(QLatin1String(".fbk"))) << f.toStdString();
    // This cleanup is skipped when an earlier ASSERT ends the test.
    for (const QString& f : {source, file, target, bad}) QFile::remove(f);
}

} // namespace
