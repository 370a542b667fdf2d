// The program on a server with a database user of its own holding only the rights that
// db/servidor/usuario_do_programa.sql grants (not SYSDBA), chosen through ISC_USER and
// ISC_PASSWORD as a workstation would.
#include "platform/data/PasswordHash.h"
#include "access/UZEL_Acesso.h"
#include "admin/AdminTool.h"
#include "admin/DemoData.h"
#include "platform/data/Credentials.h"
#include "platform/data/ScriptRunner.h"
#include "platform/widgets/Messages.h"
#include "support/TestDb.h"
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

const QString kUsuario = QStringLiteral("QUELTO_TESTE");
const QString kSenha = QStringLiteral("r3strito");

QString scriptDeDireitos() {
    QFile f(QStringLiteral(SCRIPT_USUARIO));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll()).replace(QStringLiteral("'QUELTO'"), QLatin1Char('\'') + kUsuario + '\'');
}

// Sets ISC_USER / ISC_PASSWORD for the scope.
struct Ambiente {
    Ambiente() {
        qputenv("ISC_USER", kUsuario.toUtf8());
        qputenv("ISC_PASSWORD", kSenha.toUtf8());
    }
    ~Ambiente() {
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
    }
};

} // namespace

TEST(ServerUsuarioRestrito, TheProgramWorksWithOnlyTheGrantedRights) {
    const data::ConnectionParams p = testsupport::createServerDb(QStringLiteral("restrito"));
    {
        data::Connection admin;
        admin.params = p;
        admin.open();
        admin.executeImmediate(QStringLiteral("CREATE OR ALTER USER %1 PASSWORD '%2'").arg(kUsuario, kSenha));
    }
    Ambiente ambiente;
    data::Connection c;
    c.params = p;  // the built-in account, which the environment overrides
    data::applyEnvironmentAccount(c.params);
    ASSERT_EQ(c.params.userName, kUsuario);
    c.open();
    EXPECT_EQ(c.scalar(QStringLiteral("select trim(CURRENT_USER) from RDB$DATABASE")).toString(), kUsuario);
    // without the grants the user reads nothing
    EXPECT_THROW(c.scalar(QStringLiteral("select count(*) from EXTRATO")), data::DbError);
    c.close();

    const QString script = scriptDeDireitos();
    ASSERT_FALSE(script.isEmpty());
    {
        data::Connection admin;
        admin.params = p;
        admin.open();
        data::runScript(admin, script, QStringLiteral("usuario_do_programa.sql"));
        // rights given before an upgrade that added the procedures the statement's triggers
        // run: the triggers hold their own right to them
        for (const char* p : {"P_TRAVA_CONTA", "P_AVISA_EXTRATO"})
            admin.executeImmediate(QStringLiteral("REVOKE EXECUTE ON PROCEDURE %1 FROM USER %2").arg(QLatin1String(p), kUsuario));
    }

    c.open();
    // the demo company written through the program's own routines and procedures
    const admin::DemoSummary demo = admin::fillDemo(c, QDate(2025, 3, 10));
    EXPECT_GT(demo.entries, 1000);
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from EXTRATO")).toInt(), demo.entries);

    // the first sign-in makes the two accounts and lets the operator in
    widgets::MessageRecorder rec;
    acesso::TFZEL_Acesso f(c);
    f.FormShow();
    f.GUsu->setText(QStringLiteral("tv"));
    f.GSen->setText(QStringLiteral("tv"));
    f.BConfClick();
    EXPECT_EQ(f.usuarioAceito(), 2);
    EXPECT_TRUE(data::isPasswordHash(
        c.scalar(QStringLiteral("select SENHA from ZEL_USUARIO where COD_USUARIO = 2")).toString()));

    // and nothing beyond the program's work
    EXPECT_THROW(c.executeImmediate(QStringLiteral("drop table EXTRATO")), data::DbError);
    EXPECT_THROW(c.executeImmediate(QStringLiteral("alter table EXTRATO add X integer")), data::DbError);
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from EXTRATO")).toInt(), demo.entries);
    c.close();
}
