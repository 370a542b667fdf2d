// Why a database could not be opened: real situations, one per row, and the reason
// the user reads for each.
#include "platform/data/Connection.h"
#include "support/Ports.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// One opening attempt to check: the parameters, the exact reason the user must read, and a holder
// whose type-erased deleter keeps a helper process or server alive until the check has run.
struct Situacao {
    data::ConnectionParams params;
    QString motivo;
    std::shared_ptr<void> mantem;  // what must live while the opening is tried
};

// The parent folder is created first. An ASSERT failure here returns only from this helper, not
// from the test.
void escreve(const QString& caminho, const QByteArray& conteudo) {
    QDir().mkpath(caminho.left(caminho.lastIndexOf(QLatin1Char('/'))));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

// Only a database path and a password, with no server, so the attempt opens a local file.
data::ConnectionParams local(const QString& caminho) {
    data::ConnectionParams p;
    p.database = caminho;
    p.password = QStringLiteral("bluefinch");
    return p;
}

// The path on the server is never reached in these cases: every remote failure happens while
// connecting, within the given timeout in seconds.
data::ConnectionParams remoto(const QString& servidor, int timeout = 15) {
    data::ConnectionParams p = local(QStringLiteral("/dados/Quelto.GDB"));
    p.server = servidor;
    p.connectTimeoutSeconds = timeout;
    return p;
}

// A real database of the schema at `caminho`, closed.
void banco(const QString& caminho) {
    testsupport::TestDb db;
    // Closed so that the copy is made from a file no connection is holding.
    db.conn().close();
    QDir().mkpath(caminho.left(caminho.lastIndexOf(QLatin1Char('/'))));
    ASSERT_TRUE(QFile::copy(db.path(), caminho));
}

// Every situation must fail to open. The user-facing reason() must match exactly, the engine's
// text() must not be empty, and the connection must be left closed. Both strings are converted to
// std::string so that gtest prints them readably.
void confere(const char* nome, const Situacao& s) {
    data::Connection c;
    c.params = s.params;
    try {
        c.open();
        ADD_FAILURE() << nome << ": opened";
    } catch (const data::DbError& e) {
        EXPECT_EQ(e.reason().toStdString(), s.motivo.toStdString()) << nome << "\n" << e.text().toStdString();
        EXPECT_FALSE(e.text().isEmpty()) << nome;  // the engine's own text is kept as well
    }
    EXPECT_FALSE(c.isOpen()) << nome;
}

} // namespace

// Each situation is a lambda, so its files or processes are prepared only just before its own
// check runs. All of them live under one temporary folder, captured by reference as d.
TEST(OpenFailure, EachSituationIsToldInTheUsersWords) {
    QTemporaryDir dir;
    const QString d = dir.path();
    const std::pair<const char*, std::function<Situacao()>> casos[] = {
        {"missing file",
         [&] {
             QDir().mkpath(d + "/vazia");
             return Situacao{local(d + "/vazia/Quelto.GDB"), "O arquivo do banco de dados não existe.", {}};
         }},
        {"missing folder",
         [&] {
             // The reason names the missing folder with a trailing slash.
             return Situacao{local(d + "/nada/empresa/Quelto.GDB"),
                             "A pasta " + d + "/nada/empresa/ não existe.", {}};
         }},
        {"short text file named .GDB",
         [&] {
             escreve(d + "/texto/Quelto.GDB", "SRV=servidor1\nPASTA_GDB=/dados/\n");
             return Situacao{local(d + "/texto/Quelto.GDB"), "O arquivo não é um banco de dados.", {}};
         }},
        {"long text file named .GDB",
         [&] {
             // A 64 KiB file of 'x' must get the same reason as the short text file: the verdict
             // does not depend on the file's size.
             escreve(d + "/textolongo/Quelto.GDB", QByteArray(64 * 1024, 'x'));
             return Situacao{local(d + "/textolongo/Quelto.GDB"), "O arquivo não é um banco de dados.", {}};
         }},
        {"folder named .GDB",
         [&] {
             QDir().mkpath(d + "/pasta/Quelto.GDB");
             return Situacao{local(d + "/pasta/Quelto.GDB"),
                             "O caminho é de uma pasta, não de um arquivo de banco de dados.", {}};
         }},
        {"in use by another program",
         [&] {
             const QString caminho = d + "/emuso/Quelto.GDB";
             banco(caminho);
             // isql of the same machine holds the file open (it shares our lock folder)
             auto isql = std::shared_ptr<QProcess>(new QProcess, [](QProcess* p) {
                 p->closeWriteChannel();
                 if (!p->waitForFinished(10000)) p->kill(), p->waitForFinished();
                 delete p;
             });
             isql->start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"),
                                                     QStringLiteral("SYSDBA"), caminho});
             EXPECT_TRUE(isql->waitForStarted()) << "isql-fb (firebird3.0-utils)";
             isql->write("select 'ABERTO' from rdb$database;\n");
             QByteArray saida;
             while (!saida.contains("ABERTO") && isql->waitForReadyRead(10000)) saida += isql->readAll();
             EXPECT_TRUE(saida.contains("ABERTO")) << saida.constData() << isql->readAllStandardError().constData();
             // isql goes into the holder so the process keeps the file open until confere has
             // finished.
             return Situacao{local(caminho), "O banco de dados está em uso por outro programa.", isql};
         }},
        {"no server on the port",
         [&] {
             // The server is written as host/port, and the expected reason repeats that exact
             // string.
             const QString s = QStringLiteral("127.0.0.1/%1").arg(testsupport::closedPort());
             return Situacao{remoto(s), "Nenhum servidor de banco de dados atende em " + s + ".", {}};
         }},
        {"unknown host",
         [&] {
             return Situacao{remoto("servidor-inexistente.invalid"),
                             "O servidor servidor-inexistente.invalid não foi encontrado na rede.", {}};
         }},
        {"server that never answers",
         [&] {
             auto s = std::make_shared<testsupport::SilentServer>();
             // A 1-second timeout, which the expected reason quotes.
             return Situacao{remoto(s->address(), 1), "O servidor " + s->address() + " não respondeu em 1 segundo.", s};
         }},
        {"server that hangs up at once",
         [&] {
             auto s = std::make_shared<testsupport::ClosingServer>();
             // A generous timeout, so the reason reported is the refused connection and not a
             // timeout.
             return Situacao{remoto(s->address(), 30), "O servidor " + s->address() + " recusou a conexão.", s};
         }},
    };
    // prepara() runs right before its own confere, one situation at a time.
    for (const auto& [nome, prepara] : casos) confere(nome, prepara());
}

// Permissions do not stop root: these situations exist only for other users.
TEST(OpenFailure, FilesTheUserMayNotOpenOrWrite) {
    if (::geteuid() == 0) GTEST_SKIP() << "root opens and writes any file";
    QTemporaryDir dir;
    const QString d = dir.path();
    const std::pair<const char*, std::function<Situacao()>> casos[] = {
        {"file without permission",
         [&] {
             banco(d + "/fechado/Quelto.GDB");
             // No permissions at all on the database file.
             QFile::setPermissions(d + "/fechado/Quelto.GDB", {});
             return Situacao{local(d + "/fechado/Quelto.GDB"),
                             "Sem permissão para abrir o arquivo do banco de dados (ou a pasta dele).", {}};
         }},
        {"folder without permission",
         [&] {
             banco(d + "/trancada/Quelto.GDB");
             // The folder loses all permissions, so the file inside can no longer be reached.
             QFile::setPermissions(d + "/trancada", {});
             return Situacao{local(d + "/trancada/Quelto.GDB"),
                             "Sem permissão para abrir o arquivo do banco de dados (ou a pasta dele).", {}};
         }},
        {"read-only file",
         [&] {
             banco(d + "/leitura/Quelto.GDB");
             // Readable by owner and group only, so opening for writing is what fails.
             QFile::setPermissions(d + "/leitura/Quelto.GDB", QFile::ReadOwner | QFile::ReadGroup);
             return Situacao{local(d + "/leitura/Quelto.GDB"),
                             "O banco de dados é somente leitura: não há permissão para gravar nele.", {}};
         }},
    };
    for (const auto& [nome, prepara] : casos) confere(nome, prepara());
    // Gives the locked folder back its owner permissions; otherwise QTemporaryDir could not remove
    // it and its contents.
    QFile::setPermissions(d + "/trancada", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
