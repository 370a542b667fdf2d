// Opening a window never moves a key generator back: a number handed out to another
// workstation's insert not yet committed must not be handed out again. (The key
// triggers skip numbers already in use; a generator behind the keys catches up.)
#include "cheques/UCadCheques1.h"
#include "ledger/UCadExtrato.h"
#include "masterdata/UCadBancos.h"
#include "masterdata/UCadHistor.h"
#include "masterdata/UCadLancPadrao.h"
#include "platform/widgets/Messages.h"
#include "support/TestDb.h"
#include <functional>
#include <gtest/gtest.h>

TEST(Geradores, OpeningAWindowNeverMovesItsGeneratorBack) {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;
    bool novo = true;
    int seq = 0;
    struct Caso {
        const char* gerador;
        const char* linha;  // one row with a key below the generator's value
        std::function<void()> abre;
    };
    const Caso casos[] = {
        {"GEN_EXTRATO", "insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, HISTORICO, BAIXADO) values (5, current_date, 1, 'X', 'N')",
         [&] { TFCadExtrato f(c); f.FormShow(); }},
        {"GEN_CHEQUES", "insert into CHEQUES (SEQUENCIA, VALOR) values (5, 1)",
         [&] { TFCadCheques1 f(c, cheques::ValoresPrincipal{novo, seq, QString(), db.dir()}); f.FormShow(); }},
        {"GEN_Historicos", "insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO) values (5, 1, 'X')",
         [&] { TFCadHistor f(c); f.FormShow(); }},
        {"GEN_LANC_PADRAO", "insert into LANC_PADRAO (SEQUENCIA, HISTORICO) values (5, 'X')",
         [&] { TFCadLancPadrao f(c); f.FormShow(); }},
        {"GEN_BANCOS", "insert into BANCOS (COD_BANCO, NOME) values (5, 'X')", [&] { TFCadBancos f(c); f.FormShow(); }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.gerador);
        const QString g = QString::fromLatin1(k.gerador);
        c.execute(QString::fromLatin1(k.linha));
        // numbers 6..40 handed out to another workstation, not committed yet
        c.scalar(QStringLiteral("select gen_id(%1, 40 - gen_id(%1, 0)) from rdb$database").arg(g));
        k.abre();
        EXPECT_EQ(c.scalar(QStringLiteral("select gen_id(%1, 0) from rdb$database").arg(g)).toInt(), 40);
    }
}
