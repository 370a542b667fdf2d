// Batch posting: the date and value rules, a month of standard entries and a series of
// instalments written all or nothing with the account's recalculation.
#include "batch/Lote.h"
#include "batch/UAtuLancPadr.h"
#include "batch/UAtuLancParcelas.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// M dereferences the parse result, so each literal must parse; they all use the comma for cents
// and the dot for thousands, as in 1.000,00.
const QString S(const char* s) { return QString::fromUtf8(s); }
data::Money M(const char* s) { return *data::Money::parse(S(s)); }
QDate D(int y, int m, int d) { return QDate(y, m, d); }

// ------------------------------------------------------------------ rules

TEST(Regras, PostingDayOfTheMonthAndWeekendRule) {
    // The month is given by its first day; dia may exceed the month's length, and pula says
    // whether the weekend rule is applied after the day is placed.
    struct Caso { QDate mes; int dia; bool pula; QDate esperado; };
    const Caso casos[] = {
        {D(2024, 6, 1), 5, false, D(2024, 6, 5)},   // Wednesday
        {D(2024, 10, 1), 5, true, D(2024, 10, 7)},  // Saturday 5th -> Monday 7th
        {D(2024, 10, 1), 5, false, D(2024, 10, 5)},
        {D(2024, 10, 1), 6, true, D(2024, 10, 7)},  // Sunday
        {D(2024, 11, 1), 30, true, D(2024, 12, 2)}, // Saturday 30th -> Monday of next month
        {D(2024, 4, 1), 31, false, D(2024, 4, 30)}, // no 31st in April: the last day
        {D(2023, 2, 1), 30, false, D(2023, 2, 28)},
        {D(2024, 2, 1), 31, false, D(2024, 2, 29)},
        {D(2024, 8, 1), 31, true, D(2024, 9, 2)},   // Saturday 31st
        {D(2024, 8, 1), 31, false, D(2024, 8, 31)},
    };
    for (const Caso& c : casos) {
        // diaDoMes clamps to the last day (31 in April gives the 30th); pulaFimDeSemana runs on
        // that result, so Saturday 30 November becomes Monday 2 December, outside the month.
        const QDate dia = batch::diaDoMes(c.mes, c.dia);
        EXPECT_EQ(c.pula ? batch::pulaFimDeSemana(dia) : dia, c.esperado)
            << c.mes.toString(Qt::ISODate).toStdString() << " dia " << c.dia;
    }
    // The year rolls over in December, and a late day such as 31 January still gives 1 February.
    EXPECT_EQ(batch::primeiroDoMesSeguinte(D(2024, 3, 15)), D(2024, 4, 1));
    EXPECT_EQ(batch::primeiroDoMesSeguinte(D(2024, 12, 31)), D(2025, 1, 1));
    EXPECT_EQ(batch::primeiroDoMesSeguinte(D(2024, 1, 31)), D(2024, 2, 1));
}

TEST(Regras, InstalmentDates) {
    // Each instalment keeps the first one's day, clamped per month: 31 January 2024 gives 29
    // February, then 31 March again, since the day is not taken from the clamped date.
    struct Caso { QDate primeira; int n; bool pula; std::vector<QDate> esperado; };
    const Caso casos[] = {
        {D(2024, 1, 31), 4, false, {D(2024, 1, 31), D(2024, 2, 29), D(2024, 3, 31), D(2024, 4, 30)}},
        {D(2023, 1, 31), 2, false, {D(2023, 1, 31), D(2023, 2, 28)}},
        // 15 April 2023 is a Saturday
        {D(2023, 3, 15), 3, true, {D(2023, 3, 15), D(2023, 4, 17), D(2023, 5, 15)}},
        // Saturday 30 December moves into January, which then has no instalment of its own
        {D(2023, 11, 30), 3, true, {D(2023, 11, 30), D(2024, 1, 1), D(2024, 2, 29)}},
        // the first instalment keeps its weekend date
        {D(2024, 6, 1), 2, true, {D(2024, 6, 1), D(2024, 7, 1)}},
    };
    // Months count from the first date, not from a moved one: Saturday 30 December 2023 becomes 1
    // January, and the third instalment still falls in February (30 clamped to the 29th).
    for (const Caso& c : casos) EXPECT_EQ(batch::datasParcelas(c.primeira, c.n, c.pula), c.esperado);
}

// Worked case for 240 instalments of 100,00: 100/240 is 0,41666, floored to 0,41; 239 × 0,41 =
// 97,99, leaving 2,01 for the last.
TEST(Regras, InstalmentValuesKeepEveryCent) {
    using V = std::vector<data::Money>;
    // from a total: whole cents each, the last carries what is left and is never below zero
    // nor below the others (rounding 100,00 / 240 up left -0,38 for the last)
    const struct {
        int n;
        // The three amounts are texts for M; parcela is every instalment but the last.
        const char *total, *parcela, *ultima;
    } totais[] = {
        {3, "100,00", "33,33", "33,34"},   {3, "200,00", "66,66", "66,68"},     {240, "100,00", "0,41", "2,01"},
        {240, "1.000,00", "4,16", "5,76"}, {120, "50,00", "0,41", "1,21"},
    };
    for (const auto& t : totais) {
        V want(size_t(t.n - 1), M(t.parcela));
        want.push_back(M(t.ultima));
        EXPECT_EQ(batch::valoresParcelas(t.n, {}, M(t.total)), want) << t.total << "/" << t.n;
    }
    // A typed instalment value is repeated n times and any total is ignored.
    EXPECT_EQ(batch::valoresParcelas(4, M("50,00"), {}), V(4, M("50,00")));
    EXPECT_EQ(batch::valoresParcelas(4, M("50,00"), M("999,00")), V(4, M("50,00")));  // a typed value wins
    EXPECT_EQ(batch::valoresParcelas(1, {}, M("0,01")), V{M("0,01")});
    // 7 instalments of 0,05 would be under a cent each, so the series is refused as empty rather
    // than padded with zeros.
    EXPECT_TRUE(batch::valoresParcelas(7, {}, M("0,05")).empty());  // not a cent each
    EXPECT_TRUE(batch::valoresParcelas(0, {}, M("10,00")).empty());
    EXPECT_TRUE(batch::valoresParcelas(3, {}, {}).empty());
    // half a cent rounds to the even cent
    EXPECT_EQ(batch::divide(M("0,10"), 4), M("0,02"));
    // divide rounds half to even: 0,10/4 is 2,5 cents and gives 0,02, while 0,14/4 is 3,5 cents
    // and gives 0,04; the series above floors instead (200,00/3 gives 66,66).
    EXPECT_EQ(batch::divide(M("0,14"), 4), M("0,04"));
    // For every quantity tried, the instalments add back to the exact total, so no cent is lost or
    // created.
    for (int n : {3, 7, 11, 240}) {
        data::Money soma;
        for (data::Money v : batch::valoresParcelas(n, {}, M("1.000,00"))) soma += v;
        EXPECT_EQ(soma, M("1.000,00")) << n;
    }
}

TEST(Regras, InstalmentHistoryKeepsItsSuffix) {
    // The history is trimmed and " i.n" appended, and the text is cut so the whole never passes 40
    // characters: with " 3.12" (5 characters) 35 X remain.
    EXPECT_EQ(batch::historicoParcela(S("  ALUGUEL "), 3, 12), S("ALUGUEL 3.12"));
    EXPECT_EQ(batch::historicoParcela(S("ALUGUEL"), 1, 1), S("ALUGUEL 1.1"));
    const QString longa = QString(40, QLatin1Char('X'));
    EXPECT_EQ(batch::historicoParcela(longa, 3, 12), QString(35, QLatin1Char('X')) + S(" 3.12"));
    // With " 240.240" (8 characters) only 32 X remain, still 40 in all.
    EXPECT_EQ(batch::historicoParcela(longa, 240, 240).size(), 40);
    EXPECT_TRUE(batch::historicoParcela(longa, 240, 240).endsWith(S(" 240.240")));
    // codigoDoItem takes the number before the first dash of a combo item, here 0003 as 3.
    EXPECT_EQ(batch::codigoDoItem(S("0003-ALFA-Centro (1/25)")), 3);
}

// ------------------------------------------------------------------ windows

struct Linha {
    // One statement row as the tests compare it; prev is SALDO_PREV, the account's balance after
    // the row.
    QDate data;
    int doc;
    QString historico, dc;
    data::Money valor, prev;
    // The defaulted comparison checks all six fields, so a wrong document number or balance fails
    // the whole row.
    bool operator==(const Linha&) const = default;
};

// Each test gets a fresh database; c is declared after db, so it binds to a connection that
// already exists, and rec captures every message box shown while it lives.
class Lotes : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;

    void SetUp() override {
        // account 3 at bank 5 / branch 50 (opening balance 1.000,00), account 7 without
        // standard entries, account 9 inactive
        struct Conta { int banco, agencia, cod; const char* nome; const char* ativa; };
        // Only the bank and branch pairs are distinct per account; extrato relies on account 3
        // being the only one at 5/50.
        for (const Conta& k : {Conta{5, 50, 3, "ITAU CENTRO", "S"}, Conta{2, 20, 7, "CAIXA SE", "S"},
                               Conta{4, 40, 9, "VELHA", "N"}})
            c.execute(S("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME_BANAGE, NOME, CC_ATIVA, "
                        "SALDO_INICIAL) values (:b, :a, :c, :n, :n, :at, 1000)"),
                      {{"b", k.banco}, {"a", k.agencia}, {"c", k.cod}, {"n", S(k.nome)}, {"at", S(k.ativa)}});
        // Type 12 ALUGUEL sorts before type 11 LUZ by name, which the instalment window's type
        // list shows.
        for (auto [cod, des] : {std::pair{11, "LUZ"}, std::pair{12, "ALUGUEL"}, std::pair{15, "TARIFA"}})
            c.execute(S("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO) values (:c, :d)"), {{"c", cod}, {"d", S(des)}});
    }
    // Standard entries are stored with bank and branch 0, yet extrato requires 5/50 on every
    // posted row: the posting takes them from the account.
    void padrao(int seq, int conta, int dia, int tipo, const char* hist, const char* dc, const char* valor) {
        c.execute(S("insert into LANC_PADRAO (SEQUENCIA, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, DIA, COD_TPDOCUM, "
                    "HISTORICO, TIPO_DC, VALOR) values (:s, :c, 0, 0, :d, :t, :h, :dc, :v)"),
                  {{"s", seq}, {"c", conta}, {"d", dia}, {"t", tipo}, {"h", S(hist)}, {"dc", S(dc)},
                   {"v", QVariant::fromValue(M(valor))}});
    }
    // a row the database refuses: what a lost connection or a broken rule does half-way
    void recusa(const char* historico) {
        // The exception and trigger names are fixed, so recusa can run once per database; each
        // test has a fresh one.
        c.executeImmediate(S("CREATE EXCEPTION E_RECUSA 'linha recusada'"));
        // The trigger refuses only the row whose history matches exactly, so earlier rows of the
        // same posting are already inserted when it fires.
        c.executeImmediate(S("CREATE TRIGGER T_RECUSA FOR EXTRATO BEFORE INSERT POSITION 20 AS BEGIN "
                             "IF (NEW.HISTORICO = '") + S(historico) + S("') THEN EXCEPTION E_RECUSA; END"));
    }
    // Rows come in date, document and sequence order, and each one must also be open and at bank 5
    // branch 50, so this reads account 3 only.
    std::vector<Linha> extrato(int conta) {
        std::vector<Linha> r;
        data::Query q(c, S("select * from EXTRATO where COD_CTREDUZ=:c order by DATA, DOCUMENTO, SEQUENCIA"));
        q.setParam(S("c"), conta);
        for (q.open(); !q.eof(); q.next()) {
            r.push_back({q.asDate(S("DATA")), q.asInt(S("DOCUMENTO")), q.asString(S("HISTORICO")),
                         q.asString(S("TIPO_DC")), q.asMoney(S("VALOR")), q.asMoney(S("SALDO_PREV"))});
            EXPECT_EQ(q.asString(S("BAIXADO")), S("N"));
            EXPECT_EQ(q.asInt(S("COD_BANCO")), 5);
            EXPECT_EQ(q.asInt(S("COD_AGENCIA")), 50);
        }
        return r;
    }
    // Counts rows of every account, so it also catches a write to the wrong account.
    int linhas() { return c.scalar(S("select count(*) from EXTRATO")).toInt(); }
};

// Lets gtest print a mismatching Linha as date, document, history, side, value and balance.
std::ostream& operator<<(std::ostream& os, const Linha& l) {
    return os << l.data.toString(Qt::ISODate).toStdString() << " #" << l.doc << " " << l.historico.toStdString()
              << " " << l.dc.toStdString() << " " << l.valor.toPlainString().toStdString() << " -> "
              << l.prev.toPlainString().toStdString();
}

TEST_F(Lotes, StandardEntriesListTotalsAndMonth) {
    padrao(1, 3, 5, 12, "ALUGUEL", "D", "100,00");
    padrao(2, 3, 10, 11, "RECEITA", "C", "50,00");
    TFAtuLancPadr f(c);
    f.FormShow();
    // Of the three accounts only 3 has standard entries, so the list holds one item, named as
    // code-name (bank/branch).
    ASSERT_EQ(f.GCC->count(), 1);  // only accounts with standard entries
    EXPECT_EQ(f.GCC->itemText(0), S("0003-ITAU CENTRO (5/50)"));
    // The month defaults to the first of the month after today.
    EXPECT_EQ(f.GDta->date(), batch::primeiroDoMesSeguinte(QDate::currentDate()));
    // The two totals come from the entries' sides: the 100,00 debit and the 50,00 credit.
    EXPECT_EQ(f.GDeb->value(), M("100,00"));
    EXPECT_EQ(f.GCre->value(), M("50,00"));
    EXPECT_EQ(f.FDQuery->recordCount(), 2);
    // The weekend rule is the default choice.
    EXPECT_TRUE(f.RPula->isChecked());
}

// October 2024: the 5th is a Saturday, the 31st a Thursday; April has no 31st.
TEST_F(Lotes, MonthPostedWithWeekendAndMonthEndRulesDocumentsAndRecalculation) {
    padrao(1, 3, 5, 12, "ALUGUEL", "D", "100,00");
    padrao(2, 3, 5, 11, "LUZ", "D", "30,00");
    padrao(3, 3, 31, 11, "RECEITA", "C", "50,00");
    // an entry already on the 7th: the new ones continue its numbering
    c.execute(S("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, "
                "HISTORICO, TIPO_DC, VALOR, BAIXADO) values (0, '2024-10-07', 4, 3, 5, 50, 15, 'TARIFA', 'D', 1, 'N')"));
    // Counts calls of the hook that refreshes the statement; one posting must call it exactly
    // once.
    int atualizado = 0;
    TFAtuLancPadr f(c);
    f.atualizaExtrato = [&] { ++atualizado; };
    f.FormShow();
    // Any day of October picks the month; each entry's own day decides its date.
    f.GDta->setDate(D(2024, 10, 20));
    f.BConfClick();
    EXPECT_EQ(rec.texts(), QStringList{S("Lançamentos efetuados com Sucesso!!!")});
    EXPECT_EQ(atualizado, 1);
    // Both entries of the 5th (a Saturday) move to the 7th and take documents 5 and 6 after the
    // existing 4, while the 31st starts at 1, so numbering runs per day; balances: 1000 − 1 = 999,
    // − 100 = 899, − 30 = 869, + 50 = 919.
    EXPECT_EQ(extrato(3), (std::vector<Linha>{
                              {D(2024, 10, 7), 4, S("TARIFA"), S("D"), M("1,00"), M("999,00")},
                              {D(2024, 10, 7), 5, S("ALUGUEL"), S("D"), M("100,00"), M("899,00")},
                              {D(2024, 10, 7), 6, S("LUZ"), S("D"), M("30,00"), M("869,00")},
                              {D(2024, 10, 31), 1, S("RECEITA"), S("C"), M("50,00"), M("919,00")},
                          }));

    // "Considera" in April: the 5th stays, the 31st becomes the 30th and the preview says so
    rec.clear();
    // "Considera" keeps weekend dates: 5 April 2025 is a Saturday and stays, unlike the October
    // run.
    f.RConsidera->setChecked(true);
    f.GDta->setDate(D(2025, 4, 1));
    f.Previa();
    // The preview holds one line per standard entry, three here.
    const QStringList previa = f.M1->toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(previa.size(), 3);
    EXPECT_TRUE(previa[0].startsWith(S("05/04/2025 ALUGUEL"))) << previa[0].toStdString();
    EXPECT_TRUE(previa[2].startsWith(S("30/04/2025 RECEITA"))) << previa[2].toStdString();
    EXPECT_TRUE(previa[2].contains(S("dia 31 não existe em abril"))) << previa[2].toStdString();
    EXPECT_FALSE(previa[0].contains(S("não existe")));
    f.BConfClick();
    // Two rows on the 5th: the ALUGUEL and LUZ entries, not moved to Monday.
    EXPECT_EQ(c.scalar(S("select count(*) from EXTRATO where DATA = '2025-04-05'")).toInt(), 2);
    EXPECT_EQ(c.scalar(S("select DOCUMENTO from EXTRATO where DATA = '2025-04-30'")).toInt(), 1);
    EXPECT_TRUE(f.BConf->isEnabled());
}

TEST_F(Lotes, MonthAlreadyPostedAsksWithNoAsDefault) {
    padrao(1, 3, 5, 12, "ALUGUEL", "D", "100,00");
    // Two identical entries are a legitimate case, so the already-posted check cannot stop at the
    // first match.
    padrao(2, 3, 5, 12, "ALUGUEL", "D", "100,00");  // twice the same on one day
    TFAtuLancPadr f(c);
    f.FormShow();
    f.GDta->setDate(D(2024, 6, 1));
    // one of the two already there: not the whole month, no question
    c.execute(S("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, COD_TPDOCUM, "
                "HISTORICO, TIPO_DC, VALOR, BAIXADO) values (0, '2024-06-05', 1, 3, 5, 50, 12, 'ALUGUEL', 'D', 100, 'N')"));
    // Only one of the two June rows exists, so both entries are written and the total is 3.
    f.BConfClick();
    EXPECT_EQ(rec.texts(), QStringList{S("Lançamentos efetuados com Sucesso!!!")});
    EXPECT_EQ(linhas(), 3);

    rec.clear();
    // The recorder has no answer queued, so the question takes its default No and nothing is
    // written.
    f.BConfClick();  // unanswered: the default button, No
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, S("question"));
    EXPECT_EQ(rec.entries[0].text, S("Este mês já foi lançado para esta conta. Lançar novamente?"));
    EXPECT_EQ(linhas(), 3);

    rec.clear();
    // A queued true answers Yes to the next question, and the two entries are written again,
    // making 5.
    rec.answers.push_back(true);
    f.BConfClick();
    EXPECT_EQ(linhas(), 5);
    EXPECT_EQ(rec.texts().last(), S("Lançamentos efetuados com Sucesso!!!"));
}

TEST_F(Lotes, MonthRefusedHalfWayLeavesNothingWritten) {
    padrao(1, 3, 5, 12, "ALUGUEL", "D", "100,00");
    // The refused row is the middle one, so the first has already been inserted when the trigger
    // fires.
    padrao(2, 3, 10, 11, "FALHA", "D", "30,00");
    padrao(3, 3, 20, 11, "RECEITA", "C", "50,00");
    recusa("FALHA");
    TFAtuLancPadr f(c);
    f.FormShow();
    f.GDta->setDate(D(2024, 6, 1));
    // The click runs under widgets::guard, which must return false here.
    EXPECT_FALSE(widgets::guard([&] { f.BConfClick(); }));
    // Zero rows shows that the already inserted first entry was undone with the rest.
    EXPECT_EQ(linhas(), 0);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, S("error"));
    EXPECT_TRUE(rec.entries[0].text.startsWith(S("Nenhum lançamento foi gravado."))) << rec.entries[0].text.toStdString();
    // The box carries the database's exception text after the fixed opening.
    EXPECT_TRUE(rec.entries[0].text.contains(S("linha recusada"))) << rec.entries[0].text.toStdString();
    // The button is enabled again so the month can be posted once the cause is removed.
    EXPECT_TRUE(f.BConf->isEnabled());
}

TEST_F(Lotes, InstalmentsFromATotalKeepEveryCent) {
    TFAtuLancParcelas f(c);
    f.FormShow();
    // Accounts 3 and 7 are listed; inactive account 9 is not, whether or not it has entries.
    ASSERT_EQ(f.GCC->count(), 2);  // the active accounts, as the statement lists them
    f.GCC->setCurrentIndex(f.GCC->findText(S("0003-ITAU CENTRO (5/50)")));
    EXPECT_EQ(f.CodConta, 3);
    // The type item pads the name to a column and ends with the four-digit code; choosing a type
    // fills the history with its name.
    EXPECT_EQ(f.GTp->itemText(0), S("ALUGUEL          0012"));
    EXPECT_EQ(f.GHis->text(), S("ALUGUEL"));
    EXPECT_EQ(f.CodTp, 12);
    // With neither a value nor a total there is no series to confirm.
    EXPECT_FALSE(f.BConf->isEnabled());  // no value, no total

    f.GDta->setDate(D(2024, 6, 5));
    f.GQtd->setValue(3);
    f.GTot->setValue(M("100,00"));
    // Verifica divides the total (33,33 each), keeps the total as typed and writes the preview,
    // with the last line carrying 33,34.
    f.Verifica();
    EXPECT_TRUE(f.BConf->isEnabled());
    EXPECT_EQ(f.GVal->value(), M("33,33"));
    EXPECT_EQ(f.GTot->value(), M("100,00"));  // as typed
    EXPECT_EQ(f.M1->toPlainText(), S("05/06/2024 ALUGUEL 1.3 R$33,33\n"
                                     "05/07/2024 ALUGUEL 2.3 R$33,33\n"
                                     "05/08/2024 ALUGUEL 3.3 R$33,34"));
    // a new quantity divides the same total again
    f.GQtd->setValue(4);
    // The total stays the source: the same 100,00 over 4 gives 25,00.
    f.Verifica();
    EXPECT_EQ(f.GVal->value(), M("25,00"));
    f.GQtd->setValue(3);
    f.Verifica();
    f.BConfClick();
    EXPECT_EQ(rec.texts(), QStringList{S("Lançamentos Efetuados com Sucesso!!!")});
    // Each instalment is the first row of its day, so all get document 1; balances fall 1000 →
    // 966,67 → 933,34 → 900,00.
    EXPECT_EQ(extrato(3), (std::vector<Linha>{
                              {D(2024, 6, 5), 1, S("ALUGUEL 1.3"), S("D"), M("33,33"), M("966,67")},
                              {D(2024, 7, 5), 1, S("ALUGUEL 2.3"), S("D"), M("33,33"), M("933,34")},
                              {D(2024, 8, 5), 1, S("ALUGUEL 3.3"), S("D"), M("33,34"), M("900,00")},
                          }));
    // The stored values add back to the typed total.
    EXPECT_EQ(data::toMoney(c.scalar(S("select sum(VALOR) from EXTRATO"))), M("100,00"));
}

TEST_F(Lotes, InstalmentValueTypedAndChecks) {
    TFAtuLancParcelas f(c);
    f.FormShow();
    f.GCC->setCurrentIndex(f.GCC->findText(S("0003-ITAU CENTRO (5/50)")));
    f.GDta->setDate(D(2024, 6, 5));
    f.GQtd->setValue(4);
    f.GVal->setValue(M("50,00"));
    f.Verifica();
    // With a typed value the total is computed instead, 4 × 50,00.
    EXPECT_EQ(f.GTot->value(), M("200,00"));
    EXPECT_TRUE(f.BConf->isEnabled());
    f.RCredito->setChecked(true);
    f.GQtd->setValue(1);
    f.Verifica();
    // Crediting changes the side only; the preview line is the same shape as for a debit.
    EXPECT_EQ(f.M1->toPlainText(), S("05/06/2024 ALUGUEL 1.1 R$50,00"));

    // the history emptied after the preview: confirming writes nothing
    f.GHis->clear();
    // BConfClick checks the fields itself: an empty history disables the button, clears the
    // preview and writes nothing, without a message box.
    f.BConfClick();
    EXPECT_FALSE(f.BConf->isEnabled());
    EXPECT_TRUE(f.M1->toPlainText().isEmpty());
    EXPECT_EQ(linhas(), 0);
    EXPECT_TRUE(rec.entries.empty());
    f.GHis->setText(S("ALUGUEL"));
    // a total smaller than a cent per instalment says so where the series would be
    f.GQtd->setValue(7);
    f.GVal->setValue(data::Money());
    f.GTot->setValue(M("0,05"));
    f.Verifica();
    EXPECT_FALSE(f.BConf->isEnabled());
    // The refusal is written into the preview box instead of a message box.
    EXPECT_EQ(f.M1->toPlainText(), S("O total não chega a um centavo por parcela."));
    f.GQtd->setValue(0);
    f.Verifica();
    EXPECT_FALSE(f.BConf->isEnabled());
    f.GQtd->setValue(1);
    // Zera clears the value and disables confirming until a new preview.
    f.BZerClick();
    EXPECT_FALSE(f.BConf->isEnabled());
    EXPECT_EQ(f.GVal->value(), data::Money());

    f.GVal->setValue(M("50,00"));
    // Called directly while the button is disabled, BConfClick still posts from the current
    // fields: one credit of 50,00, balance 1.050,00.
    f.BConfClick();
    EXPECT_EQ(extrato(3), (std::vector<Linha>{{D(2024, 6, 5), 1, S("ALUGUEL 1.1"), S("C"), M("50,00"), M("1.050,00")}}));
}

// A series typed with Enter alone, from the account to "&Confirme": every control is a
// stop but "Zera", which only Alt+Z or the mouse presses; Up goes back the same way; Enter
// on "Sair" moves on instead of closing the window with what was typed.
TEST_F(Lotes, InstalmentsTypedWithEnterAlone) {
    TFAtuLancParcelas f(c);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The focus is read from the application, since the keys move it between widgets.
    const auto foco = [] { return QApplication::focusWidget(); };
    const auto tecla = [&](int k) {
        // Events are processed after each key so any focus change posted by the handler has
        // happened before the next check.
        QTest::keyClick(foco(), Qt::Key(k));
        QCoreApplication::processEvents();
    };
    const auto nome = [](QWidget* x) { return x ? x->objectName().toStdString() : std::string("(nenhum)"); };
    ASSERT_EQ(foco(), f.GCC) << nome(foco());
    // Typing the code picks the account whose item starts with it.
    QTest::keyClicks(f.GCC, S("0003"));
    // "L" in the type list picks LUZ, which also refills the history; GHis is passed as filled.
    const std::vector<std::pair<QWidget*, QString>> passos = {
        {f.GDta->lineEdit(), S("05062024")}, {f.GTp, S("L")}, {f.GHis, QString()}, {f.RDebito, QString()},
        {f.RPula, QString()},                {f.GQtd, S("3")}, {f.GVal, S("40,00")}, {f.GTot, QString()},
        {f.BConf, QString()}};
    for (const auto& [proximo, texto] : passos) {
        tecla(Qt::Key_Return);
        ASSERT_EQ(foco(), proximo) << nome(foco()) << " instead of " << nome(proximo);
        // Ctrl+A selects the quantity so "3" replaces it instead of being appended.
        if (proximo == f.GQtd) QTest::keyClick(f.GQtd, Qt::Key_A, Qt::ControlModifier);
        if (!texto.isEmpty()) QTest::keyClicks(foco(), texto);
    }
    // Reaching the total field computed it: 3 × 40,00.
    EXPECT_EQ(f.GTot->value(), M("120,00"));
    // The walk ended on Confirme; each Up steps back one stop.
    for (QWidget* anterior : std::initializer_list<QWidget*>{f.GTot, f.GVal, f.GQtd}) {
        tecla(Qt::Key_Up);
        EXPECT_EQ(foco(), anterior) << nome(foco());
    }
    f.BSair->setFocus();
    // Enter on Sair moves on to the first stop, the account, and the window stays open.
    tecla(Qt::Key_Return);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(foco(), f.GCC) << nome(foco());
    f.BConf->setFocus();
    tecla(Qt::Key_Return);
    EXPECT_EQ(rec.texts(), QStringList{S("Lançamentos Efetuados com Sucesso!!!")});
    // The three LUZ rows fall in one month each, and each row's balance drops by 40,00 from
    // 1.000,00.
    EXPECT_EQ(extrato(3), (std::vector<Linha>{
                              {D(2024, 6, 5), 1, S("LUZ 1.3"), S("D"), M("40,00"), M("960,00")},
                              {D(2024, 7, 5), 1, S("LUZ 2.3"), S("D"), M("40,00"), M("920,00")},
                              {D(2024, 8, 5), 1, S("LUZ 3.3"), S("D"), M("40,00"), M("880,00")},
                          }));
    f.hide();
}

// "Confirme" waits for a value; typed and confirmed at once by Alt+C, the value runs the
// preview first and the series is posted.
TEST_F(Lotes, AValueTypedAndConfirmedAtOnceIsPosted) {
    TFAtuLancParcelas f(c);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.GCC->setCurrentIndex(f.GCC->findText(S("0003-ITAU CENTRO (5/50)")));
    f.GDta->setDate(D(2024, 6, 5));
    // No value yet, so Confirme starts disabled.
    ASSERT_FALSE(f.BConf->isEnabled());
    f.GVal->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(f.GVal, S("75,00"));
    // Alt+C reaches the disabled button's shortcut with the value still being edited; the value is
    // taken, previewed and posted.
    QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
    // The posting happens after queued events, so the test waits up to 3 s for the rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return linhas() > 0; }, 3000));
    // The quantity was not touched, so the opening quantity gives two instalments.
    EXPECT_EQ(extrato(3), (std::vector<Linha>{
                              {D(2024, 6, 5), 1, S("ALUGUEL 1.2"), S("D"), M("75,00"), M("925,00")},
                              {D(2024, 7, 5), 1, S("ALUGUEL 2.2"), S("D"), M("75,00"), M("850,00")},
                          }));
    f.hide();
}

TEST_F(Lotes, InstalmentsRefusedHalfWayLeaveNothingWritten) {
    // The third of five instalments is refused, after two rows have already been inserted.
    recusa("ALUGUEL 3.5");
    TFAtuLancParcelas f(c);
    f.FormShow();
    f.GCC->setCurrentIndex(f.GCC->findText(S("0003-ITAU CENTRO (5/50)")));
    f.GDta->setDate(D(2024, 6, 5));
    f.GQtd->setValue(5);
    f.GVal->setValue(M("10,00"));
    // No Verifica first: the click builds the series from the fields itself.
    EXPECT_FALSE(widgets::guard([&] { f.BConfClick(); }));
    EXPECT_EQ(linhas(), 0);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_TRUE(rec.entries[0].text.startsWith(S("Nenhum lançamento foi gravado.")));
    EXPECT_TRUE(f.BConf->isEnabled());
}

} // namespace

// What is typed and then confirmed by the Alt key, with the focus still in the field, is
// what gets posted: the value of the instalments, the month of the standard entries.
TEST_F(Lotes, ConfirmingByTheAltKeyPostsWhatWasJustTyped) {
    // Shows and activates the window so Alt shortcuts and focus reach it.
    const auto mostra = [](QWidget& janela) {
        janela.show();
        QApplication::setActiveWindow(&janela);
        QCoreApplication::processEvents();
    };
    // Selects the field's text before typing, so the new text replaces the old, then confirms by
    // Alt+C with the focus still in the field.
    const auto digita = [](QWidget& janela, QLineEdit* campo, const QString& texto) {
        campo->setFocus();
        QCoreApplication::processEvents();
        campo->selectAll();
        QTest::keyClicks(campo, texto);
        QTest::keyClick(&janela, Qt::Key_C, Qt::AltModifier);
    };
    {
        TFAtuLancParcelas f(c);
        mostra(f);
        f.GCC->setCurrentIndex(f.GCC->findText(S("0003-ITAU CENTRO (5/50)")));
        f.GDta->setDate(D(2024, 6, 5));
        f.GQtd->setValue(2);
        f.GVal->setValue(M("100,00"));
        f.Verifica();
        // The preview was for 100,00; the posting must use the 150,00 just typed.
        digita(f, f.GVal, S("150,00"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return linhas() > 0; }, 3000));
        EXPECT_EQ(rec.texts(), QStringList{S("Lançamentos Efetuados com Sucesso!!!")});
        // 2 × 150,00 leaves 700,00.
        EXPECT_EQ(extrato(3), (std::vector<Linha>{
                                  {D(2024, 6, 5), 1, S("ALUGUEL 1.2"), S("D"), M("150,00"), M("850,00")},
                                  {D(2024, 7, 5), 1, S("ALUGUEL 2.2"), S("D"), M("150,00"), M("700,00")},
                              }));
    }
    // The same database serves the second window, so the first block's rows and messages are
    // removed first.
    c.execute(S("delete from EXTRATO"));
    rec.clear();
    {
        padrao(1, 3, 5, 12, "ALUGUEL", "D", "100,00");
        TFAtuLancPadr f(c);
        mostra(f);
        f.GDta->setDate(D(2024, 10, 1));
        // The date field held October; the typed November is what must be posted.
        digita(f, f.GDta->lineEdit(), S("01112024"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return linhas() > 0; }, 3000));
        // One standard entry gives one row, and it falls in November.
        EXPECT_EQ(c.scalar(S("select count(*) from EXTRATO where DATA >= '2024-11-01' and DATA < '2024-12-01'")).toInt(), 1);
        EXPECT_EQ(linhas(), 1);
    }
}
