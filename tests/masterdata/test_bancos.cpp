// Banks and accounts: reduced codes, the numbering of accounts without one, bank names
// copied into the accounts, the guards that keep statement entries attached, colours.
#include "masterdata/UCadAgencias.h"
#include "masterdata/UCadBancos.h"
#include "platform/data/Dataset.h"
#include "platform/data/Money.h"
#include "platform/data/Query.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Message expected whenever the accounts window refuses to delete an account or to move it to
// another bank or branch because statement rows still point at it.
const QString kMov = QStringLiteral("Existe movimentação neste Banco/Agência/Conta.");
// Message expected when the banks window refuses to re-code or delete a bank that still has
// accounts in AGENCIAS.
const QString kTemAgencias = QStringLiteral("Existe Agências com este Banco.");

// Each test gets a fresh TestDb and a MessageRecorder, so checks that rec.entries is empty assert
// that no message box was raised by anything the test did.
class Bancos : public ::testing::Test {
protected:
    testsupport::TestDb db;
    widgets::MessageRecorder rec;

    data::Connection& c() { return db.conn(); }
    // Writes BANCOS directly, without going through any window, so the windows under test see the
    // rows as already stored.
    void banco(int cod, const QString& nome) {
        c().execute(QStringLiteral("insert into BANCOS (COD_BANCO, NOME) values (:c, :n)"), {{"c", cod}, {"n", nome}});
    }
    // an account as another program (or an old version) left it: no names filled
    void conta(int banco, int agencia, const QVariant& reduz, const QString& nome, const QString& ativa = "S",
               const QVariant& nomeBanAge = QVariant()) {
        // The reduced code is a QVariant so a test can store a null code as well as 0; both count
        // as an account still to be numbered. NOME_BANCO is never written here, and NOME_BANAGE
        // stays null unless given.
        c().execute(QStringLiteral("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME, CC_ATIVA, NOME_BANAGE) "
                                   "values (:b, :a, :r, :n, :s, :ba)"),
                    {{"b", banco}, {"a", agencia}, {"r", reduz}, {"n", nome}, {"s", ativa}, {"ba", nomeBanAge}});
    }
    // Adds `linhas` statement rows for one account, with documents numbered 1 to linhas; zero adds
    // nothing. Their history is 'Saldo', not 'SALDO INICIAL', so they count as real movement that
    // keeps the account.
    void extrato(int banco, int agencia, int linhas) {
        for (int i = 0; i < linhas; ++i)
            c().execute(QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_BANCO, COD_AGENCIA, HISTORICO, BAIXADO) "
                                       "values (0, :d, :doc, :b, :a, 'Saldo', 'N')"),
                        {{"d", QDate(2024, 1, 2)}, {"doc", i + 1}, {"b", banco}, {"a", agencia}});
    }
    // The column name is formatted into the SQL text rather than bound, so callers pass only fixed
    // column names; the key is bound. A missing account yields a null QVariant.
    QVariant agencia(int banco, int agencia, const QString& coluna) {
        return c().scalar(QStringLiteral("select %1 from AGENCIAS where COD_BANCO=:b and COD_AGENCIA=:a").arg(coluna),
                          {{"b", banco}, {"a", agencia}});
    }
    int contas() { return c().scalar(QStringLiteral("select count(*) from AGENCIAS")).toInt(); }
    // Reads the foreground role the grid model reports for one cell; an invalid QColor means the
    // window set no colour and the grid default applies.
    static QColor cor(TFCadAgencias& f, int row, int col) {
        auto* m = f.DBGrid1->gridModel();
        return m->data(m->index(row, col), Qt::ForegroundRole).value<QColor>();
    }
    // Collects COD_CTREDUZ in dataset order, so comparisons check the listed order and not just
    // which accounts are present.
    static QList<int> reduzidos(data::Dataset& q) {
        QList<int> r;
        for (int i = 0; i < q.recordCount(); ++i) r << q[QStringLiteral("COD_CTREDUZ")].valueAt(i).toInt();
        return r;
    }
};

} // namespace

// The next reduced code is the highest in all of AGENCIAS plus one, including accounts the list
// hides. Traced cases: empty table gives 1; codes 1, 2, 7 give 8; a single code 0 gives 1; listed
// 1, 2 plus an unlisted bank-0 account with 9 give 10.
TEST_F(Bancos, NewAccountTakesOneAboveTheHighestCodeOfTheWholeTable) {
    banco(1, QStringLiteral("CAIXA"));
    struct Caso {
        QList<int> listados, fora;  // reduced codes of listed accounts and of accounts of bank 0
        int proximo;
    };
    for (const Caso& k : {Caso{{}, {}, 1}, Caso{{1, 2, 7}, {}, 8}, Caso{{0}, {}, 1}, Caso{{1, 2}, {9}, 10}}) {
        // Each case starts from an empty AGENCIAS so the previous case's rows do not raise the
        // maximum.
        c().execute(QStringLiteral("delete from AGENCIAS"));
        int ag = 100;
        // The branch counter gives every inserted account its own branch, so no two rows share a
        // key.
        for (int r : k.listados) conta(1, ag++, r, QStringLiteral("Conta"), "S", QStringLiteral("x"));
        for (int r : k.fora) conta(0, ag++, r, QStringLiteral("Fora"));
        TFCadAgencias f(c());
        f.BBuscaClick();  // without the numbering walk
        data::Dataset& q = *f.FDQuery;
        q.append();
        // Tags any failure with the expected code, which identifies the case.
        SCOPED_TRACE(k.proximo);
        EXPECT_EQ(q[QStringLiteral("COD_CTREDUZ")].asInt(), k.proximo);
        // defaults of a new row, bank 1 and its name included
        EXPECT_EQ(q[QStringLiteral("COD_BANCO")].asInt(), 1);
        // Both the stored bank name and the Banco_Nome lookup shown in the grid carry bank 1's
        // name on a new row.
        EXPECT_EQ(q[QStringLiteral("NOME_BANCO")].asString(), QStringLiteral("CAIXA"));
        EXPECT_EQ(q[QStringLiteral("Banco_Nome")].asString(), QStringLiteral("CAIXA"));
        EXPECT_EQ(q[QStringLiteral("COD_AGENCIA")].asInt(), 0);
        EXPECT_EQ(q[QStringLiteral("CC_ATIVA")].asString(), QStringLiteral("S"));
        EXPECT_EQ(q[QStringLiteral("SALDO_INICIAL")].asMoney(), data::Money());
        // The appended row is discarded so nothing is posted before the next case clears the
        // table.
        q.cancel();
    }
    // without a bank 1 the new row starts with its reduced code only
    c().execute(QStringLiteral("delete from BANCOS"));
    // AGENCIAS still holds the last case's codes 1, 2 and 9, so the next code here is 10 even
    // though no bank exists.
    TFCadAgencias f(c());
    f.BBuscaClick();
    f.FDQuery->append();
    EXPECT_EQ((*f.FDQuery)[QStringLiteral("COD_CTREDUZ")].asInt(), 10);
    // With no bank 1 registered, none of the bank, branch or active defaults are set; they stay
    // null.
    for (const char* campo : {"COD_BANCO", "NOME_BANCO", "COD_AGENCIA", "CC_ATIVA"})
        EXPECT_TRUE((*f.FDQuery)[QString::fromLatin1(campo)].isNull()) << campo;
    EXPECT_TRUE(rec.entries.empty());
}

// Two accounts without a code, listed in the order bank, display name. The first has no display
// name yet, so numbering it moves it after the second in the list: both must still be numbered.
TEST_F(Bancos, OpeningNumbersAccountsWithoutCodeInGridOrderAndFillsTheirNames) {
    banco(1, QStringLiteral("ALFA"));
    banco(2, QStringLiteral("BETA"));
    conta(2, 1, 5, QStringLiteral("Numerada"), "S", QStringLiteral("BETA-Numerada"));
    // Code 0, a name with surrounding spaces and no display name: numbering must also build the
    // trimmed display name ALFA-Zeta.
    conta(1, 10, 0, QStringLiteral("  Zeta "));
    // A null code is treated like 0 and gets numbered as well.
    conta(1, 11, QVariant(), QStringLiteral("Beta"), "S", QStringLiteral("ALFA-Beta"));
    // Bank 99 has no BANCOS row, and its stored display name A is replaced on opening.
    conta(99, 1, 0, QStringLiteral("Orfa"), "N", QStringLiteral("A"));
    // Bank 0 accounts are left out of the list, so this one keeps code 0.
    conta(0, 7, 0, QStringLiteral("Fora da lista"));
    TFCadAgencias f(c());
    f.FormShow();
    struct Esperado {
        int banco, agencia, reduz;
        const char *nomeBanco, *nomeBanAge;
    };
    // Numbering starts at 6, one above the highest stored code 5. Zeta, with a null display name,
    // is met first and gets 6; Beta gets 7; the account of unregistered bank 99 gets 8 and the
    // bank name Banco ausente. The account that already had 5 keeps its code and display name.
    for (const Esperado& e : {Esperado{1, 10, 6, "ALFA", "ALFA-Zeta"}, Esperado{1, 11, 7, "ALFA", "ALFA-Beta"},
                              Esperado{99, 1, 8, "Banco ausente", "Banco ausente-Orfa"},
                              Esperado{2, 1, 5, nullptr, "BETA-Numerada"}}) {
        SCOPED_TRACE(e.reduz);
        EXPECT_EQ(agencia(e.banco, e.agencia, "COD_CTREDUZ").toInt(), e.reduz);
        // A null pointer in nomeBanco skips the bank-name check for that row.
        if (e.nomeBanco) {
            EXPECT_EQ(agencia(e.banco, e.agencia, "NOME_BANCO").toString(), QString::fromUtf8(e.nomeBanco));
        }
        EXPECT_EQ(agencia(e.banco, e.agencia, "NOME_BANAGE").toString(), QString::fromUtf8(e.nomeBanAge));
    }
    // accounts of bank 0 are not listed and so not numbered
    EXPECT_EQ(agencia(0, 7, "COD_CTREDUZ").toInt(), 0);
    data::Dataset& q = *f.FDQuery;
    // After numbering the list is in bank, display-name order: ALFA-Beta (7), ALFA-Zeta (6),
    // BETA-Numerada (5), then bank 99's account (8).
    EXPECT_EQ(reduzidos(q), (QList<int>{7, 6, 5, 8}));
    // Once numbering has finished, the dataset is back in Browse with controls enabled and the
    // cursor on the first row.
    EXPECT_EQ(q.state(), data::DsState::Browse);
    EXPECT_FALSE(q.controlsDisabled());
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(f.DBGrid1->gridModel()->rowCount(), 4);
    EXPECT_TRUE(rec.entries.empty());
}

TEST_F(Bancos, NewAccountPostedThroughTheWindowGetsTrimmedDisplayNameDefaultsAndColours) {
    banco(1, QStringLiteral("CAIXA"));
    banco(7, QStringLiteral("ALFA"));
    TFCadAgencias f(c());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    q.append();
    // Setting the bank by its name text is how the grid's pick list chooses bank 7.
    q[QStringLiteral("Banco_Nome")].setText(QStringLiteral("ALFA"));
    q[QStringLiteral("COD_AGENCIA")].setText(QStringLiteral("15"));
    q[QStringLiteral("NOME")].setText(QStringLiteral("  Centro  "));
    // Active flag and opening balance are nulled on purpose so the checks below see the values
    // filled in at post.
    q[QStringLiteral("CC_ATIVA")].setValue(QVariant());
    q[QStringLiteral("SALDO_INICIAL")].setValue(QVariant());
    q.post();
    ASSERT_EQ(q.state(), data::DsState::Browse);
    // The display name trims the account name to give ALFA-Centro, while NOME itself is stored
    // with its spaces.
    EXPECT_EQ(agencia(7, 15, "NOME_BANAGE").toString(), QStringLiteral("ALFA-Centro"));
    EXPECT_EQ(agencia(7, 15, "NOME_BANCO").toString(), QStringLiteral("ALFA"));
    EXPECT_EQ(agencia(7, 15, "NOME").toString(), QStringLiteral("  Centro  "));
    EXPECT_EQ(agencia(7, 15, "CC_ATIVA").toString(), QStringLiteral("S"));
    // The table was empty, so the first reduced code is 1.
    EXPECT_EQ(agencia(7, 15, "COD_CTREDUZ").toInt(), 1);
    // Each of these balance and counter columns is stored as a non-null zero, even the opening
    // balance that was explicitly nulled before the post.
    for (const char* campo : {"SALDO_INICIAL", "ULPAGEXTR", "ULPAGEXTRTEMP", "ULPAGDIARIO", "ULTPAGRAZAO",
                              "SALDOINICIALEXTR", "SALDO_PREV", "SALDO_REAL", "SEQ_DOCUM", "NUMLANCAM"}) {
        const QVariant v = agencia(7, 15, QString::fromLatin1(campo));
        EXPECT_FALSE(v.isNull()) << campo;
        EXPECT_EQ(data::toMoney(v), data::Money()) << campo;
    }
    // the first five columns follow CC_ATIVA: blue while active, red once "Não" is chosen
    auto* m = f.DBGrid1->gridModel();
    // locate moves the cursor to the new account, so recNo gives its row in the grid.
    ASSERT_TRUE(q.locate(QStringLiteral("COD_CTREDUZ"), 1));
    const int row = q.recNo();
    for (int col = 0; col < 5; ++col) EXPECT_EQ(cor(f, row, col), QColor(Qt::blue)) << col;
    // Column 5 (Cidade) is outside the coloured range, so no foreground is set there.
    EXPECT_FALSE(cor(f, row, 5).isValid());
    // Choosing Não through the grid's Ativa lookup writes N into CC_ATIVA; setData returns false
    // if the value is refused.
    ASSERT_TRUE(m->setData(m->index(row, m->columnOf(QStringLiteral("Ativa"))), QStringLiteral("Não")));
    EXPECT_EQ(q[QStringLiteral("CC_ATIVA")].asString(), QStringLiteral("N"));
    q.post();
    EXPECT_EQ(agencia(7, 15, "CC_ATIVA").toString(), QStringLiteral("N"));
    for (int col = 0; col < 5; ++col) EXPECT_EQ(cor(f, row, col), QColor(Qt::red)) << col;
    // The last column (E-Mail) stays uncoloured too.
    EXPECT_FALSE(cor(f, row, 8).isValid());
    // the selected cell keeps the grid's colours
    const widgets::DBGrid::Colors sel = f.DBGrid1DrawColumnCell(row, q[QStringLiteral("NOME")], true);
    EXPECT_FALSE(sel.text.isValid());
    EXPECT_TRUE(rec.entries.empty());
}

// Insert, Down: a row with nothing typed is refused with the field's message and stays to be typed.
TEST_F(Bancos, AnAccountNeedsANameAndABranchAboveZero) {
    banco(7, QStringLiteral("ALFA"));
    TFCadAgencias f(c());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    // Cases: an empty or blank-only name fails the required check; an empty branch fails it too; a
    // branch of 0 or below fails the above-zero check. Each gives exactly one message naming the
    // field by its grid title.
    const struct {
        const char *agencia, *nome, *mensagem;
    } casos[] = {
        {"15", "", "O campo Nome da Agência/Conta precisa de um valor."},
        {"15", "   ", "O campo Nome da Agência/Conta precisa de um valor."},
        {"", "Centro", "O campo Agên precisa de um valor."},
        {"0", "Centro", "O campo Agên precisa de um valor maior que zero."},
        {"-3", "Centro", "O campo Agên precisa de um valor maior que zero."},
    };
    // One appended row serves all cases: each refused post leaves it in Insert, so the next case
    // just retypes its fields.
    q.append();
    q[QStringLiteral("Banco_Nome")].setText(QStringLiteral("ALFA"));
    for (const auto& k : casos) {
        rec.clear();
        q[QStringLiteral("COD_AGENCIA")].setText(QString::fromLatin1(k.agencia));
        q[QStringLiteral("NOME")].setText(QString::fromLatin1(k.nome));
        // guard returns false when the post raises, and the raised message is what the recorder
        // captures.
        EXPECT_FALSE(widgets::guard([&] { q.post(); })) << k.agencia << "/" << k.nome;
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(k.mensagem)}) << k.agencia << "/" << k.nome;
        EXPECT_EQ(q.state(), data::DsState::Insert);
        // A refused post reaches the database with nothing: the table stays empty.
        EXPECT_EQ(contas(), 0);
    }
    q[QStringLiteral("COD_AGENCIA")].setText(QStringLiteral("15"));
    q[QStringLiteral("NOME")].setText(QStringLiteral("Centro"));
    q.post();
    EXPECT_EQ(contas(), 1);
}

TEST_F(Bancos, BankCodeOnlyTakesRegisteredBanksAndBringsTheirName) {
    banco(1, QStringLiteral("ALFA"));
    banco(2, QStringLiteral("BETA"));
    conta(1, 5, 1, QStringLiteral("Centro"), "S", QStringLiteral("ALFA-Centro"));
    TFCadAgencias f(c());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    auto* m = f.DBGrid1->gridModel();
    // Picking BETA in the Banco_Nome lookup column sets both the bank code and the stored bank
    // name.
    ASSERT_TRUE(m->setData(m->index(0, m->columnOf(QStringLiteral("Banco_Nome"))), QStringLiteral("BETA")));
    EXPECT_EQ(q[QStringLiteral("COD_BANCO")].asInt(), 2);
    EXPECT_EQ(q[QStringLiteral("NOME_BANCO")].asString(), QStringLiteral("BETA"));
    // Unregistered code 999, 0, -1 or null written straight into COD_BANCO is ignored without a
    // message: code and name stay at bank 2.
    for (const QVariant& v : {QVariant(999), QVariant(0), QVariant(-1), QVariant()}) {
        q[QStringLiteral("COD_BANCO")].setValue(v);
        EXPECT_EQ(q[QStringLiteral("COD_BANCO")].asInt(), 2) << v.toString().toStdString();
        EXPECT_EQ(q[QStringLiteral("NOME_BANCO")].asString(), QStringLiteral("BETA"));
    }
    EXPECT_TRUE(rec.entries.empty());
    // a name that is in no bank is refused by the list, the code stays
    EXPECT_FALSE(m->setData(m->index(0, m->columnOf(QStringLiteral("Banco_Nome"))), QStringLiteral("GAMA")));
    EXPECT_EQ(q[QStringLiteral("COD_BANCO")].asInt(), 2);
    rec.clear();
    // The post stores bank 2 and rebuilds the display name from the new bank's name.
    q.post();
    EXPECT_EQ(agencia(2, 5, "NOME_BANAGE").toString(), QStringLiteral("BETA-Centro"));
}

// The opening-balance row alone (history 'SALDO INICIAL', value 0) does not keep an
// account: it goes with it, in the same statement. Any other row keeps the account.
TEST_F(Bancos, AnAccountWithOnlyItsOpeningRowIsDeletedWithItAnyOtherRowKeepsIt) {
    banco(1, QStringLiteral("ALFA"));
    struct Caso {
        int abertura, outras;
    };
    // Each case gives how many opening rows (0 or 1) and how many other statement rows the account
    // has.
    for (const Caso k : {Caso{0, 0}, Caso{1, 0}, Caso{0, 1}, Caso{1, 1}, Caso{0, 3}}) {
        SCOPED_TRACE(testing::Message() << k.abertura << " opening, " << k.outras << " other");
        c().execute(QStringLiteral("delete from EXTRATO"));
        c().execute(QStringLiteral("delete from AGENCIAS"));
        rec.clear();
        conta(1, 5, 1, QStringLiteral("Centro"), "S", QStringLiteral("ALFA-Centro"));
        // The opening row is history SALDO INICIAL with value 0, already settled, the shape the
        // rule accepts as not keeping the account.
        if (k.abertura)
            c().execute(QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_BANCO, COD_AGENCIA, HISTORICO, "
                                       "VALOR, TIPO_DC, BAIXADO) values (0, '2024-01-01', 1, 1, 5, 'SALDO INICIAL', 0, 'C', 'S')"));
        extrato(1, 5, k.outras);
        TFCadAgencias f(c());
        f.FormShow();
        f.FDQuery->remove();
        // Only other rows refuse the delete. Traced: 1 opening and 0 other deletes the account and
        // its opening row, leaving 0 statement rows; 1 and 1 refuses and leaves both rows, count
        // 2.
        const bool recusa = k.outras > 0;
        EXPECT_EQ(contas(), recusa ? 1 : 0);
        EXPECT_EQ(f.FDQuery->recordCount(), recusa ? 1 : 0);
        EXPECT_EQ(rec.texts(), recusa ? QStringList{kMov} : QStringList{});
        EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from EXTRATO")).toInt(), recusa ? k.abertura + k.outras : 0);
    }
    // the database holds the same rule for any other client
    conta(1, 6, 2, QStringLiteral("Outra"), "S", QStringLiteral("ALFA-Outra"));
    extrato(1, 6, 1);
    // Plain SQL that deletes an account with movement, or changes its branch, raises DbError, so
    // the rule does not depend on the window.
    EXPECT_THROW(c().execute(QStringLiteral("delete from AGENCIAS where COD_AGENCIA = 6")), data::DbError);
    EXPECT_THROW(c().execute(QStringLiteral("update AGENCIAS set COD_AGENCIA = 7 where COD_AGENCIA = 6")), data::DbError);
    // a database not yet upgraded (no account triggers): the window deletes the opening row with the account
    c().execute(QStringLiteral("delete from EXTRATO"));
    c().execute(QStringLiteral("delete from AGENCIAS"));
    rec.clear();
    // Without the AGENCIAS_BD_MOVIMENTO trigger, the delete below still succeeds and the opening
    // row still disappears with the account.
    c().executeImmediate(QStringLiteral("drop trigger AGENCIAS_BD_MOVIMENTO"));
    conta(1, 5, 1, QStringLiteral("Centro"), "S", QStringLiteral("ALFA-Centro"));
    c().execute(QStringLiteral("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_BANCO, COD_AGENCIA, HISTORICO, "
                               "VALOR, TIPO_DC, BAIXADO) values (0, '2024-01-01', 1, 1, 5, 'SALDO INICIAL', 0, 'C', 'S')"));
    {
        TFCadAgencias f(c());
        f.FormShow();
        // Deleting through the window removes the account, its list row and its opening statement
        // row, with no message.
        f.FDQuery->remove();
        EXPECT_EQ(contas(), 0);
        EXPECT_EQ(f.FDQuery->recordCount(), 0);
        EXPECT_EQ(c().scalar(QStringLiteral("select count(*) from EXTRATO")).toInt(), 0);
        EXPECT_TRUE(rec.entries.empty());
    }
}

TEST_F(Bancos, AccountWithMovementKeepsItsBankAndBranch) {
    banco(1, QStringLiteral("ALFA"));
    banco(2, QStringLiteral("BETA"));
    conta(1, 5, 1, QStringLiteral("Centro"), "S", QStringLiteral("ALFA-Centro"));
    conta(1, 8, 2, QStringLiteral("Sem movimento"), "S", QStringLiteral("ALFA-Sem movimento"));
    extrato(1, 5, 2);
    TFCadAgencias f(c());
    f.FormShow();
    // The window opens on order index 3, Ban/Nome.
    ASSERT_EQ(f.GOrd->currentIndex(), 3);
    f.GOrd->setCurrentIndex(0);  // by reduced code
    data::Dataset& q = *f.FDQuery;
    // Under the reduced-code order the account with movement (code 1) is first and the one without
    // movement (code 2) last.
    ASSERT_EQ(reduzidos(q), (QList<int>{1, 2}));
    // a move to another bank or branch (branch 0 included) is refused: the rows would be orphaned
    struct Caso {
        const char* banco;
        int agencia;
    };
    // Each case tries a bank or branch change; every one, including branch 0 and staying on ALFA
    // with another branch, must be refused.
    for (const Caso k : {Caso{"BETA", 5}, Caso{"BETA", 9}, Caso{"BETA", 0}, Caso{"ALFA", 6}, Caso{"ALFA", 0}}) {
        SCOPED_TRACE(testing::Message() << k.banco << "/" << k.agencia);
        rec.clear();
        q.first();
        q.edit();
        q[QStringLiteral("Banco_Nome")].setText(QString::fromLatin1(k.banco));
        q[QStringLiteral("COD_AGENCIA")].setValue(k.agencia);
        q.post();
        EXPECT_EQ(rec.texts(), QStringList{kMov});
        // A refused post keeps the row in Edit but puts the stored bank, bank name and branch back
        // into the fields, and the stored account is untouched.
        EXPECT_EQ(q.state(), data::DsState::Edit);
        EXPECT_EQ(q[QStringLiteral("COD_BANCO")].asInt(), 1);
        EXPECT_EQ(q[QStringLiteral("NOME_BANCO")].asString(), QStringLiteral("ALFA"));
        EXPECT_EQ(q[QStringLiteral("COD_AGENCIA")].asInt(), 5);
        EXPECT_EQ(agencia(1, 5, "COD_CTREDUZ").toInt(), 1);
        // Cancel leaves Edit so the next case starts from a browsing row.
        q.cancel();
    }
    // other columns of the account with movement change freely
    rec.clear();
    q.first();
    q.edit();
    // Only bank and branch are guarded; the city of the account with movement posts normally.
    q[QStringLiteral("CIDADE")].setValue(QStringLiteral("Campinas"));
    q.post();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    EXPECT_EQ(agencia(1, 5, "CIDADE").toString(), QStringLiteral("Campinas"));
    // an account without movement moves freely
    q.last();
    q.edit();
    q[QStringLiteral("Banco_Nome")].setText(QStringLiteral("BETA"));
    q.post();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    EXPECT_EQ(agencia(2, 8, "NOME_BANAGE").toString(), QStringLiteral("BETA-Sem movimento"));
    EXPECT_TRUE(rec.entries.empty());
}

TEST_F(Bancos, TheFourOrdersAndARowInEditIsSavedBeforeTheListIsReadAgain) {
    banco(1, QStringLiteral("ALFA"));
    banco(2, QStringLiteral("BETA"));
    conta(2, 1, 1, QStringLiteral("A"), "S", QStringLiteral("BETA-A"));
    conta(1, 2, 3, QStringLiteral("C"), "S", QStringLiteral("ALFA-C"));
    conta(1, 1, 4, QStringLiteral("Z"), "S", QStringLiteral("ALFA-Z"));
    conta(1, 3, 2, QStringLiteral("M"), "S", QStringLiteral("ALFA-M"));
    // A bank-0 account is never listed, so none of the orders below includes code 9.
    conta(0, 1, 9, QStringLiteral("Fora"), "S", QStringLiteral("-Fora"));
    TFCadAgencias f(c());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    EXPECT_EQ(f.GOrd->currentText(), QStringLiteral("Ban/Nome"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Manutenção de Agências/Contas"));
    auto* m = f.DBGrid1->gridModel();
    QStringList titulos;
    for (int i = 0; i < m->columnCount(); ++i) titulos << m->headerData(i, Qt::Horizontal).toString();
    // Titles in column order; the bank lookup column keeps the field name Banco_Nome as its title.
    EXPECT_EQ(titulos, (QStringList{"Reduz", "Banco_Nome", "Agên", "Nome da Agência/Conta", "Ativa", "Cidade",
                                    "Num.C.Corrente", "Saldo Inicial", "E-Mail"}));
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);  // the reduced code is never typed
    // The reduced code is shown padded to four digits: 3 is shown as 0003.
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("0003"));
    // Both pick lists come sorted by text.
    EXPECT_EQ(q[QStringLiteral("Banco_Nome")].pickList(), (QStringList{"ALFA", "BETA"}));
    EXPECT_EQ(q[QStringLiteral("Ativa")].pickList(), (QStringList{"Não", "Sim"}));
    // Ban/Nome order: bank 1 accounts by display name ALFA-C (3), ALFA-M (2), ALFA-Z (4), then
    // bank 2's BETA-A (1).
    EXPECT_EQ(reduzidos(q), (QList<int>{3, 2, 4, 1}));
    // Expected reduced-code order for each of the four GOrd entries, index 3 being the opening
    // order.
    const QList<QList<int>> porOrdem{{1, 2, 3, 4}, {4, 3, 2, 1}, {2, 3, 4, 1}, {3, 2, 4, 1}};
    for (int i = 0; i < 4; ++i) {
        f.GOrd->setCurrentIndex(i);  // the change reads the list again
        EXPECT_EQ(reduzidos(q), porOrdem[i]) << f.GOrd->itemText(i).toStdString();
    }
    // typed and not yet saved: changing the order saves it first and stays on the account
    f.GOrd->setCurrentIndex(0);
    q.first();
    q.edit();
    q[QStringLiteral("CIDADE")].setValue(QStringLiteral("Recife"));
    // Changing the order while the row is in Edit posts the typed city first, then reads the list
    // again with the cursor kept on code 1.
    f.GOrd->setCurrentIndex(1);
    EXPECT_EQ(agencia(2, 1, "CIDADE").toString(), QStringLiteral("Recife"));
    EXPECT_EQ(q[QStringLiteral("COD_CTREDUZ")].asInt(), 1);
    EXPECT_EQ(reduzidos(q), porOrdem[1]);
    // the button reads again with the order chosen
    c().execute(QStringLiteral("update AGENCIAS set COD_AGENCIA=0 where COD_CTREDUZ=2"));
    f.BBusca->click();
    EXPECT_EQ(reduzidos(q), (QList<int>{2, 4, 3, 1}));
    EXPECT_TRUE(rec.entries.empty());
}

// Two windows offer the same next code 1 on their new rows; the second post gets 2 instead of
// failing on a code already taken.
TEST_F(Bancos, NewAccountWhoseCodeWasTakenMeanwhileGetsTheNextOne) {
    banco(1, QStringLiteral("ALFA"));
    TFCadAgencias a(c()), b(c());
    a.FormShow();
    b.FormShow();
    a.FDQuery->append();
    b.FDQuery->append();
    for (auto [f, ag] : {std::pair{&a, 1}, std::pair{&b, 2}}) {
        data::Dataset& q = *f->FDQuery;
        EXPECT_EQ(q[QStringLiteral("COD_CTREDUZ")].asInt(), 1);
        q[QStringLiteral("COD_AGENCIA")].setValue(ag);
        q[QStringLiteral("NOME")].setValue(QStringLiteral("Conta"));
    }
    // Window a posts first and keeps 1, so window b's post is the one that meets the taken code.
    a.FDQuery->post();
    b.FDQuery->post();
    EXPECT_EQ(agencia(1, 1, "COD_CTREDUZ").toInt(), 1);
    EXPECT_EQ(agencia(1, 2, "COD_CTREDUZ").toInt(), 2);
}

TEST_F(Bancos, BankWindowRenamesEveryAccountOfTheBankButKeepsCodeAndRowOfABankWithAccounts) {
    banco(237, QStringLiteral("BRADA"));
    banco(341, QStringLiteral("ITAU"));
    banco(500, QStringLiteral("LIVRE"));
    conta(341, 1, 1, QStringLiteral("Centro"), "S", QStringLiteral("ITAU-Centro"));
    conta(341, 2, 2, QStringLiteral("Antiga"), "N", QStringLiteral("ITAU-Antiga"));
    conta(237, 1, 3, QStringLiteral("Centro"), "S", QStringLiteral("BRADA-Centro"));
    // The stored bank names are set directly so the rename below has something to replace.
    c().execute(QStringLiteral("update AGENCIAS set NOME_BANCO='ITAU' where COD_BANCO=341"));
    c().execute(QStringLiteral("update AGENCIAS set NOME_BANCO='BRADA' where COD_BANCO=237"));
    TFCadBancos f(c());
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    // After the banks window opens, the GEN_BANCOS generator reads 500, the highest stored bank
    // code.
    EXPECT_EQ(c().scalar(QStringLiteral("select GEN_ID(GEN_BANCOS, 0) from RDB$DATABASE")).toInt(), 500);
    ASSERT_TRUE(q.locate(QStringLiteral("COD_BANCO"), 341));
    q.edit();
    // Renaming the bank rewrites NOME_BANCO and the bank prefix of the display name in each of its
    // accounts, the inactive one included, and leaves other banks alone.
    q[QStringLiteral("NOME")].setText(QStringLiteral("NOVO"));
    q.post();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    for (int ag : {1, 2}) {
        EXPECT_EQ(agencia(341, ag, "NOME_BANCO").toString(), QStringLiteral("NOVO"));
        EXPECT_TRUE(agencia(341, ag, "NOME_BANAGE").toString().startsWith(QStringLiteral("NOVO-"))) << ag;
    }
    EXPECT_EQ(agencia(341, 2, "NOME_BANAGE").toString(), QStringLiteral("NOVO-Antiga"));
    EXPECT_EQ(agencia(237, 1, "NOME_BANAGE").toString(), QStringLiteral("BRADA-Centro"));
    EXPECT_TRUE(rec.entries.empty());

    // its code is locked while it has accounts
    q.edit();
    // Re-coding a bank with accounts is refused with a message; the row stays in Edit with the old
    // code 341 put back.
    q[QStringLiteral("COD_BANCO")].setText(QStringLiteral("342"));
    q.post();
    EXPECT_EQ(rec.texts(), QStringList{kTemAgencias});
    EXPECT_EQ(q.state(), data::DsState::Edit);
    EXPECT_EQ(q[QStringLiteral("COD_BANCO")].asInt(), 341);
    q.cancel();
    rec.clear();
    // Removing it is refused with the same message, and the bank row stays stored under its new
    // name.
    q.remove();
    EXPECT_EQ(rec.texts(), QStringList{kTemAgencias});
    EXPECT_EQ(c().scalar(QStringLiteral("select NOME from BANCOS where COD_BANCO=341")).toString(), QStringLiteral("NOVO"));

    // a bank without accounts may be re-coded and deleted; a new one starts at 0
    rec.clear();
    ASSERT_TRUE(q.locate(QStringLiteral("COD_BANCO"), 500));
    q.edit();
    // Bank 500 has no accounts, so its code may change to 501 and the row may then be removed.
    q[QStringLiteral("COD_BANCO")].setValue(501);
    q.post();
    EXPECT_EQ(c().scalar(QStringLiteral("select NOME from BANCOS where COD_BANCO=501")).toString(), QStringLiteral("LIVRE"));
    ASSERT_TRUE(q.locate(QStringLiteral("COD_BANCO"), 501));
    q.remove();
    EXPECT_TRUE(c().scalar(QStringLiteral("select NOME from BANCOS where COD_BANCO=501")).isNull());
    // A new bank row starts with code 0, and it is stored under that code.
    q.append();
    EXPECT_EQ(q[QStringLiteral("COD_BANCO")].asInt(), 0);
    q[QStringLiteral("NOME")].setValue(QStringLiteral("NOVO BANCO"));
    q.post();
    EXPECT_EQ(c().scalar(QStringLiteral("select NOME from BANCOS where COD_BANCO=0")).toString(), QStringLiteral("NOVO BANCO"));
    EXPECT_EQ(agencia(341, 1, "NOME_BANCO").toString(), QStringLiteral("NOVO"));
    EXPECT_TRUE(rec.entries.empty());
}

// With no banks, the window still opens its query active with no rows, and its two columns are
// titled by their field names.
TEST_F(Bancos, BankWindowOpensOnAnEmptyRegister) {
    TFCadBancos f(c());
    f.FormShow();
    EXPECT_TRUE(f.FDQuery->isActive());
    EXPECT_EQ(f.FDQuery->recordCount(), 0);
    auto* m = f.DBGrid1->gridModel();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("COD_BANCO"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("NOME"));
}
