// Why a database on the server could not be opened, as the user reads it.
#include "platform/data/Connection.h"
#include "support/TestDb.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(ServerOpenFailure, WrongPasswordMissingFileAndNotADatabase) {
    const QString servidor = testsupport::testServer();
    const QString pasta = testsupport::testServerFolder() + QStringLiteral("/motivos/");
    QDir().mkpath(pasta);
    {
        QFile texto(pasta + QStringLiteral("texto.GDB"));
        ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
        texto.write(QByteArray(64 * 1024, 'x'));
    }
    // A real database, used for the wrong-password case and for the final open.
    const data::ConnectionParams existente = testsupport::createServerDb(QStringLiteral("motivos"));
    struct Caso {
        const char* nome;
        QString banco, senha, motivo;
    };
    // Each case pairs a database path and password with the reason text expected. The server name
    // appears only in the reasons that concern the server.
    const Caso casos[] = {
        {"wrong password", existente.database, QStringLiteral("outra"),
         QStringLiteral("O servidor %1 recusou o usuário e a senha do sistema.").arg(servidor)},
        {"missing file", pasta + QStringLiteral("nada/Quelto.GDB"), QStringLiteral("bluefinch"),
         QStringLiteral("O arquivo do banco de dados (ou a pasta dele) não existe no servidor %1.").arg(servidor)},
        {"text file", pasta + QStringLiteral("texto.GDB"), QStringLiteral("bluefinch"),
         QStringLiteral("O arquivo não é um banco de dados.")},
    };
    for (const Caso& k : casos) {
        data::Connection c;
        c.params.server = servidor;
        c.params.database = k.banco;
        c.params.password = k.senha;
        try {
            c.open();
            ADD_FAILURE() << k.nome << ": opened";
        } catch (const data::DbError& e) {
            // Only reason() is compared; the full text() is printed when the reasons differ.
            EXPECT_EQ(e.reason().toStdString(), k.motivo.toStdString()) << k.nome << "\n" << e.text().toStdString();
        }
        // A failed open must leave the connection closed.
        EXPECT_FALSE(c.isOpen());
    }
    // the right password opens the database
    data::Connection c;
    c.params = existente;
    c.open();
    EXPECT_TRUE(c.isOpen());
    c.close();
    // Closes the connection first, then deletes the file at the database path.
    QFile::remove(existente.database);
}
