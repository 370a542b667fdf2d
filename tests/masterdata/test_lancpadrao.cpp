// Standard entries and movement summary: the entry template, the silent refusals, the
// account's bank and branch at post, the orders of the list, the summary row defaults
// and the rows the summary calculation owns.
#include "masterdata/UCadLancPadrao.h"
#include "masterdata/UCadResumo.h"
#include "platform/data/Dataset.h"
#include "platform/data/Error.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

// Converts UTF-8 literals to QString so accented expected texts such as "Débito" and "Histórico"
// compare equal. Every SQL text and field name in this file goes through it.
const QString S(const char* s) { return QString::fromUtf8(s); }

// Fixture used by every test below. SetUp seeds three accounts and three document types. The
// recorder captures each message box, so a test can tell a silent refusal (no entries) from a
// reported one (kind and text).
class Cadastros : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each test, so each test gets its own TestDb object and
    // connection.
    testsupport::TestDb db;
    // Collects the messages the windows would show. Tests read entries[i].kind and
    // entries[i].text. They call clear() between steps so that a count covers only the step just
    // taken.
    widgets::MessageRecorder rec;

    void SetUp() override {
        // account 3 at bank 5 / branch 50, account 7 at 2 / 20, account 9 inactive at 4 / 40
        struct Conta { int banco, agencia, cod; const char* nome; const char* ativa; };
        // The account code goes in COD_CTREDUZ, and the same text goes into both NOME_BANAGE and
        // NOME. Account 9 is stored with CC_ATIVA 'N' to show later that an inactive account keeps
        // its code but is not offered by name.
        for (const Conta& c : {Conta{5, 50, 3, "ITAU CENTRO", "S"}, Conta{2, 20, 7, "CAIXA SE", "S"},
                               Conta{4, 40, 9, "VELHA FECHADA", "N"}})
            db.conn().execute(S("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME_BANAGE, NOME, CC_ATIVA) "
                                "values (:b, :a, :c, :n, :n, :at)"),
                              {{"b", c.banco}, {"a", c.agencia}, {"c", c.cod}, {"n", S(c.nome)}, {"at", S(c.ativa)}});
        // Types 12 and 15 have descriptions "ALUGUEL" and "TARIFA", which an empty history takes.
        // Code 99 is left out on purpose, so the tests can use a type with no row in TP_DOCUM.
        for (auto [cod, des] : {std::pair{11, "LUZ"}, std::pair{12, "ALUGUEL"}, std::pair{15, "TARIFA"}})
            db.conn().execute(S("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO) values (:c, :d)"),
                              {{"c", cod}, {"d", S(des)}});
    }

    // Writes a standard entry straight into LANC_PADRAO, without going through the window's
    // checks. This is how tests plant rows the window would not make: a sequence ahead of the
    // generator (50) or a day outside 1..31 (40). VALOR is passed as text and converted by the
    // database.
    void lanc(int seq, int conta, int banco, int agencia, int dia, int tipo, const char* hist, const char* dc,
              const char* valor) {
        db.conn().execute(S("insert into LANC_PADRAO (SEQUENCIA, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, DIA, "
                            "COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR) values (:s, :c, :b, :a, :d, :t, :h, :dc, :v)"),
                          {{"s", seq}, {"c", conta}, {"b", banco}, {"a", agencia}, {"d", dia}, {"t", tipo},
                           {"h", S(hist)}, {"dc", S(dc)}, {"v", S(valor)}});
    }
    // Counts committed rows in the database itself, not the dataset's cached list. The table name
    // is concatenated into the SQL, so only literal table names are passed.
    int conta(const char* tabela) {
        return db.conn().scalar(S("select count(*) from ") + QLatin1String(tabela)).toInt();
    }
    // types a text into a cell of the grid, as the user does
    static bool digita(widgets::JanelaCadastro& w, const char* coluna, const QString& texto) {
        // Edits through the grid model's setData, not the field, so the same lookup, range check
        // and message path as a user's edit runs. The cell edited is on the dataset's current
        // record (recNo).
        auto* m = w.DBGrid1->gridModel();
        const int col = m->columnOf(QLatin1String(coluna));
        // A misspelled column name is reported with its name here instead of passing silently.
        EXPECT_GE(col, 0) << coluna;
        // The bool that setData returns is what tests assert as typing accepted (true) or refused
        // (false). On a refusal the field keeps its previous value.
        const bool ok = m->setData(m->index(w.DBGrid1->dataset()->recNo(), col), texto);
        // Lets queued handlers, such as a lookup filling HISTORICO or a message box, run before
        // the caller inspects the row.
        QCoreApplication::processEvents();
        return ok;
    }
};

// txt reads a field as text. val reads the raw QVariant, so tests can tell a null (isNull) from a
// zero.
QString txt(const data::Dataset& q, const char* f) { return q[QLatin1String(f)].asString(); }
QVariant val(const data::Dataset& q, const char* f) { return q[QLatin1String(f)].value(); }

} // namespace

// ------------------------------------------------------------------ standard entries

TEST_F(Cadastros, EmptyListInsertStartsFromTheResetTemplateAndTheGeneratorIsResynchronised) {
    // a number taken outside the window: the generator is brought up to it on opening
    lanc(50, 3, 5, 50, 5, 12, "ALUGUEL", "D", "10");
    // Sequence 50 was planted by hand, so generator GEN_LANC_PADRAO lags behind it until the
    // window opens.
    TFCadLancPadrao f(db.conn());
    f.FormShow();
    // gen_id(..., 0) reads the generator without advancing it. Reading 50 shows that opening
    // raised it to the highest stored SEQUENCIA, so the next number the database hands out cannot
    // collide with the planted row.
    EXPECT_EQ(db.conn().scalar(S("select gen_id(GEN_LANC_PADRAO, 0) from rdb$database")).toInt(), 50);
    // The list opens in the "Ct.Red/Seq" order.
    EXPECT_EQ(f.GOrd->currentText(), S("Ct.Red/Seq"));
    // Emptying the table behind the window and calling Mostra reloads the list. This gives the
    // empty-list case with the window already open.
    db.conn().execute(S("delete from LANC_PADRAO"));
    f.Mostra();

    data::Dataset& q = *f.FDQuery;
    ASSERT_TRUE(q.isEmpty());
    // Pressing Insert with no current row to copy starts the row from the reset template: day 10,
    // side D, value zero, account and type 0, empty history.
    f.DBNavigator1->click(widgets::DBNavigator::Insert);
    ASSERT_EQ(q.state(), data::DsState::Insert);
    // SEQUENCIA stays 0 while inserting. The database gives the real number at post, as the next
    // test shows.
    EXPECT_EQ(val(q, "SEQUENCIA").toInt(), 0);
    EXPECT_EQ(val(q, "DIA").toInt(), 10);
    EXPECT_EQ(txt(q, "TIPO_DC"), S("D"));
    // DebCred is the display column for TIPO_DC, so a stored "D" shows as "Débito".
    EXPECT_EQ(q[S("DebCred")].displayText(), S("Débito"));
    EXPECT_TRUE(q[S("VALOR")].asMoney().isZero());
    // The template value is a real zero, not null, so the money field reads 0 rather than empty.
    EXPECT_FALSE(q[S("VALOR")].isNull());
    EXPECT_EQ(val(q, "COD_CTREDUZ").toInt(), 0);
    EXPECT_TRUE(q[S("Conta")].displayText().isEmpty());
    EXPECT_EQ(val(q, "COD_TPDOCUM").toInt(), 0);
    EXPECT_TRUE(q[S("TDocum")].displayText().isEmpty());
    EXPECT_TRUE(txt(q, "HISTORICO").isEmpty());
    // the columns as the user sees them
    auto* m = f.DBGrid1->gridModel();
    // The grid shows the lookup names Conta, TDocum and DebCred in place of the codes. With
    // exactly seven headers expected, bank and branch are not grid columns.
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c) titulos << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, QStringList({S("Sequ"), S("Conta"), S("Dia"), S("TDocum"), S("Histórico"), S("DebCred"),
                                    S("Valor")}));
}

// Insert on a current row copies account, bank, branch, day, type, history and side. It resets
// SEQUENCIA to 0 and VALOR to zero, so the user types only the new value.
TEST_F(Cadastros, InsertCopiesTheCurrentRowWithTheValueCleared) {
    lanc(1, 3, 5, 50, 5, 12, "ALUGUEL", "C", "800");
    TFCadLancPadrao f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    ASSERT_EQ(q.recordCount(), 1);
    // Called on the dataset directly, not through the navigator. The copy still happens, so the
    // copy rule runs on the dataset's own insert.
    q.insert();
    EXPECT_EQ(val(q, "SEQUENCIA").toInt(), 0);
    EXPECT_EQ(val(q, "COD_CTREDUZ").toInt(), 3);
    EXPECT_EQ(q[S("Conta")].displayText(), S("ITAU CENTRO"));
    EXPECT_EQ(val(q, "COD_BANCO").toInt(), 5);
    EXPECT_EQ(val(q, "COD_AGENCIA").toInt(), 50);
    EXPECT_EQ(val(q, "DIA").toInt(), 5);
    EXPECT_EQ(val(q, "COD_TPDOCUM").toInt(), 12);
    EXPECT_EQ(txt(q, "HISTORICO"), S("ALUGUEL"));
    EXPECT_EQ(txt(q, "TIPO_DC"), S("C"));
    EXPECT_TRUE(q[S("VALOR")].asMoney().isZero());
    // a value typed, the copy is saved as a row of its own with the number the database gave it
    ASSERT_TRUE(digita(f, "VALOR", S("1.234,50")));
    q.post();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    EXPECT_EQ(conta("LANC_PADRAO"), 2);
    // The copy gets its own number from the database, larger than the copied row's 1, so the two
    // rows do not clash.
    EXPECT_GT(val(q, "SEQUENCIA").toInt(), 1);
    EXPECT_EQ(q[S("VALOR")].asMoney(), data::Money::fromCents(123450));
    EXPECT_TRUE(rec.entries.empty());
}

// Each case starts from a valid row, breaks one field and posts. It expects the row still in
// Insert, no message and no new row. It then repairs the row and expects it saved, which shows the
// refusal came from that one value.
TEST_F(Cadastros, PostsMissingARequiredPartAreRefusedSilently) {
    struct Caso {
        const char* nome;
        const char* campo;
        QVariant valor;
    };
    // Rules exercised: VALOR must be present and above zero, account and type must be present and
    // above zero, DIA must be present, and TIPO_DC must be one of A, D or C.
    const Caso casos[] = {
        {"value zero", "VALOR", S("0")},
        {"value negative", "VALOR", S("-5")},
        {"value missing", "VALOR", QVariant()},
        {"account missing", "COD_CTREDUZ", QVariant()},
        {"account zero", "COD_CTREDUZ", 0},
        {"account negative", "COD_CTREDUZ", -3},
        {"type missing", "COD_TPDOCUM", QVariant()},
        {"type zero", "COD_TPDOCUM", 0},
        {"day missing", "DIA", QVariant()},
        {"side outside A/D/C", "TIPO_DC", S("X")},
        {"side missing", "TIPO_DC", QVariant()},
    };
    TFCadLancPadrao f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    // Sets every required field to an accepted value. VALOR goes through setText so it takes the
    // same text-to-money conversion as typing.
    auto valida = [&] {
        q[S("COD_CTREDUZ")].setValue(3);
        q[S("COD_TPDOCUM")].setValue(12);
        q[S("VALOR")].setText(S("100"));
        q[S("DIA")].setValue(5);
        q[S("HISTORICO")].setValue(S("ALUGUEL"));
        q[S("TIPO_DC")].setValue(S("D"));
    };
    // Rows saved so far. Each repaired case adds one, so after the n-th case the table must hold n
    // rows.
    int gravadas = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        q.append();
        valida();
        // Text values for VALOR ("0", "-5") are parsed as money by setText. Every other case,
        // including a null QVariant, is set as a raw value.
        if (c.valor.metaType().id() == QMetaType::QString && QLatin1String(c.campo) == QLatin1String("VALOR"))
            q[QLatin1String(c.campo)].setText(c.valor.toString());
        else
            q[QLatin1String(c.campo)].setValue(c.valor);
        f.DBNavigator1->click(widgets::DBNavigator::Post);
        // The refused row stays in Insert for correction, with nothing shown to the user.
        EXPECT_EQ(q.state(), data::DsState::Insert);
        EXPECT_TRUE(rec.entries.empty());
        EXPECT_EQ(conta("LANC_PADRAO"), gravadas);
        // the same row made whole is saved: the refusal was for that one value
        valida();
        f.DBNavigator1->click(widgets::DBNavigator::Post);
        EXPECT_EQ(q.state(), data::DsState::Browse);
        EXPECT_EQ(conta("LANC_PADRAO"), ++gravadas);
    }
    // Clears the table and reloads, so the history check below reads the only row.
    db.conn().execute(S("delete from LANC_PADRAO"));
    f.Mostra();
    // an empty history takes the type's description; with a type that has none it stays empty
    q.append();
    valida();
    // Type 99 has no row in TP_DOCUM, so an empty history cannot be filled from it and the post is
    // refused silently.
    q[S("COD_TPDOCUM")].setValue(99);
    q[S("HISTORICO")].setValue(QString());
    f.DBNavigator1->click(widgets::DBNavigator::Post);
    EXPECT_EQ(q.state(), data::DsState::Insert);
    EXPECT_TRUE(rec.entries.empty());
    // Changing to type 12 fills the history at once. Clearing it again tests the fill that happens
    // at post.
    q[S("COD_TPDOCUM")].setValue(12);
    q[S("HISTORICO")].setValue(QString());  // the change of type filled it; empty again
    f.DBNavigator1->click(widgets::DBNavigator::Post);
    EXPECT_EQ(q.state(), data::DsState::Browse);
    // The post filled the empty history with type 12's description.
    EXPECT_EQ(db.conn().scalar(S("select HISTORICO from LANC_PADRAO")).toString(), S("ALUGUEL"));
}

// The template is the last row the user tried to post in this window. A refused post still updates
// it. A window opened later starts from the reset values again.
TEST_F(Cadastros, TheTemplateFollowsEveryPostAttemptAndStartsAnewAtEachOpening) {
    {
        TFCadLancPadrao f(db.conn());
        f.FormShow();
        data::Dataset& q = *f.FDQuery;
        q.append();
        q[S("COD_CTREDUZ")].setValue(7);
        q[S("DIA")].setValue(20);
        q[S("COD_TPDOCUM")].setValue(15);
        q[S("TIPO_DC")].setValue(S("C"));
        q[S("HISTORICO")].setValue(S("TARIFA DOC"));
        q.post();  // value 0: refused, but the template took the row
        ASSERT_EQ(q.state(), data::DsState::Insert);
        // Cancelling drops the refused row and leaves the table empty. The append below therefore
        // has no row to copy, and what it shows comes from the template.
        q.cancel();
        ASSERT_TRUE(q.isEmpty());
        q.append();
        EXPECT_EQ(val(q, "COD_CTREDUZ").toInt(), 7);
        EXPECT_EQ(val(q, "DIA").toInt(), 20);
        EXPECT_EQ(val(q, "COD_TPDOCUM").toInt(), 15);
        EXPECT_EQ(txt(q, "TIPO_DC"), S("C"));
        EXPECT_EQ(txt(q, "HISTORICO"), S("TARIFA DOC"));
        // The value is never carried into a new row. It always starts at zero.
        EXPECT_TRUE(q[S("VALOR")].asMoney().isZero());
        q.cancel();
    }
    // A window created after the first one was destroyed shows account 0, day 10 and side D, so
    // the template was not kept between windows.
    TFCadLancPadrao g(db.conn());
    g.FormShow();
    g.FDQuery->append();
    EXPECT_EQ(val(*g.FDQuery, "COD_CTREDUZ").toInt(), 0);
    EXPECT_EQ(val(*g.FDQuery, "DIA").toInt(), 10);
    EXPECT_EQ(txt(*g.FDQuery, "TIPO_DC"), S("D"));
    g.FDQuery->cancel();
    // a day outside 1..31 stored by other means is not carried into the new row
    lanc(1, 3, 5, 50, 40, 12, "ALUGUEL", "D", "10");
    // Mostra makes the planted row current. Insert copies its account 3 but leaves DIA null,
    // because 40 is outside 1..31. No message is shown for the dropped day.
    g.Mostra();
    g.DBNavigator1->click(widgets::DBNavigator::Insert);
    EXPECT_EQ(g.FDQuery->state(), data::DsState::Insert);
    EXPECT_EQ(val(*g.FDQuery, "COD_CTREDUZ").toInt(), 3);
    EXPECT_TRUE(val(*g.FDQuery, "DIA").isNull());
    EXPECT_TRUE(rec.entries.empty());
}

// Typing a type name in the TDocum column sets COD_TPDOCUM to that type's code ("TARIFA" gives
// 15). It copies the description into HISTORICO only when the history is empty. A typed history is
// kept as it stands.
TEST_F(Cadastros, ChoosingADocumentTypeFillsOnlyAnEmptyHistory) {
    struct Caso { const char* historico; const char* esperado; };
    TFCadLancPadrao f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    for (const Caso& c : {Caso{"", "TARIFA"}, Caso{"TARIFA DE MARÇO", "TARIFA DE MARÇO"}}) {
        SCOPED_TRACE(c.historico);
        q.append();
        q[S("HISTORICO")].setValue(S(c.historico));
        // The grid resolves the typed name through the lookup, so the test never sets COD_TPDOCUM
        // itself.
        ASSERT_TRUE(digita(f, "TDocum", S("TARIFA")));
        EXPECT_EQ(val(q, "COD_TPDOCUM").toInt(), 15);
        EXPECT_EQ(txt(q, "HISTORICO"), S(c.esperado));
        q.cancel();
    }
}

TEST_F(Cadastros, BankAndBranchComeFromTheAccountAtPostInactiveAccountsShowNoName) {
    lanc(1, 9, 4, 40, 5, 12, "ALUGUEL", "D", "300");
    TFCadLancPadrao f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    // the inactive account keeps its code; its name is not in the list of active accounts
    EXPECT_EQ(val(q, "COD_CTREDUZ").toInt(), 9);
    EXPECT_TRUE(q[S("Conta")].displayText().isEmpty());
    // The pick list offered in the Conta column holds only active accounts. An inactive account
    // can be kept on an old row but not chosen again.
    EXPECT_FALSE(f.FDQuery->field(S("Conta")).pickList().contains(S("VELHA FECHADA")));

    // a copy of it moved to account 7 by choosing the name: bank and branch follow the account
    q.insert();
    // Choosing an account by name sets its code (7) through the lookup.
    ASSERT_TRUE(digita(f, "Conta", S("CAIXA SE")));
    EXPECT_EQ(val(q, "COD_CTREDUZ").toInt(), 7);
    EXPECT_EQ(val(q, "COD_BANCO").toInt(), 4);  // still the copied row's until it is saved
    ASSERT_TRUE(digita(f, "VALOR", S("55")));
    // At post, bank and branch are read from the chosen account's AGENCIAS row. This overrides the
    // 4/40 copied from the inactive account's row.
    q.post();
    ASSERT_EQ(q.state(), data::DsState::Browse);
    const int seq = val(q, "SEQUENCIA").toInt();
    // Reads the stored row by the sequence the post returned. "2/20" is account 7's bank and
    // branch from SetUp.
    EXPECT_EQ(db.conn().scalar(S("select COD_BANCO || '/' || COD_AGENCIA from LANC_PADRAO where SEQUENCIA = :s"),
                               {{"s", seq}}).toString(), S("2/20"));
    // The dataset row is refreshed as well, so the grid shows the bank that was stored.
    EXPECT_EQ(val(q, "COD_BANCO").toInt(), 2);
}

TEST_F(Cadastros, AnAccountCodeWithoutAnAccountIsRefusedWithAMessage) {
    TFCadLancPadrao f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    // Append starts from the template (day 10, side D), and the empty history is filled from type
    // 12 at post. So only account, type and value need setting here.
    q.append();
    q[S("COD_CTREDUZ")].setValue(55);
    q[S("COD_TPDOCUM")].setValue(12);
    q[S("VALOR")].setText(S("10"));
    f.DBNavigator1->click(widgets::DBNavigator::Post);
    // Unlike the silent refusals, an account code with no AGENCIAS row is reported as an error.
    // Nothing is written and the row stays in Insert.
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, S("error"));
    EXPECT_EQ(rec.entries[0].text, S("A conta 55 não está cadastrada. Escolha outra conta."));
    EXPECT_EQ(q.state(), data::DsState::Insert);
    EXPECT_EQ(conta("LANC_PADRAO"), 0);
    // The navigator turns the refusal into a message. Calling post directly raises data::DbError
    // instead, so code that posts on its own must catch it.
    EXPECT_THROW(q.post(), data::DbError);
    q[S("COD_CTREDUZ")].setValue(3);
    q.post();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    // Once the account is corrected, the same row saves, and bank 5 comes from account 3.
    EXPECT_EQ(db.conn().scalar(S("select COD_BANCO from LANC_PADRAO")).toInt(), 5);
}

// The day column is checked as it is typed. Outside 1..31, setData returns false, one message is
// shown and the planted day 5 stays. 31 and 1 are accepted.
TEST_F(Cadastros, TheDayColumnTakesOnly1To31) {
    lanc(1, 3, 5, 50, 5, 12, "ALUGUEL", "D", "300");
    TFCadLancPadrao f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    struct Caso { const char* digitado; bool aceito; int dia; };
    for (const Caso& c : {Caso{"40", false, 5}, Caso{"0", false, 5}, Caso{"-1", false, 5}, Caso{"31", true, 31},
                          Caso{"1", true, 1}}) {
        SCOPED_TRACE(c.digitado);
        // Cleared for each case so the message count below covers that case alone.
        rec.clear();
        EXPECT_EQ(digita(f, "DIA", S(c.digitado)), c.aceito);
        EXPECT_EQ(val(q, "DIA").toInt(), c.dia);
        EXPECT_EQ(rec.entries.size(), c.aceito ? 0u : 1u);
        // Undoes an accepted edit so the next case starts again from day 5.
        q.cancel();
    }
    rec.clear();
    digita(f, "DIA", S("40"));
    ASSERT_EQ(rec.entries.size(), 1u);
    // The message names the typed value and the allowed range.
    EXPECT_EQ(rec.entries[0].text, S("40 não é um valor válido para o campo 'Dia'. Os valores permitidos vão de 1 a 31."));
}

// The four rows differ in account, day and type, so the orders put them in different sequences.
// Index 2 gives the same list as the opening, so it is the "Ct.Red/Seq" order. The loop ends on it
// to check the list comes back.
TEST_F(Cadastros, TheFourOrdersAndARowInEditWhenTheOrderChanges) {
    lanc(1, 7, 2, 20, 5, 15, "A", "D", "1");
    lanc(2, 3, 5, 50, 5, 12, "B", "D", "1");
    lanc(3, 3, 5, 50, 1, 15, "C", "D", "1");
    lanc(4, 3, 5, 50, 5, 11, "D", "D", "1");
    TFCadLancPadrao f(db.conn());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    auto ordem = [&] {
        QList<int> r;
        // valueAt(i) reads row i without moving the cursor, so reading the order leaves the
        // current row alone.
        for (int i = 0; i < q.recordCount(); ++i) r << q[S("SEQUENCIA")].valueAt(i).toInt();
        return r;
    };
    EXPECT_EQ(ordem(), QList<int>({3, 2, 4, 1}));  // "Ct.Red/Seq" at start
    struct Caso { int indice; QList<int> seqs; };
    for (const Caso& c : {Caso{0, {1, 2, 3, 4}}, Caso{1, {3, 4, 2, 1}}, Caso{3, {1, 3, 2, 4}}, Caso{2, {3, 2, 4, 1}}}) {
        f.GOrd->setCurrentIndex(c.indice);
        EXPECT_EQ(ordem(), c.seqs) << f.GOrd->currentText().toStdString();
    }

    // a row still being typed is saved before the new order is read ...
    q.insert();
    // The insert copied a complete current row, so typing a value is all that makes it saveable.
    ASSERT_TRUE(digita(f, "VALOR", S("9")));
    // Changing the order posts the pending row first. Both the table and the list then hold 5
    // rows, and sequence order puts 1 first.
    f.GOrd->setCurrentIndex(0);
    EXPECT_EQ(q.state(), data::DsState::Browse);
    EXPECT_EQ(conta("LANC_PADRAO"), 5);
    EXPECT_EQ(q.recordCount(), 5);
    EXPECT_EQ(ordem().first(), 1);
    // ... and one that cannot be saved yet keeps the list and the order as they were
    q.insert();
    // This copy still has value zero, so the post is refused silently. The order change is then
    // undone: the combo goes back to index 0, the row stays in Insert and the list keeps its 6
    // rows, the unsaved one included.
    f.GOrd->setCurrentIndex(1);
    EXPECT_EQ(q.state(), data::DsState::Insert);
    EXPECT_EQ(f.GOrd->currentIndex(), 0);
    EXPECT_EQ(q.recordCount(), 6);
    EXPECT_TRUE(rec.entries.empty());
    // ... also when saving it fails with a message
    q[S("COD_CTREDUZ")].setValue(55);
    q[S("VALOR")].setText(S("9"));
    f.GOrd->setCurrentIndex(3);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, S("A conta 55 não está cadastrada. Escolha outra conta."));
    EXPECT_EQ(f.GOrd->currentIndex(), 0);
    EXPECT_EQ(q.state(), data::DsState::Insert);
    EXPECT_EQ(q.recordCount(), 6);
}

// ------------------------------------------------------------------ movement summary

TEST_F(Cadastros, SummaryRowDefaultsAndTheAccountsBankAndBranchAtPost) {
    // The summary window opens its dataset in the constructor, so no FormShow is needed before
    // inserting.
    TFCadResumo f(db.conn());
    // hoje is a replaceable clock that defaults to today's date. Tests pin it so the default
    // ANO_MES is fixed.
    EXPECT_EQ(f.hoje(), QDate::currentDate());
    // anoMes writes the year in four digits and the month in two, separated by a slash.
    EXPECT_EQ(TFCadResumo::anoMes(QDate(2024, 5, 31)), S("2024/05"));
    f.hoje = [] { return QDate(2025, 1, 15); };
    data::Dataset& q = *f.FDQuery;
    ASSERT_TRUE(q.isActive());
    f.DBNavigator1->click(widgets::DBNavigator::Insert);
    ASSERT_EQ(q.state(), data::DsState::Insert);
    // New rows take the month of hoje and TEMPORARIO 'S', the mark the last test below uses for
    // rows typed by hand.
    EXPECT_EQ(txt(q, "ANO_MES"), S("2025/01"));
    EXPECT_EQ(txt(q, "TEMPORARIO"), S("S"));
    EXPECT_TRUE(q[S("VALOR")].asMoney().isZero());
    // The numeric keys start as zero, not null.
    for (const char* c : {"SEQUENCIA", "COD_CTREDUZ", "COD_BANCO", "COD_AGENCIA", "COD_TPDOCUM"})
        EXPECT_TRUE(!val(q, c).isNull() && val(q, c).toInt() == 0) << c;

    // no account chosen: said so, nothing written
    f.DBNavigator1->click(widgets::DBNavigator::Post);
    // Unlike the standard entries, the summary reports a missing account with a message instead of
    // refusing silently.
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, S("Escolha a conta antes de gravar."));
    EXPECT_EQ(q.state(), data::DsState::Insert);
    EXPECT_EQ(conta("RESUMO"), 0);

    // Nome_BanAge is the account lookup column. Choosing a name sets COD_CTREDUZ (7 here).
    ASSERT_TRUE(digita(f, "Nome_BanAge", S("CAIXA SE")));
    ASSERT_TRUE(digita(f, "TDocum", S("TARIFA")));
    // A negative value is accepted in the summary. The standard entries refuse it.
    ASSERT_TRUE(digita(f, "VALOR", S("-12,30")));
    f.DBNavigator1->click(widgets::DBNavigator::Post);
    ASSERT_EQ(q.state(), data::DsState::Browse);
    // One concatenated query checks every stored column at once. VALOR is written back with a dot
    // as the decimal separator.
    EXPECT_EQ(db.conn().scalar(S("select COD_CTREDUZ || ' ' || COD_BANCO || '/' || COD_AGENCIA || ' ' || ANO_MES || "
                                 "' ' || COD_TPDOCUM || ' ' || TEMPORARIO || ' ' || VALOR from RESUMO")).toString(),
              S("7 2/20 2025/01 15 S -12.30"));
    EXPECT_GT(val(q, "SEQUENCIA").toInt(), 0);

    // the account changed: bank and branch follow it; an account that does not exist is refused
    ASSERT_TRUE(digita(f, "Nome_BanAge", S("ITAU CENTRO")));
    // Posting the edit re-reads bank and branch from account 3.
    q.post();
    EXPECT_EQ(db.conn().scalar(S("select COD_BANCO || '/' || COD_AGENCIA from RESUMO")).toString(), S("5/50"));
    rec.clear();
    // Account 55 has no AGENCIAS row. The message is shown, the row stays in Edit, and the stored
    // row still holds account 3 from the previous post.
    q.edit();
    q[S("COD_CTREDUZ")].setValue(55);
    f.DBNavigator1->click(widgets::DBNavigator::Post);
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, S("A conta 55 não está cadastrada. Escolha outra conta."));
    EXPECT_EQ(q.state(), data::DsState::Edit);
    EXPECT_EQ(db.conn().scalar(S("select COD_CTREDUZ from RESUMO")).toInt(), 3);
}

// ANO_MES takes only a four-digit year, a slash and a two-digit month from 01 to 12. A refused
// text, the empty one included, keeps the previous value and shows one message.
TEST_F(Cadastros, SummaryMonthMustBeYearSlashMonth) {
    TFCadResumo f(db.conn());
    f.hoje = [] { return QDate(2025, 1, 15); };
    // The dataset is already open from the constructor, so append works without FormShow.
    f.FDQuery->append();
    struct Caso { const char* digitado; bool aceito; };
    for (const Caso& c : {Caso{"2025/13", false}, Caso{"2025/1", false}, Caso{"01/2025", false}, Caso{"", false},
                          Caso{"2024/12", true}}) {
        SCOPED_TRACE(c.digitado);
        rec.clear();
        EXPECT_EQ(digita(f, "ANO_MES", S(c.digitado)), c.aceito);
        // The accepted case comes last, so each earlier refusal is compared against the default
        // "2025/01".
        EXPECT_EQ(txt(*f.FDQuery, "ANO_MES"), c.aceito ? S(c.digitado) : S("2025/01"));
        EXPECT_EQ(rec.entries.size(), c.aceito ? 0u : 1u);
    }
    rec.clear();
    digita(f, "ANO_MES", S("2025/13"));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text,
              S("'2025/13' não é um mês válido. Use ano/mês com quatro e dois dígitos, como 2025/01."));
}

TEST_F(Cadastros, CalculatedSummaryRowsAreNotChangedByHandAndHandRowsSurviveTheCalculation) {
    // Row 1 is marked TEMPORARIO 'N', a row the calculation owns.
    db.conn().execute(S("insert into RESUMO (SEQUENCIA, COD_TPDOCUM, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, ANO_MES, "
                        "VALOR, TEMPORARIO) values (1, 12, 3, 5, 50, '2025/01', 100, 'N')"));
    // Row 2 is marked 'S', a row typed by hand, both in the same month and account.
    db.conn().execute(S("insert into RESUMO (SEQUENCIA, COD_TPDOCUM, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, ANO_MES, "
                        "VALOR, TEMPORARIO) values (2, 12, 3, 5, 50, '2025/01', 7, 'S')"));
    TFCadResumo f(db.conn());
    data::Dataset& q = *f.FDQuery;
    ASSERT_EQ(q.recordCount(), 2);
    // The window opens on row 1, the calculated one.
    ASSERT_EQ(val(q, "SEQUENCIA").toInt(), 1);
    // Editing a calculated row is refused with an error that tells the user to add a new row. The
    // dataset stays in Browse.
    EXPECT_FALSE(digita(f, "VALOR", S("150")));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, S("error"));
    EXPECT_TRUE(rec.entries[0].text.contains(S("inclua uma linha nova"))) << rec.entries[0].text.toStdString();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    auto* m = f.DBGrid1->gridModel();
    // Calculated rows show VALOR in dark gray. Hand rows set no foreground color, so the grid's
    // default applies.
    EXPECT_EQ(m->data(m->index(0, m->columnOf(S("VALOR"))), Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGray));
    EXPECT_FALSE(m->data(m->index(1, m->columnOf(S("VALOR"))), Qt::ForegroundRole).isValid());

    // the row typed by hand is changed, and the calculation of its month leaves it alone
    q.next();
    // The cursor is now on the hand row, and its value can be changed without messages.
    rec.clear();
    ASSERT_TRUE(digita(f, "VALOR", S("8")));
    q.post();
    EXPECT_TRUE(rec.entries.empty());
    // Runs the calculation for January 2025. It rebuilds the rows it owns for that period and
    // leaves rows marked 'S' in place.
    db.conn().execute(S("execute procedure P_RESUMOATUAL(:a, :b)"), {{"a", QDate(2025, 1, 1)}, {"b", QDate(2025, 1, 31)}});
    // The hand row keeps the value typed before the calculation ran.
    EXPECT_EQ(db.conn().scalar(S("select cast(VALOR as varchar(20)) from RESUMO where TEMPORARIO = 'S'")).toString(), S("8.00"));
    EXPECT_EQ(conta("RESUMO"), 1);  // no statement entries: the calculated row is gone
}
