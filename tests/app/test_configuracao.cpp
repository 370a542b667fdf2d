// Start-up: the program folder, where the configuration is looked for, how its lines
// are read, and FormCreate opening (or not) the connection with the right messages.
#include "app/Configuracao.h"
#include "app/UPrincipal.h"
#include "platform/widgets/Messages.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders first and truncates any earlier contents, so loops can rewrite the
// same file for each case.
void escreve(const QString& caminho, const QByteArray& conteudo) {
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(conteudo);
}

} // namespace

// The program's folder with a final slash; when the path holds Win32/Debug as whole folders in
// that exact case, the folder above the first Win32 instead, so Debug2 or lower case do not match.
// A non-empty QUELTO_HOME wins, with a slash added when missing, and a bare name gives an empty
// string.
TEST(PastaDoPrograma, FolderOfTheProgramFileOrTheBuildRuleOrQueltoHome) {
    struct Caso {
        const char* programa;
        const char* queltoHome;
        const char* esperado;
    };
    const Caso casos[] = {
        {"/opt/quelto/bin/quelto", "", "/opt/quelto/bin/"},
        {"/home/ana/Proj/Win32/Debug/quelto", "", "/home/ana/Proj/"},
        {"/x/Work/Win32/Debug/sub/Win32/Debug/prog", "", "/x/Work/"},      // the first occurrence counts
        {"/home/ana/Proj/Win32/Debug2/quelto", "", "/home/ana/Proj/Win32/Debug2/"},
        {"/home/ana/Proj/win32/debug/quelto", "", "/home/ana/Proj/win32/debug/"},
        {"/opt/quelto/bin/quelto", "/srv/quelto", "/srv/quelto/"},
        {"/home/ana/Proj/Win32/Debug/quelto", "/srv/quelto/", "/srv/quelto/"},
        {"quelto", "", ""},
    };
    for (const Caso& c : casos) {
        const QString pasta = app::pastaDoPrograma(QString::fromUtf8(c.programa), QString::fromUtf8(c.queltoHome));
        EXPECT_EQ(pasta, QString::fromUtf8(c.esperado)) << c.programa << " / " << c.queltoHome;
    }
    // The history folder is Historico under the program folder.
    EXPECT_EQ(app::pastaDoHistorico(QStringLiteral("/x/Work/")), QStringLiteral("/x/Work/Historico/"));
}

// The user file lies under XDG_CONFIG_HOME/tornive and the machine file under /etc/tornive; the
// home argument is used only when XDG_CONFIG_HOME is unset or relative, giving home/.config.
// escolheConfiguracao takes the first candidate that exists, else the program folder's file.
TEST(LocaisDaConfiguracao, UserFolderThenMachineFolderThenTheProgramFolder) {
    EXPECT_EQ(app::locaisDaConfiguracao(QStringLiteral("Quelto"), QStringLiteral("/x/cfg"), QStringLiteral("/home/ana")),
              QStringList({QStringLiteral("/x/cfg/tornive/Quelto.ini"), QStringLiteral("/etc/tornive/Quelto.ini")}));
    // not set, or set to a relative folder: the default of the desktops
    for (const QString& xdg : {QString(), QStringLiteral("cfg")})
        EXPECT_EQ(app::locaisDaConfiguracao(QStringLiteral("Quelto"), xdg, QStringLiteral("/home/ana")).value(0),
                  QStringLiteral("/home/ana/.config/tornive/Quelto.ini"));

    QTemporaryDir dir;
    const QString a = dir.path() + QStringLiteral("/a/Quelto.ini");
    const QString b = dir.path() + QStringLiteral("/b/Quelto.ini");
    const QString reserva = dir.path() + QStringLiteral("/programa/Quelto.ini");
    // The program folder's file is returned even though it does not exist.
    EXPECT_EQ(app::escolheConfiguracao({a, b}, reserva), reserva);  // none: the program's, untested
    escreve(b, "1\n2\n3\n");
    EXPECT_EQ(app::escolheConfiguracao({a, b}, reserva), b);
    escreve(a, "1\n2\n3\n");
    escreve(reserva, "1\n2\n3\n");
    // Once the first candidate exists it wins over the second and over the program folder's file.
    EXPECT_EQ(app::escolheConfiguracao({a, b}, reserva), a);
}

TEST(LeConfiguracao, ServerFromLineTwoFolderFromLineThree) {
    struct Caso {
        QByteArray arquivo;
        QString servidor;
        QString pasta;
    };
    const Caso casos[] = {
        {"[Quelto]\nSRV=servidor1\nPASTA_GDB=/dados/\n", "servidor1", "/dados/"},
        {"x\r\nSRV=servidor1\r\nPASTA_GDB=   /dados/quelto/   \r\n", "servidor1", "/dados/quelto/"},
        {"x\rSRV= 10.0.0.5/3050 \rPASTA_GDB=/d/", "10.0.0.5/3050", "/d/"},
        {"x\nSRV\nPASTA_GDB=/d/\n", "", "/d/"},          // a second line of 4 characters or fewer
        {"x\nSR\nPASTA_GDB=/d/\n", "", "/d/"},
        {"x\nSRV=\nPASTA\n", "", ""},
        {"x\nSRV=s\n\n", "s", ""},                       // an empty third line is still a line
        // any label of 4 and of 10 characters; the rest of the line, however long
        {"x\nABCD" + QByteArray(60, 'n') + "\n0123456789" + QByteArray(255, 'p') + "\n", QString(60, 'n'),
         QString(255, 'p')},
        {"x\nSRV=s\nPASTA_GDB=/dados/empresas/grupo-norte/filiais/sul/empresa2/  \n", "s",
         "/dados/empresas/grupo-norte/filiais/sul/empresa2/"},
        {"\xEF\xBB\xBFx\nSRV=s\nPASTA_GDB=/dados/a\xC3\xA7\xC3\xA3o/\n", "s", QStringLiteral("/dados/ação/")},
        {"x\nSRV=s\nPASTA_GDB=/dados/a\xE7\xE3o/\n", "s", QStringLiteral("/dados/ação/")},  // Windows code page
    };
    for (const Caso& c : casos) {
        const auto cfg = app::leConfiguracao(app::linhasDoTexto(c.arquivo), QStringLiteral("Quelto.ini"));
        ASSERT_TRUE(cfg.ok) << c.arquivo.constData();
        EXPECT_EQ(cfg.servidor, c.servidor) << c.arquivo.constData();
        EXPECT_EQ(cfg.pasta, c.pasta) << c.arquivo.constData();
    }
    // Fewer than three lines fails, and the error names the path passed in; "x\r\nSRV=s" has only
    // two lines.
    for (const QByteArray& curto : {QByteArray(), QByteArray("x\n"), QByteArray("x\nSRV=s\n"), QByteArray("x\r\nSRV=s")}) {
        const auto cfg = app::leConfiguracao(app::linhasDoTexto(curto), QStringLiteral("/etc/tornive/Quelto.ini"));
        EXPECT_FALSE(cfg.ok) << curto.constData();
        EXPECT_TRUE(cfg.erro.contains(QStringLiteral("/etc/tornive/Quelto.ini"))) << cfg.erro.toStdString();
    }
}

// Lines 4 and 5 name the database account when they carry their labels.
TEST(LeConfiguracao, DatabaseAccountFromLinesFourAndFive) {
    const struct {
        QByteArray arquivo;
        QString usuario, senha;
    } casos[] = {
        {"x\nSRV=s\nPASTA_GDB=/d/\n", "", ""},
        {"x\nSRV=s\nPASTA_GDB=/d/\nUSR=quelto\nPWD=s3 gr'edo\n", "quelto", "s3 gr'edo"},
        {"x\r\nSRV=s\r\nPASTA_GDB=/d/\r\nusr= quelto \r\npwd=x", "quelto", "x"},
        {"x\nSRV=s\nPASTA_GDB=/d/\nUSR=quelto\n", "quelto", ""},
        {"x\nSRV=s\nPASTA_GDB=/d/\nnotas da filial\nqualquer coisa\n", "", ""},
    };
    for (const auto& k : casos) {
        const auto cfg = app::leConfiguracao(app::linhasDoTexto(k.arquivo), QStringLiteral("Quelto.ini"));
        ASSERT_TRUE(cfg.ok);
        EXPECT_EQ(cfg.usuario, k.usuario) << k.arquivo.constData();
        EXPECT_EQ(cfg.senha, k.senha) << k.arquivo.constData();
    }
}

// FormCreate with QUELTO_HOME and XDG_CONFIG_HOME pointing into a folder of the test.
class FormCreateTest : public ::testing::Test {
protected:
    // The fixture points QUELTO_HOME and XDG_CONFIG_HOME into the temporary folder so FormCreate
    // finds only files the test writes; a machine-wide file under /etc/tornive would be found too,
    // so the tests are skipped there. TearDown puts the old values back.
    QTemporaryDir dir;
    QString home, xdg, xdgIni, homeIni;
    QByteArray oldHome, oldXdg;
    widgets::MessageRecorder rec;
    data::Connection conexao;

    void SetUp() override {
        if (QFileInfo::exists(QStringLiteral("/etc/tornive/Quelto.ini")))
            GTEST_SKIP() << "this machine has /etc/tornive/Quelto.ini";
        home = dir.path() + QStringLiteral("/home");
        xdg = dir.path() + QStringLiteral("/xdg");
        xdgIni = xdg + QStringLiteral("/tornive/Quelto.ini");
        homeIni = home + QStringLiteral("/Quelto.ini");
        QDir().mkpath(home);
        oldHome = qgetenv("QUELTO_HOME");
        oldXdg = qgetenv("XDG_CONFIG_HOME");
        qputenv("QUELTO_HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", xdg.toUtf8());
    }
    void TearDown() override {
        qputenv("QUELTO_HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldXdg);
    }
    // A three-line configuration whose first line is never read for a value.
    static QByteArray ini(const QString& servidor, const QString& pasta) {
        return ("[Quelto] teste\nSRV=" + servidor + "\n" + QStringLiteral("PASTA_GDB=") + pasta + "\n").toUtf8();
    }
    // a database of the schema in its own folder, as Quelto.GDB
    QString bancoEm(const QString& pasta) {
        testsupport::TestDb db;
        // Closed before the copy so the copied file is complete.
        db.conn().close();
        QDir().mkpath(pasta);
        EXPECT_TRUE(QFile::copy(db.path(), pasta + QStringLiteral("Quelto.GDB")));
        return pasta + QStringLiteral("Quelto.GDB");
    }
};

// With no configuration anywhere the program folder still comes from QUELTO_HOME and its history
// folder is created; the error names the file in the program folder, the last place looked, and
// the connection stays closed.
TEST_F(FormCreateTest, MissingConfigurationIsReportedAndLeavesTheConnectionClosed) {
    TFPrincipal w(conexao);
    w.FormCreate();
    EXPECT_EQ(w.Sistema, QStringLiteral("Quelto"));
    EXPECT_EQ(w.DirAplic, home + QStringLiteral("/"));
    EXPECT_EQ(w.DirHist, home + QStringLiteral("/Historico/"));
    EXPECT_TRUE(QFileInfo(w.DirHist).isDir());
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_EQ(rec.entries[0].text, QStringLiteral("Não Existe o Arquivo ") + homeIni + QStringLiteral(" !!!"));
    EXPECT_FALSE(conexao.isOpen());
}

// Both the user file and the program folder's file exist; the user file wins, the spaces around
// its folder are trimmed, and an empty server means a local database. The ZEL_PERFIL row proves a
// database of the schema was opened.
TEST_F(FormCreateTest, UserConfigurationWinsOverTheProgramFolderAndOpensTheDatabase) {
    const QString pasta = dir.path() + QStringLiteral("/dados/");
    const QString banco = bancoEm(pasta);
    escreve(xdgIni, ini(QString(), QStringLiteral("   ") + pasta + QStringLiteral("   ")));
    escreve(homeIni, ini(QString(), dir.path() + QStringLiteral("/outra/")));
    TFPrincipal w(conexao);
    w.FormCreate();
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(conexao.isOpen());
    EXPECT_EQ(conexao.params.database, banco);
    EXPECT_EQ(conexao.params.server, QString());
    EXPECT_EQ(conexao.params.userName, QStringLiteral("SYSDBA"));
    EXPECT_EQ(conexao.params.password, QStringLiteral("bluefinch"));
    EXPECT_EQ(conexao.params.driver, QStringLiteral("FB"));
    EXPECT_EQ(conexao.scalar(QStringLiteral("select count(*) from ZEL_PERFIL where COD_PERFIL = 1")).toInt(), 1);
}

// The account: ISC_USER / ISC_PASSWORD win, else lines 4 and 5, else the built-in one.
TEST_F(FormCreateTest, TheDatabaseAccountComesFromTheEnvironmentThenLinesFourAndFive) {
    const QString pasta = dir.path() + QStringLiteral("/dados/");
    bancoEm(pasta);
    const struct {
        const char* linhas45;
        const char *envUser, *envPassword;
        const char *usuario, *senha;
    } casos[] = {
        {"", nullptr, nullptr, "SYSDBA", "bluefinch"},
        {"USR=quelto\nPWD=s3 gr'edo\n", nullptr, nullptr, "quelto", "s3 gr'edo"},
        {"USR=quelto\nPWD=s3 gr'edo\n", "OUTRO", "do-ambiente", "OUTRO", "do-ambiente"},
        {"", "OUTRO", "do-ambiente", "OUTRO", "do-ambiente"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.usuario);
        escreve(homeIni, ini(QString(), pasta) + k.linhas45);
        if (k.envUser) {
            qputenv("ISC_USER", k.envUser);
            qputenv("ISC_PASSWORD", k.envPassword);
        }
        data::Connection c;
        TFPrincipal w(c);
        w.FormCreate();
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
        EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(c.isOpen());
        EXPECT_EQ(c.params.userName, QString::fromUtf8(k.usuario));
        EXPECT_EQ(c.params.password, QString::fromUtf8(k.senha));
    }
}

// The group folder is padded with n's to exactly 50 characters, ending at a separator, and both it
// and the deeper company folder hold databases. Only the deeper one gets the BANCOS row, so
// reading it proves the folder was not cut at 50 characters. The short /tmp root keeps the
// unpadded prefix under 49.
TEST_F(FormCreateTest, ALongFolderOpensItsOwnDatabaseNotTheOneOfAParentFolder) {
    // a short root, so that the first 50 characters of the folder end at a folder
    // that has a database of its own
    QTemporaryDir raiz(QStringLiteral("/tmp/qlt-XXXXXX"));
    ASSERT_TRUE(raiz.isValid());
    QString grupo = raiz.path() + QStringLiteral("/dados/empresas/grupo-");
    ASSERT_LT(grupo.size(), 49);
    grupo += QString(49 - grupo.size(), QLatin1Char('n')) + QStringLiteral("/");
    ASSERT_EQ(grupo.size(), 50);
    const QString pasta = grupo + QStringLiteral("empresa2/");
    const QString banco = bancoEm(pasta);
    bancoEm(grupo);
    {
        // Closed at the end of this scope, before FormCreate opens the same file.
        data::Connection c;
        c.params.database = banco;
        c.open();
        c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (2, 'EMPRESA 2')"));
    }
    escreve(homeIni, ini(QString(), pasta));
    TFPrincipal w(conexao);
    w.FormCreate();
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(conexao.isOpen());
    EXPECT_EQ(conexao.params.database, banco);
    EXPECT_EQ(conexao.scalar(QStringLiteral("select NOME from BANCOS where COD_BANCO = 2")).toString(),
              QStringLiteral("EMPRESA 2"));
}

// A folder without a database gives the connect message: nothing before the colon for the empty
// server, then the folder and Quelto.GDB, then the reason. A file of only two lines gives the
// program's own error naming the file.
TEST_F(FormCreateTest, FailuresAfterTheFileLeaveTheConnectionClosedWithTheirMessage) {
    struct Caso {
        QByteArray arquivo;
        QString mensagem;
    };
    const QString semBanco = dir.path() + QStringLiteral("/vazia/");
    const Caso casos[] = {
        {ini(QString(), semBanco), QStringLiteral("Não conectou em :") + semBanco +
                                       QStringLiteral("Quelto.GDB\nA pasta ") + semBanco + QStringLiteral(" não existe.")},
        {"[Quelto]\nSRV=\n", QString()},  // two lines: our own message naming the file
    };
    for (const Caso& c : casos) {
        rec.clear();
        escreve(homeIni, c.arquivo);
        TFPrincipal w(conexao);
        w.FormCreate();
        ASSERT_EQ(rec.entries.size(), 1u) << c.arquivo.constData();
        EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
        if (!c.mensagem.isEmpty()) EXPECT_EQ(rec.entries[0].text, c.mensagem);
        else EXPECT_TRUE(rec.entries[0].text.contains(homeIni)) << rec.entries[0].text.toStdString();
        EXPECT_FALSE(conexao.isOpen());
    }
}

// A connection already open gives one notice of kind message, no error, and is then reopened on
// the database the file names.
TEST_F(FormCreateTest, AnOpenConnectionIsReportedClosedAndOpenedAgainFromTheFile) {
    const QString pasta = dir.path() + QStringLiteral("/dados/");
    const QString banco = bancoEm(pasta);
    escreve(homeIni, ini(QString(), pasta));
    testsupport::TestDb outro;
    TFPrincipal w(outro.conn());
    w.FormCreate();
    ASSERT_GE(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("message"));
    EXPECT_EQ(rec.entries[0].text, QStringLiteral("Atenção !!!!\nComunicação com Banco de Dados Aberta."));
    EXPECT_EQ(rec.entries.size(), 1u);
    ASSERT_TRUE(outro.conn().isOpen());
    EXPECT_EQ(outro.conn().params.database, banco);
}
