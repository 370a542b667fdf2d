// The main window's daily notice to a privileged user that the database should be upgraded.
#include "app/AvisoAtualizacao.h"
#include "esquema/Esquema.h"
#include "support/TestDb.h"
#include <gtest/gtest.h>

TEST(AvisoAtualizacao, APrivilegedUserIsToldOnceADayWhileTheDatabaseIsOlder) {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    const QString memoria = db.dir() + QStringLiteral("/avisos.ini");
    const QDate hoje(2026, 5, 4);
    EXPECT_EQ(app::avisoDeAtualizacao(c, true, hoje, memoria), QString());  // current: nothing to tell

    esquema::gravaVersao(c, 1);
    struct Caso {
        bool privilegiado;
        QDate dia;
        bool avisa;
    };
    for (const Caso k : {Caso{false, hoje, false}, Caso{true, hoje, true}, Caso{true, hoje, false},
                         Caso{false, hoje.addDays(1), false}, Caso{true, hoje.addDays(1), true}}) {
        SCOPED_TRACE(testing::Message() << k.privilegiado << " " << k.dia.toString(Qt::ISODate).toStdString());
        const QString aviso = app::avisoDeAtualizacao(c, k.privilegiado, k.dia, memoria);
        EXPECT_EQ(!aviso.isEmpty(), k.avisa);
        if (k.avisa) {
            EXPECT_TRUE(aviso.endsWith(QStringLiteral("quelto-admin atualiza ") + db.path())) << aviso.toStdString();
        }
    }
    // the original layout has no version record at all
    c.executeImmediate(QStringLiteral("DROP TABLE VERSAO_ESQUEMA"));
    EXPECT_FALSE(app::avisoDeAtualizacao(c, true, hoje.addDays(2), memoria).isEmpty());
}
