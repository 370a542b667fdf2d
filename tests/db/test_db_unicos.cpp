// What must be unique in a new database: reduced account code (0 and empty allowed,
// several at once), login, menu entry.
#include "platform/data/Connection.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

// The cases run in order on one database, and later ones depend on rows left by earlier ones.
// Agency 3 fails to take 7 because agency 1 holds it, then takes 8. Several agencies may share 0
// or NULL.
TEST(Unicos, ReducedCodeLoginAndMenuEntryAreUniqueUnnumberedAccountsAreNot) {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    // Bank 1 is inserted first, because every agency row below names it.
    c.execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (1, 'ALFA')"));
    struct Caso {
        const char* sql;
        // true means the statement must succeed; false means it must raise DbError.
        bool aceito;
    };
    const Caso casos[] = {
        {"insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME) values (1, 1, 7, 'A')", true},
        {"insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME) values (1, 2, 7, 'B')", false},
        {"insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME) values (1, 3, 0, 'C')", true},
        {"insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME) values (1, 4, 0, 'D')", true},
        {"insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME) values (1, 5, NULL, 'E')", true},
        {"insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME) values (1, 6, NULL, 'F')", true},
        {"update AGENCIAS set COD_CTREDUZ = 7 where COD_AGENCIA = 3", false},
        {"update AGENCIAS set COD_CTREDUZ = 8 where COD_AGENCIA = 3", true},
        {"insert into ZEL_USUARIO (COD_USUARIO, N_USUARIO) values (101, 'ana')", true},
        {"insert into ZEL_USUARIO (COD_USUARIO, N_USUARIO) values (102, 'ana')", false},
        {"insert into ZEL_USUARIO (COD_USUARIO, N_USUARIO) values (103, 'Ana')", true},  // as the sign-in compares
        {"insert into ZEL_MENU (COD_MENU, ITEM_MENU) values (901, 'mnuTeste')", true},
        {"insert into ZEL_MENU (COD_MENU, ITEM_MENU) values (902, 'mnuTeste')", false},
    };
    for (const Caso& k : casos) {
        // The trace prints the SQL of the failing case.
        SCOPED_TRACE(k.sql);
        if (k.aceito) EXPECT_NO_THROW(c.execute(QString::fromLatin1(k.sql)));
        else EXPECT_THROW(c.execute(QString::fromLatin1(k.sql)), data::DbError);
    }
}
