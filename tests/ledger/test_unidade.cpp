// Every write of the statement and its balances commit together or not at all: the rules
// class driven without a window, against a second connection that holds a row.
#include "Fixture.h"
#include "masterdata/UCadBancos.h"
#include "platform/data/Query.h"

using namespace ledgertest;

namespace {

// Drives the statement rules class without a window against a second connection that holds a row
// of the same data, checking that a write meeting the held row fails whole. The fixture stores two
// rows of account 1 and one of account 2, shortens the lock wait to one second and opens that
// second connection. Each case holds a row in a transaction on the second connection and runs the
// write. It expects a database error with nothing changed, then rolls back, writes again and
// expects the stored result with consistent balances. After each case the rows are stored again,
// so every case starts from the same data.
QString S(const char* s) { return QString::fromUtf8(s); }

// d2 falls between d1 and d3, so a row written on d2 changes the balances of the d3 row, which is
// the row the second connection holds.
const QDate d1(2026, 3, 2), d2(2026, 3, 10), d3(2026, 3, 20);

class Unidade : public Extrato {
public:
    using Extrato::conn;
    using Extrato::conta;
    using Extrato::linhas;
    // Sequence numbers returned by lanca, kept so cases can find and hold these rows; they are
    // reassigned whenever a test stores the rows again.
    int primeira = 0, ultima = 0, daOutra = 0;   // rows of account 1 on d1 and d3; of account 2 on d1
    // Second connection standing for the other workstation; it holds rows only inside its own
    // transactions.
    std::unique_ptr<data::Connection> outra;

    void SetUp() override {
        Extrato::SetUp();
        primeira = lanca(1, d1, 1, "D", 10000);
        ultima = lanca(1, d3, 1, "C", 5000);
        daOutra = lanca(2, d1, 1, "C", 2500);
        // the program waits 1 s for a row another workstation holds
        conn().params.lockTimeoutSeconds = 1;
        // Closed and reopened after the timeout change, so the session is opened with the
        // one-second wait in force.
        conn().close();
        conn().open();
        // Opened after the reopen; its locks are what the writes made through conn() must wait
        // for.
        outra = db.openAnother();
    }

    // the statement of an account, as the window shows it
    void abreConta(ledger::Movimentacao& m, int ctreduz) {
        // defineConta must accept the account before the query opens; the SQL and its ordering
        // match the window's, so locate and post act on the rows it would show.
        ASSERT_TRUE(m.defineConta(ctreduz));
        m.FDQuery->setSql(QStringLiteral("SELECT * FROM Extrato Where COD_CTREDUZ=:CRed Order By Data,Documento,Sequencia"));
        m.FDQuery->setParam(QStringLiteral("CRed"), ctreduz);
        m.FDQuery->open();
    }
    // Moves the statement's current row to the given sequence; returns false when no row of the
    // opened account has it.
    bool vaiPara(ledger::Movimentacao& m, int sequencia) {
        return m.FDQuery->locate(QStringLiteral("SEQUENCIA"), sequencia);
    }
    QString banco(int codigo) {
        return conn().scalar(QStringLiteral("select NOME from BANCOS where COD_BANCO = :c"), {{"c", codigo}}).toString();
    }
    // Joins bank name and account name of each account of the bank with '|', accounts in
    // COD_CTREDUZ order separated by ';', e.g. "|ALFA-Centro;|ALFA-Norte" while NOME_BANCO is
    // null.
    QString nomesDasContas(int banco) {
        data::Query q(conn(), QStringLiteral("select NOME_BANCO, NOME_BANAGE from AGENCIAS where COD_BANCO = :b "
                                             "order by COD_CTREDUZ"));
        q.setParam(QStringLiteral("b"), banco);
        QStringList r;
        for (q.open(); !q.eof(); q.next()) r << q.asString("NOME_BANCO") + QLatin1Char('|') + q.asString("NOME_BANAGE");
        return r.join(QLatin1Char(';'));
    }
};

// A row typed into the statement and posted: the entry, an edit, a settle (F2), a delete.
struct CasoDaGrade {
    const char* nome;
    // prepares the write on the statement of account 1 and runs it; returns the rows it should leave
    std::function<void(ledger::Movimentacao&, Unidade&)> escreve;
    // Checks the dataset after the failed write: the row still as typed in its insert or edit
    // state, or, for a delete, the row still current.
    std::function<void(data::Dataset&)> confereComoDigitado;
    // +1 for the entry, 0 for the edit and the settle, -1 for the delete.
    int linhasAMais;   // rows the write adds to the account once it goes through
};

} // namespace

TEST_F(Unidade, AWriteMeetingAHeldRowStoresNothingKeepsTheRowAsTypedAndGoesThroughOnceReleased) {
    // The new row is typed on d2 as the window does; VALOR is set as text with a decimal comma, so
    // 12,34 must read back as R(1234).
    auto novo = [](ledger::Movimentacao& m, Unidade&) {
        data::Dataset& q = *m.FDQuery;
        q.append();
        q[QStringLiteral("DATA")].setValue(d2);
        q[QStringLiteral("COD_TPDOCUM")].setValue(3);
        q[QStringLiteral("HISTORICO")].setValue(QStringLiteral("TARIFA DE MARCO"));
        q[QStringLiteral("TIPO_DC")].setValue(QStringLiteral("D"));
        q[QStringLiteral("VALOR")].setText(QStringLiteral("12,34"));
        q.post();
    };
    auto altera = [](ledger::Movimentacao& m, Unidade& t) {
        ASSERT_TRUE(t.vaiPara(m, t.primeira));
        m.FDQuery->edit();
        (*m.FDQuery)[QStringLiteral("VALOR")].setText(QStringLiteral("77,00"));
        m.FDQuery->post();
    };
    auto baixa = [](ledger::Movimentacao& m, Unidade& t) {   // F2, as the window does it
        ASSERT_TRUE(t.vaiPara(m, t.primeira));
        // BAIXADO and DT_BAIXA are made writable before the edit, the way the window does it for
        // F2.
        m.protegeColunas(false, {QStringLiteral("BAIXADO"), QStringLiteral("DT_BAIXA")});
        m.FDQuery->edit();
        (*m.FDQuery)[QStringLiteral("BAIXADO")].setValue(QStringLiteral("S"));
        (*m.FDQuery)[QStringLiteral("DT_BAIXA")].setValue(d2);
        m.FDQuery->post();
    };
    auto exclui = [](ledger::Movimentacao& m, Unidade& t) {
        ASSERT_TRUE(t.vaiPara(m, t.primeira));
        m.FDQuery->remove();
    };
    // After a failed entry the insert must still hold every typed value.
    auto comoNovo = [](data::Dataset& q) {
        EXPECT_EQ(q.state(), data::DsState::Insert);
        EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), QStringLiteral("TARIFA DE MARCO"));
        EXPECT_EQ(q[QStringLiteral("VALOR")].asMoney(), R(1234));
        EXPECT_EQ(q[QStringLiteral("DATA")].asDate(), d2);
        EXPECT_EQ(q[QStringLiteral("SEQUENCIA")].asInt(), 0);   // not a number the database handed out and took back
    };
    auto comoAlterado = [](data::Dataset& q) {
        EXPECT_EQ(q.state(), data::DsState::Edit);
        EXPECT_EQ(q[QStringLiteral("VALOR")].asMoney(), R(7700));
    };
    auto comoBaixado = [](data::Dataset& q) {
        EXPECT_EQ(q.state(), data::DsState::Edit);
        EXPECT_EQ(q[QStringLiteral("BAIXADO")].asString(), QStringLiteral("S"));
        EXPECT_EQ(q[QStringLiteral("DT_BAIXA")].asDate(), d2);
    };
    // A failed delete leaves the row in place and current, in browse state, still the one with
    // sequence primeira.
    auto aindaLa = [this](data::Dataset& q) {
        EXPECT_EQ(q.state(), data::DsState::Browse);
        EXPECT_EQ(q[QStringLiteral("SEQUENCIA")].asInt(), primeira);
    };
    const CasoDaGrade casos[] = {{"entry", novo, comoNovo, 1},
                                 {"edit", altera, comoAlterado, 0},
                                 {"settle", baixa, comoBaixado, 0},
                                 {"delete", exclui, aindaLa, -1}};
    for (const CasoDaGrade& c : casos) {
        SCOPED_TRACE(c.nome);
        // Snapshot of account 1 taken before the write and compared row by row while the lock is
        // still held.
        const auto antes = linhas(1);
        // A fresh rules object and statement for each case, so a dataset left editing by one case
        // does not reach the next.
        ledger::Movimentacao m(conn());
        abreConta(m, 1);
        {
            // another workstation holds the later row whose balances the write changes
            data::Transaction segura(*outra);
            // Locks the d3 row on the second connection until segura is rolled back; this change
            // is never committed.
            outra->execute(QStringLiteral("update EXTRATO set HISTORICO = 'PRESO' where SEQUENCIA = :s"), {{"s", ultima}});
            // The write must not go through: reaching ADD_FAILURE means it wrote past the held
            // row, and the DbError must carry the rules class's own timeout message.
            try {
                c.escreve(m, *this);
                ADD_FAILURE() << "the write went through a held row";
            } catch (const data::DbError& e) {
                EXPECT_EQ(e.text(), ledger::Movimentacao::msgEsperaEsgotada());
            }
            // Checked while the lock is still held: the typed row survived the error.
            c.confereComoDigitado(*m.FDQuery);
            const auto depois = linhas(1);
            ASSERT_EQ(depois.size(), antes.size());   // nothing stored, nothing deleted
            // Values, settle flags and saldoPrev of every row match the snapshot, so no part of
            // the write or of its recalculation was stored.
            for (size_t i = 0; i < antes.size(); ++i) {
                EXPECT_EQ(depois[i].valor, antes[i].valor);
                EXPECT_EQ(depois[i].baixado, antes[i].baixado);
                EXPECT_EQ(depois[i].saldoPrev, antes[i].saldoPrev);
            }
            // Releases the held row, as the other workstation dropping its change.
            segura.rollback();
        }
        // released: confirming again stores the row as typed, with its balances
        if (m.FDQuery->isEditing()) m.FDQuery->post();
        else c.escreve(m, *this);
        // Insert, edit and settle leave the dataset editing and are posted again; the delete
        // leaves it browsing and is run again. Either path must end out of edit.
        EXPECT_FALSE(m.FDQuery->isEditing());
        // The row count moves by linhasAMais, e.g. 2 rows become 3 after the entry and 1 after the
        // delete.
        EXPECT_EQ(int(linhas(1).size()), int(antes.size()) + c.linhasAMais);
        // Balances of account 1 must agree with its rows after the retry.
        confereSaldos(1);
        // the next case starts from the fixture's rows again
        conn().execute(QStringLiteral("delete from EXTRATO where COD_CTREDUZ = 1"));
        // Account 2's row is not deleted, so daOutra stays valid; only primeira and ultima get new
        // sequence numbers.
        primeira = lanca(1, d1, 1, "D", 10000);
        ultima = lanca(1, d3, 1, "C", 5000);
    }
}

// Writes that touch two accounts or other tables: nothing of them stays when one part waits in vain.
TEST_F(Unidade, TransferOpeningRowBatchAndBankRenameAreWholeOrNothing) {
    // Each case gives what the other connection holds, the write, and a check that takes whether
    // the write was stored.
    struct Caso {
        const char* nome;
        std::function<QString(Unidade&)> segura;   // what the other workstation holds
        std::function<void(Unidade&)> escreve;
        std::function<void(Unidade&, bool gravou)> confere;
    };
    // the later row of account 1, whose balances the write changes
    const auto linhaPosterior = [](Unidade& t) {
        // Locks the d3 row of account 1, whose balances any new or changed row of that account
        // reaches.
        return QStringLiteral("update EXTRATO set HISTORICO = 'PRESO' where SEQUENCIA = %1").arg(t.ultima);
    };
    // Builds a holder for one account's AGENCIAS row: setting NOME to itself changes nothing but
    // still locks the row.
    const auto registroDaConta = [](int ctreduz) {
        return [ctreduz](Unidade&) {
            return QStringLiteral("update AGENCIAS set NOME = NOME where COD_CTREDUZ = %1").arg(ctreduz);
        };
    };
    const Caso casos[] = {
        {"transfer of a stored entry into account 1", linhaPosterior,
         [](Unidade& t) {
             ledger::Movimentacao m(t.conn());
             t.abreConta(m, 2);
             ASSERT_TRUE(t.vaiPara(m, t.daOutra));
             // The stored row stays in account 2 and account 1 gains one, so account 1 expects 3
             // rows after the write and account 2 keeps 1.
             m.transfere(1, QStringLiteral("D"));
         },
         [](Unidade& t, bool gravou) {
             EXPECT_EQ(t.conta(1), gravou ? 3 : 2);
             EXPECT_EQ(t.conta(2), 1);
         }},
        {"transfer of an entry being typed: the entry, its mirror, both recalculations", linhaPosterior,
         [](Unidade& t) {
             ledger::Movimentacao m(t.conn());
             t.abreConta(m, 2);
             data::Dataset& q = *m.FDQuery;
             q.append();
             q[QStringLiteral("DATA")].setValue(d2);
             q[QStringLiteral("COD_TPDOCUM")].setValue(2);
             q[QStringLiteral("HISTORICO")].setValue(QStringLiteral("TRANSFERENCIA"));
             q[QStringLiteral("TIPO_DC")].setValue(QStringLiteral("C"));
             q[QStringLiteral("VALOR")].setText(QStringLiteral("300,00"));
             // On failure the typed row must still be an insert with its 300,00, read back as
             // R(30000); the error is rethrown so the loop sees the failure.
             try {
                 m.transfere(1, QStringLiteral("D"));
             } catch (const data::DbError&) {
                 EXPECT_EQ(q.state(), data::DsState::Insert);   // still as typed
                 EXPECT_EQ(q[QStringLiteral("VALOR")].asMoney(), R(30000));
                 throw;
             }
         },
         [](Unidade& t, bool gravou) {
             EXPECT_EQ(t.conta(1), gravou ? 3 : 2);
             EXPECT_EQ(t.conta(2), gravou ? 2 : 1);
         }},
        {"entries and settlements written together (an import)", linhaPosterior,
         [](Unidade& t) {
             ledger::Movimentacao m(t.conn());
             // Two new rows for account 1 and the settlement of primeira on d2, all in one call;
             // account 1 goes from 2 rows to 4, and the check reads the first row of linhas(1) for
             // the settle flag.
             m.grava(1, {{d2, 3, QStringLiteral("TARIFA"), QStringLiteral("D"), R(990), 0, QDate()},
                         {d2, 2, QStringLiteral("DEPOSITO"), QStringLiteral("C"), R(4500), 0, d2}},
                     {{t.primeira, d2}});
         },
         [](Unidade& t, bool gravou) {
             EXPECT_EQ(t.conta(1), gravou ? 4 : 2);
             EXPECT_EQ(t.linhas(1)[0].baixado, gravou ? S("S") : S("N"));
         }},
        {"opening row of an empty account", registroDaConta(3),
         [](Unidade& t) {
             ledger::Movimentacao m(t.conn());
             ASSERT_TRUE(m.defineConta(3));
             // Account 3 has no rows; once stored, the opening row is its only row, and a refused
             // write must leave it with none.
             m.criaSaldoInicial();
         },
         [](Unidade& t, bool gravou) { EXPECT_EQ(t.conta(3), gravou ? 1 : 0); }},
        {"bank rename copied to its accounts", registroDaConta(2),
         [](Unidade& t) {
             // The bank window renames bank 1 and the name is copied to its accounts, so holding
             // account 2's row blocks the whole post.
             TFCadBancos w(t.conn());
             w.FormShow();
             ASSERT_TRUE(w.FDQuery->locate(QStringLiteral("COD_BANCO"), 1));
             w.FDQuery->edit();
             (*w.FDQuery)[QStringLiteral("NOME")].setValue(QStringLiteral("ALFA NOVO"));
             try {
                 w.FDQuery->post();
             } catch (const data::DbError& e) {
                 // The window must stay in edit with the typed name; the error is rethrown so the
                 // loop counts the failure.
                 EXPECT_TRUE(w.FDQuery->isEditing());
                 EXPECT_EQ(e.text().indexOf(QStringLiteral("Nada foi gravado")) >= 0, true) << e.text().toStdString();
                 throw;
             }
         },
         [](Unidade& t, bool gravou) {
             EXPECT_EQ(t.banco(1), gravou ? S("ALFA NOVO") : S("ALFA"));
             // After the rename each account has NOME_BANCO set to the new name and NOME_BANAGE
             // set to the new name, a hyphen and the account's NOME, e.g. ALFA NOVO-ALFA-Centro;
             // before it, NOME_BANCO is null and reads empty.
             EXPECT_EQ(t.nomesDasContas(1), gravou ? S("ALFA NOVO|ALFA NOVO-ALFA-Centro;ALFA NOVO|ALFA NOVO-ALFA-Norte")
                                                   : S("|ALFA-Centro;|ALFA-Norte"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            // The hold lasts only for this block; the rollback at its end lets the retry below go
            // through.
            data::Transaction segura(*outra);
            outra->execute(c.segura(*this));
            bool falhou = false;
            try {
                c.escreve(*this);
            } catch (const data::DbError& e) {
                falhou = true;
                // A refusal must reach the caller with neither deadlock nor lock in its text.
                EXPECT_EQ(e.text().contains(QStringLiteral("deadlock")) || e.text().contains(QStringLiteral("lock")), false)
                    << e.text().toStdString();
            }
            EXPECT_TRUE(falhou);
            // With the write refused, no part of it shows and the balances of both accounts stay
            // consistent.
            c.confere(*this, false);
            confereSaldos(1);
            confereSaldos(2);
            segura.rollback();
        }
        // The same write after the release, expected to go through without an exception.
        c.escreve(*this);
        c.confere(*this, true);
        // Account 3 is checked too, since the opening-row case writes there.
        for (int conta : {1, 2, 3}) confereSaldos(conta);
        // the next case starts from the fixture's rows again
        conn().execute(QStringLiteral("delete from EXTRATO"));
        // Restores the bank name and the account names the rename case changes, so its expected
        // before-values hold again.
        conn().execute(QStringLiteral("update BANCOS set NOME = 'ALFA' where COD_BANCO = 1"));
        conn().execute(QStringLiteral("update AGENCIAS set NOME_BANCO = null, NOME_BANAGE = NOME where COD_BANCO = 1"));
        // All three rows are stored again, since every EXTRATO row was deleted.
        primeira = lanca(1, d1, 1, "D", 10000);
        ultima = lanca(1, d3, 1, "C", 5000);
        daOutra = lanca(2, d1, 1, "C", 2500);
    }
}
