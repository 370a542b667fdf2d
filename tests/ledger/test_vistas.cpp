// The statement's side views: the pasted bank statement and its clean-up, the balance
// difference booked through the statement query, the availability figures.
#include "ledger/ExtratoBanco.h"
#include "ledger/Saldos.h"
#include "ledger/UCadExtSalva.h"
#include "ledger/UCadExtrato_Dif.h"
#include "ledger/UCadExtrato_Disp.h"
#include "platform/data/Dataset.h"
#include "platform/data/Error.h"
#include "platform/data/Query.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Tests the statement's side views: the line clean-up and per-day file of a pasted bank statement,
// the dialog that books the difference between the bank's and the system's balance through a
// statement query, and the availability dialog. The Vistas fixture inserts accounts, document
// types and entries, recalculating an account's balances after each entry. Extrato reproduces what
// the statement window does to its query: defaults on insert, a completeness check before post,
// protected columns and a recalculation after post. The difference dialog writes through that
// query and must leave its columns protected again.
const QString S(const char* s) { return QString::fromUtf8(s); }
// Parses an amount written with dot grouping and a decimal comma, e.g. 1.500,00.
data::Money M(const char* s) { return *data::Money::parse(S(s)); }

// ------------------------------------------------------------------ clean-up

TEST(Remodela, LinesOfTheBankStatement) {
    // 19 characters, 21 blanks and the 8 of the amount: the credit amount ends at column 48.
    const QString credito = S("10/05 PIX RECEBIDO ") + QString(21, QLatin1Char(' ')) + S("1.500,00");
    // 13 characters, 31 blanks and the 6 of 12,50- make 50, so a debit with its trailing minus
    // ends two columns after a credit.
    const QString debito = S("10/05 TARIFA ") + QString(31, QLatin1Char(' ')) + S("12,50-");
    // Guards the expected widths themselves, so a wrong blank count fails here and not in every
    // case.
    ASSERT_EQ(credito.size(), 48);
    ASSERT_EQ(debito.size(), 50);
    struct Caso { QStringList entrada, saida; };
    // Each case maps pasted lines to cleaned lines: a leading Em is dropped and blanks trimmed,
    // SALDO ANTERIOR lines and dash rules go, three blank lines become one, text after " - " is
    // cut, and amounts are pushed right to the fixed column.
    const Caso casos[] = {
        {{S("Em 10/05 PIX RECEBIDO 1.500,00")}, {credito}},
        {{S("  em 10/05 PIX RECEBIDO 1.500,00\t ")}, {credito}},
        {{S("10/05 TARIFA 12,50-")}, {debito}},
        {{S("SALDO ANTERIOR 3.000,00")}, {}},
        {{S("Total disponível 2.000,00")}, {S("Total disponível 2.000,00")}},
        {{S("Lançamentos do período"), S(""), S(""), S("\t"), S("Total disponível 2.000,00")},
         {S("Lançamentos do período"), S(""), S("Total disponível 2.000,00")}},
        // the first word tested as a piece of the list: "Lan" passes, "fatura" does not
        {{S("Lan futuros do mês")}, {S("Lan futuros do mês")}},
        {{S("fatura do cartão 123")}, {}},
        {{S("Extrato de conta corrente - agência 1234")}, {S("Extrato de conta corrente")}},
        {{S("- - - - - - - - - - - -")}, {}},
        {{S("10/05 PIX")}, {}},                              // 10 characters or fewer
        {{S("Total 1,00")}, {}},
        {{S("10:30 SAQUE 50,00")}, {QString(31, QLatin1Char(' ')) + S("10:30 SAQUE 50,00")}},
        {{S("10:30")}, {QString(43, QLatin1Char(' ')) + S("10:30")}},
        // the amount is looked for from the fourth-last character, whatever the line holds
        {{S("(12) 3456-7890 atendimento")}, {S("(12) 3456-7890 atendime") + QString(22, QLatin1Char(' ')) + S("nto")}},
        {{S("PalavraSemBranco")}, {S("PalavraSemBranco")}},
        {{S("1234567890123456789012345678901234567890123456789012")},
         {S("1234567890123456789012345678901234567890123456789012")}},
    };
    // The time rows show the padding to 48: 17 characters get 31 blanks and 5 get 43, kept even
    // though other lines of 10 characters or fewer are dropped.
    for (const Caso& c : casos) EXPECT_EQ(ledger::Remodela(c.entrada), c.saida) << c.entrada.join(S("|")).toStdString();
    // The day's file name is the folder, EX, the date as yyyyMMdd and .TXT.
    EXPECT_EQ(ledger::arquivoDoDia(S("/x/"), QDate(2024, 5, 10)), S("/x/EX20240510.TXT"));
}

TEST(ExtSalva, FilePerDayFolderMadeAndAFailedSaveKeepsTheText) {
    testsupport::TestDb db;
    widgets::MessageRecorder rec;
    // The target is two folders below the test folder; the save creates the folders as needed.
    const QString pasta = db.dir() + S("/sub/Extratos/");
    QStringList abertos;
    {
        TFCadExtSalva f(pasta);
        // The editor launch is replaced by a recorder, so the test sees which file would open.
        f.abreEditor = [&](const QString& a) { abertos << a; };
        EXPECT_EQ(f.arquivo, ledger::arquivoDoDia(pasta, QDate::currentDate()));
        EXPECT_EQ(f.Panel1->text(), QDir::toNativeSeparators(f.arquivo));
        EXPECT_TRUE(f.M1->toPlainText().isEmpty());
        f.M1->setPlainText(S("Em 10/05 PIX RECEBIDO 1.500,00\nSALDO ANTERIOR 3.000,00"));
        f.Remodela();
        // Cleaning drops the SALDO ANTERIOR line and the leading Em, leaving the credit padded to
        // column 48.
        EXPECT_EQ(f.M1->toPlainText(), S("10/05 PIX RECEBIDO ") + QString(21, QLatin1Char(' ')) + S("1.500,00"));
        f.accept();  // closing saves, then the editor opens the file
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(abertos, QStringList{f.arquivo});
        // No message was shown on the way.
        EXPECT_TRUE(rec.entries.empty());
    }
    {
        TFCadExtSalva f(pasta);  // the same day: the file comes back
        EXPECT_EQ(f.M1->toPlainText(), S("10/05 PIX RECEBIDO ") + QString(21, QLatin1Char(' ')) + S("1.500,00"));
    }
    // a folder that cannot be made: the window says why and keeps the text, unless the
    // user lets it go (No is the default)
    QFile bloqueio(db.dir() + S("/arquivo"));
    // A plain file named arquivo stands where a folder is needed, so the folders below it cannot
    // be made.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    TFCadExtSalva f(db.dir() + S("/arquivo/Extratos/"));
    f.abreEditor = [&](const QString& a) { abertos << a; };
    f.show();
    f.M1->setPlainText(S("texto colado"));
    // Closing tries the save first; when it fails the window asks, and with no answer given it
    // stays open with its text.
    f.reject();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.M1->toPlainText(), S("texto colado"));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, S("question"));
    EXPECT_TRUE(rec.entries[0].text.startsWith(S("O extrato não foi gravado em"))) << rec.entries[0].text.toStdString();
    // Answering yes lets the next close go through without saving.
    rec.answers.push_back(true);
    f.reject();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(abertos.size(), 1);  // nothing saved, no editor
}

// ------------------------------------------------------------------ statement fixture

class Vistas : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;

    // Inserts an account with NOME_BANAGE and NOME both set to nome, a zero opening balance, and
    // active unless ativa says otherwise.
    void conta(int banco, int agencia, int cod, const char* nome, const char* ativa = "S") {
        c.execute(S("insert into AGENCIAS (COD_BANCO, COD_AGENCIA, COD_CTREDUZ, NOME_BANAGE, NOME, CC_ATIVA, "
                    "SALDO_INICIAL) values (:b, :a, :c, :n, :n, :at, 0)"),
                  {{"b", banco}, {"a", agencia}, {"c", cod}, {"n", S(nome)}, {"at", S(ativa)}});
    }
    // Inserts a document type with its debit or credit side, debit by default.
    void tipo(int cod, const char* des, const char* dc = "D") {
        c.execute(S("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (:c, :d, :dc)"),
                  {{"c", cod}, {"d", S(des)}, {"dc", S(dc)}});
    }
    // Inserts one entry of document 1, type 1 and history X, then recalculates the account's
    // balances so later checks see current figures.
    void lanc(int banco, int agencia, int cod, const QDate& dia, const char* dc, const char* valor, bool baixado) {
        c.execute(S("insert into EXTRATO (SEQUENCIA, DATA, DOCUMENTO, COD_CTREDUZ, COD_BANCO, COD_AGENCIA, "
                    "COD_TPDOCUM, HISTORICO, TIPO_DC, VALOR, BAIXADO) values (0, :d, 1, :c, :b, :a, 1, 'X', :dc, :v, :bx)"),
                  {{"d", dia}, {"c", cod}, {"b", banco}, {"a", agencia}, {"dc", S(dc)},
                   {"v", QVariant::fromValue(M(valor))}, {"bx", baixado ? S("S") : S("N")}});
        ledger::CalculaSaldosTotal(c, banco, agencia);
    }
};

// What the statement window does with its query, reduced to what the difference needs:
// defaults of a new row, the completeness check, the recalculation after a post, and
// the five columns only the writers fill.
struct Extrato {
    // Statement query of account ccc, opened at its last row.
    data::Dataset q;
    // Account, bank and agency the statement belongs to; CDta is the working date new rows default
    // to.
    int CCC, CBan, CAge;
    QDate CDta;
    // Counts successful posts, each one followed by a recalculation.
    int posts = 0;
    Extrato(data::Connection& c, int ccc, int ban, int age, const QDate& dta)
        : q(&c), CCC(ccc), CBan(ban), CAge(age), CDta(dta) {
        q.setSql(S(" SELECT * FROM Extrato Where COD_CTREDUZ=:CRed Order By Data,Documento,Sequencia"));
        q.setParam(S("CRed"), ccc);
        // Protects the five writer-only columns as soon as the query opens.
        q.afterOpen = [this](data::Dataset&) { protege(true); };
        // Defaults are assigned while those columns are writable, so protection is lifted for the
        // assignments and restored after; a new row starts with sequence 0, the working date,
        // document 1 and not settled.
        q.afterInsert = [this](data::Dataset& ds) {
            protege(false);
            ds[S("SEQUENCIA")].setValue(0);
            ds[S("DATA")].setValue(CDta);
            ds[S("COD_CTREDUZ")].setValue(CCC);
            ds[S("DOCUMENTO")].setValue(1);
            ds[S("BAIXADO")].setValue(S("N"));
            protege(true);
        };
        // Aborts the post of a row with no account, no document type or no history, the
        // completeness check the window makes.
        q.beforePost = [](data::Dataset& ds) {
            if (ds[S("COD_CTREDUZ")].asInt() <= 0 || ds[S("COD_TPDOCUM")].asInt() <= 0 ||
                ds[S("HISTORICO")].asString().isEmpty())
                throw data::Abort();
        };
        // After each post, balances are recalculated from the day before the row's date, e.g. from
        // d-4 for a row dated d-3.
        q.afterPost = [this, &c](data::Dataset& ds) {
            ++posts;
            ledger::CalculaSaldos(c, CBan, CAge, ds[S("DATA")].asDate().addDays(-1));
        };
        q.open();
        q.last();
    }
    // Handed to the dialog as protegeColunas, so the dialog lifts and restores the same columns
    // the window protects.
    void protege(bool on) {
        for (const char* f : {"SEQUENCIA", "BAIXADO", "DT_BAIXA", "SALDO_PREV", "SALDO_REAL"})
            q.field(QLatin1String(f)).readOnly = on;
    }
};

TEST_F(Vistas, DifferenceBookedBothWays) {
    conta(5, 50, 3, "ITAU");
    conta(2, 20, 7, "CAIXA");
    tipo(20, "JUROS RECEB", "C");
    const QDate hoje = QDate::currentDate();
    // The only prior entry of account 3: a 1.000,00 credit settled three days ago.
    lanc(5, 50, 3, hoje.addDays(-3), "C", "1.000,00", true);
    struct Caso { const char* banco; const char* dc; const char* valor; const char* saldo; };
    // Bank figure, side, amount and resulting balance: 1.250,00 against 1.000,00 books a 250,00
    // credit; then 900,00 against the 1.250,00 now stored books a 350,00 debit.
    const Caso casos[] = {{"1.250,00", "C", "250,00", "1.250,00"}, {"900,00", "D", "350,00", "900,00"}};
    for (const Caso& k : casos) {
        // A new statement on each pass, working date yesterday, opened after the previous booking.
        Extrato e(c, 3, 5, 50, hoje.addDays(-1));
        TFCadExtrato_Dif f(c, e.q);
        // The account list of the dialog; the entry for CCC 3 is chosen and locked.
        f.contas = {S("0007-CAIXA (2/20)"), S("0003-ITAU (5/50)")};
        f.CCC = 3;
        f.CDta = e.CDta;
        f.CTDc = 1;
        // The dialog lifts and restores the statement's protected columns through the fixture's
        // protege.
        f.protegeColunas = [&](bool on) { e.protege(on); };
        f.FormShow();
        EXPECT_EQ(f.GCC->currentText(), S("0003-ITAU (5/50)"));
        EXPECT_FALSE(f.GCC->isEnabled());
        EXPECT_EQ(f.GDta->date(), hoje.addDays(-1));
        EXPECT_FALSE(f.BTransf->isEnabled());
        // Typing the system's own figure leaves a zero difference, so the transfer button stays
        // disabled.
        f.GVrExt->setText(f.GVrSis->text());  // typed equal: still nothing to book
        f.GVrExtChange();
        EXPECT_FALSE(f.BTransf->isEnabled());
        f.GVrExt->setText(S(k.banco));
        f.GVrExtChange();
        EXPECT_TRUE(f.BTransf->isEnabled());
        // The difference is bank minus system; in these cases positive books a credit and negative
        // a debit.
        EXPECT_EQ(f.GVrDif->value(), M(k.banco) - f.GVrSis->value());
        f.BTransfClick();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        // Exactly one post went through the statement query, so the fixture's recalculation ran
        // once.
        EXPECT_EQ(e.posts, 1);
        // Reads the newest row of account 3 straight from the database.
        data::Query q(c, S("select first 1 * from EXTRATO where COD_CTREDUZ = 3 order by SEQUENCIA desc"));
        q.open();
        EXPECT_EQ(q.asDate(S("DATA")), hoje.addDays(-1));
        EXPECT_EQ(q.asString(S("TIPO_DC")), S(k.dc));
        EXPECT_EQ(q.asMoney(S("VALOR")), M(k.valor));
        // With a JUROS RECEB type present the row uses it, although CTDc is 1; the next test
        // covers its absence.
        EXPECT_EQ(q.asInt(S("COD_TPDOCUM")), 20);
        EXPECT_EQ(q.asString(S("HISTORICO")), S("JUROS RECEB"));
        EXPECT_EQ(q.asInt(S("COD_BANCO")), 5);
        EXPECT_EQ(q.asInt(S("COD_AGENCIA")), 50);
        EXPECT_EQ(q.asString(S("BAIXADO")), S("N"));
        EXPECT_EQ(q.asMoney(S("SALDO_PREV")), M(k.saldo));  // recalculated by the statement's rule
        // Protection is back on after the booking.
        EXPECT_TRUE(e.q.field(S("SALDO_PREV")).readOnly);
    }
    // two differences booked on the same day: documents 1 and 2
    EXPECT_EQ(c.scalar(S("select list(DOCUMENTO) from (select DOCUMENTO from EXTRATO where DATA = :d order by 1)"),
                       {{"d", hoje.addDays(-1)}})
                  .toString(),
              S("1,2"));
}

TEST_F(Vistas, DifferenceWithoutInterestTypeFutureDateAndRefusal) {
    conta(5, 50, 3, "ITAU");
    tipo(4, "DEPOSITO", "C");
    const QDate hoje = QDate::currentDate();
    // Working date ten days ahead, which the dialog replaces with today.
    Extrato e(c, 3, 5, 50, hoje.addDays(10));
    TFCadExtrato_Dif f(c, e.q);
    f.contas = {S("0003-ITAU (5/50)")};
    f.CCC = 3;
    f.CDta = e.CDta;
    f.CTDc = 4;
    f.protegeColunas = [&](bool on) { e.protege(on); };
    f.FormShow();
    EXPECT_EQ(f.GDta->date(), hoje);  // a working date in the future proposes today
    // No entries yet, so the system figure is zero.
    EXPECT_EQ(f.GVrSis->value(), data::Money());
    // A bank figure of -10,00 against zero books a debit of 10,00.
    f.GVrExt->setText(S("-10,00"));
    f.GVrExtChange();
    f.BTransfClick();
    data::Query q(c, S("select * from EXTRATO"));
    q.open();
    ASSERT_FALSE(q.eof());
    // With no interest type the row takes CTDc 4 and the history Aplicação.
    EXPECT_EQ(q.asString(S("HISTORICO")), S("Aplicação"));
    EXPECT_EQ(q.asInt(S("COD_TPDOCUM")), 4);
    EXPECT_EQ(q.asString(S("TIPO_DC")), S("D"));
    EXPECT_EQ(q.asMoney(S("VALOR")), M("10,00"));

    // no document type for the row: nothing stored, the reason said, the dialog stays
    TFCadExtrato_Dif g(c, e.q);
    // A second dialog on the same statement, with CTDc 0 and every document type deleted, so no
    // type is left for the row.
    g.contas = f.contas;
    g.CCC = 3;
    g.CTDc = 0;
    g.protegeColunas = f.protegeColunas;
    c.execute(S("delete from TP_DOCUM"));
    g.FormShow();
    g.GVrExt->setText(S("5,00"));
    g.GVrExtChange();
    // The click must refuse: dialog not accepted, one message, still only the earlier row, the
    // statement out of edit and its columns protected again.
    g.BTransfClick();
    EXPECT_NE(g.result(), QDialog::Accepted);
    EXPECT_EQ(rec.texts(), QStringList{S("A diferença não foi lançada: falta o tipo de documento.")});
    EXPECT_EQ(c.scalar(S("select count(*) from EXTRATO")).toInt(), 1);
    EXPECT_FALSE(e.q.isEditing());
    EXPECT_TRUE(e.q.field(S("SEQUENCIA")).readOnly);
}

TEST_F(Vistas, AvailabilityWithAndWithoutTheHouseCashAccount) {
    const QDate dia(2024, 5, 10);
    conta(5, 50, 3, "ITAU");
    conta(2, 20, 7, "BRADESCO");
    conta(4, 40, 9, "VELHA", "N");
    // Account 3 has 100,00 settled two days before, 20,00 unsettled the day before and 999,00
    // after the date; account 7 has 50,00 settled on the date; inactive account 9 has 70,00.
    lanc(5, 50, 3, dia.addDays(-2), "C", "100,00", true);
    lanc(5, 50, 3, dia.addDays(-1), "C", "20,00", false);
    lanc(5, 50, 3, dia.addDays(1), "C", "999,00", true);  // after the date
    lanc(2, 20, 7, dia, "C", "50,00", true);
    lanc(4, 40, 9, dia, "C", "70,00", true);             // inactive
    // Cheque 1 of 15,00 with SITUACAO N makes the cheque total; cheque 2 of 5,00 is a returned
    // one.
    c.execute(S("insert into CHEQUES (SEQUENCIA, VALOR, SITUACAO) values (1, 15, 'N')"));
    c.execute(S("insert into CHEQUES (SEQUENCIA, VALOR, SITUACAO, DEVOLVIDO, DEV_SITUACAO) values (2, 5, 'S', 'S', 'N')"));
    {
        TFCadExtrato_Disp f(c, dia);
        f.FormShow();
        EXPECT_EQ(f.GDtD->date(), dia);
        // Settled: 100,00 + 50,00 = 150,00; all entries: 100,00 + 20,00 + 50,00 = 170,00; the
        // later 999,00 and the inactive account are left out.
        EXPECT_EQ(f.GSBai->text(), S("R$150,00"));
        EXPECT_EQ(f.GSNor->text(), S("R$170,00"));
        EXPECT_EQ(f.GChq->text(), S("R$15,00"));
        EXPECT_FALSE(f.Casa);
        EXPECT_TRUE(f.PDireita->isHidden());
        // Two rows, one for each active account.
        EXPECT_EQ(f.FDQuery->recordCount(), 2);
        EXPECT_TRUE(f.BRecalc->isEnabled());
    }
    // An account named Caixa da Casa turns on the house cash panel.
    conta(1, 1, 1, "Caixa da Casa");
    lanc(1, 1, 1, dia, "C", "30,00", true);
    TFCadExtrato_Disp f(c, dia);
    f.FormShow();
    EXPECT_EQ(f.GSBai->text(), S("R$150,00"));  // the house cash adds nothing
    EXPECT_EQ(f.GSNor->text(), S("R$170,00"));
    EXPECT_TRUE(f.Casa);
    EXPECT_FALSE(f.PDireita->isHidden());
    EXPECT_EQ(f.GDif->text(), S("10,00"));  // 30,00 in the cash box against 20,00 of cheques
    EXPECT_EQ(f.GChDev->text(), S("5,00"));
    EXPECT_EQ(f.GSTot->text(), S("190,00"));
    EXPECT_FALSE(f.ImOK->isHidden());
    EXPECT_FALSE(f.ImNao->isHidden());
    // Raising cheque 1 to 25,00 makes the cheques 30,00, equal to the cash box, so the difference
    // is zero and ImNao is hidden.
    c.execute(S("update CHEQUES set VALOR = 25 where SEQUENCIA = 1"));
    f.BRecalcClick();
    EXPECT_EQ(f.GDif->text(), S("0,00"));
    EXPECT_FALSE(f.ImOK->isHidden());
    EXPECT_TRUE(f.ImNao->isHidden());
    // another date
    f.GDtD->setDate(dia.addDays(-1));
    f.BRecalcClick();
    // A day earlier: 100,00 + 20,00 = 120,00 in all and only the 100,00 settled.
    EXPECT_EQ(f.GSNor->text(), S("R$120,00"));
    EXPECT_EQ(f.GSBai->text(), S("R$100,00"));
}

// Another workstation storing another date between the two steps cannot change what
// this one reads: it waits for this one's transaction and gives up on its lock timeout.
TEST_F(Vistas, AvailabilityFiguresComeFromOneMoment) {
    const QDate dia(2024, 5, 10);
    conta(5, 50, 3, "ITAU");
    lanc(5, 50, 3, dia.addDays(-2), "C", "100,00", true);
    lanc(5, 50, 3, dia, "C", "50,00", true);
    TFCadExtrato_Disp f(c, dia);
    f.FormShow();
    ASSERT_EQ(f.GSBai->text(), S("R$150,00"));

    // Second connection reopened with a one-second lock wait, playing the other workstation.
    auto outro = db.openAnother();
    outro->close();
    outro->params.lockTimeoutSeconds = 1;
    outro->open();
    QString erro;
    // Runs between the dialog's two reading steps; it stores another date's figures through
    // p_disponibil in its own transaction and records the error when it gives up waiting.
    f.entrePassos = [&] {
        try {
            data::Transaction t(*outro);
            data::Query q(*outro, S("select * from p_disponibil(:d)"));
            q.setParam(S("d"), dia.addDays(-1));
            q.open();
            q.close();
            t.commit();
        } catch (const data::DbError& e) {
            erro = e.text();
        }
    };
    f.BRecalcClick();  // the same date again: p_disponibil itself changes no row
    EXPECT_EQ(f.GSBai->text(), S("R$150,00"));
    // The other workstation had to give up, so it stored nothing while this one read.
    EXPECT_FALSE(erro.isEmpty());
    // SALDO_REAL of account 3 still holds the 150,00 of the date read here.
    EXPECT_EQ(data::toMoney(c.scalar(S("select SALDO_REAL from AGENCIAS where COD_CTREDUZ = 3"))), M("150,00"));
}

} // namespace
