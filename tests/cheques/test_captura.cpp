// The cheque capture window: a new cheque's defaults, code lines read as a reader
// types them (valid, tampered, short, already stored, with separators), the issuer's
// name, red warning and total (also for a name with a quote), the good-for date, the
// write-off block, the bank list, confirming and closing.
#include "Linhas.h"
#include "cheques/UCadCheques1.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/DBControls.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using data::Money;

namespace {

// Bank 341, branch 0123, cheque 000456, account 0000012345, clearing 018 and type 5: left(8) is
// bank, branch and the second group's digit, mid(8, 10) the second group, and mid(18) the first
// group's digit, the account and its digit.
const QString kValida = chqteste::linha("341", "0123", "000456", "0000012345");

// situacao S marks a written-off cheque, devolvido S a returned one; the value is in cents.
struct Cheque {
    int banco, agencia, conta, numero;
    const char* nome;
    qint64 centavos;
    const char* situacao;
    const char* devolvido;
};

class Captura : public ::testing::Test {
protected:
    testsupport::TestDb db;
    widgets::MessageRecorder rec;
    // novo and seq are members, so they live as long as the window that each abre builds with
    // them.
    bool novo = true;
    int seq = 0;
    std::unique_ptr<TFCadCheques1> w;

    // Replacing w destroys any earlier window; events are processed so the work queued by FormShow
    // has run before the checks.
    TFCadCheques1& abre(bool chqNovo = true, int chqSeq = 0) {
        novo = chqNovo;
        seq = chqSeq;
        w = std::make_unique<TFCadCheques1>(db.conn(), cheques::ValoresPrincipal{novo, seq, QString(), QString()});
        w->FormShow();
        QCoreApplication::processEvents();
        return *w;
    }
    // The database assigns the sequence, and the returned value is what a window is opened with.
    int grava(const Cheque& c) {
        return db.conn()
            .scalar(QStringLiteral("insert into CHEQUES (SEQUENCIA, COD_BANCO, COD_AGENCIA, CONTACORR, NUMCHEQUE, NOME, VALOR,"
                                   " SITUACAO, DEVOLVIDO, DT_RECEB, DT_PRE, TRANFMOVIM) values (0, :b, :a, :c, :n, :nome, :v, :s,"
                                   " :d, current_date, current_date, 'N') returning SEQUENCIA"),
                    {{"b", c.banco}, {"a", c.agencia}, {"c", c.conta}, {"n", c.numero},
                     {"nome", QString::fromUtf8(c.nome)}, {"v", QVariant::fromValue(Money::fromCents(c.centavos))},
                     {"s", QLatin1String(c.situacao)}, {"d", QLatin1String(c.devolvido)}})
            .toInt();
    }
    int conta() { return db.conn().scalar(QStringLiteral("select count(*) from CHEQUES")).toInt(); }
    // Reads the current row of the open window's dataset, so it needs abre first.
    data::Field& f(const char* nome) { return (*w->FDQuery)[QLatin1String(nome)]; }
    // a reader: the digits typed into the field, then Enter
    void le(const QString& linha) {
        // Focus and clear come first so the keys reach the field and no earlier text prefixes the
        // line.
        w->GCMC7->setFocus();
        w->GCMC7->clear();
        QTest::keyClicks(w->GCMC7, linha);
        QTest::keyClick(w->GCMC7, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The red colour is read through the name field's "devolvido" property.
    bool vermelho() { return w->GNom->property("devolvido").toBool(); }
    void escolhe(widgets::DBRadioGroup* g, int item) {
        // A real click, so the group's handlers run as they do for the user.
        g->findChildren<QRadioButton*>().at(item)->click();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(Captura, NewChequeDefaultsAndHiddenWriteOff) {
    abre();
    data::Dataset& q = *w->FDQuery;
    EXPECT_EQ(q.state(), data::DsState::Insert);
    for (const char* c : {"SEQUENCIA", "COD_BANCO", "COD_AGENCIA", "CONTACORR", "NUMCHEQUE", "DEP_BANCO"})
        EXPECT_EQ(f(c).asInt(), 0) << c;
    EXPECT_EQ(f("DEP_AGENCIA").asInt(), 1);
    EXPECT_EQ(f("DT_RECEB").asDate(), QDate::currentDate());
    EXPECT_EQ(f("DT_PRE").asDate(), QDate::currentDate());
    EXPECT_EQ(f("VALOR").asMoney(), Money());
    EXPECT_EQ(f("TIPO_DEP_REP").asString(), QStringLiteral("D"));
    for (const char* c : {"SITUACAO", "TRANFMOVIM", "DEVOLVIDO", "REAPRESENTADO1", "REAPRESENTADO2", "DEV_SITUACAO"})
        EXPECT_EQ(f(c).asString(), QStringLiteral("N")) << c;
    EXPECT_TRUE(w->Panel4->isHidden());
    EXPECT_EQ(w->RBai->itemIndex(), 0);
    // The sequence of a new cheque shows as six zeros.
    EXPECT_EQ(w->GCod->text(), QStringLiteral("000000"));
    EXPECT_EQ(w->LBancos->count(), 117);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Cheques"));
}

TEST_F(Captura, CodeLinesReadAsAReaderTypesThem) {
    abre();
    // a valid line of a cheque not yet stored: a new row with the numbers read
    le(QStringLiteral("<") + kValida.left(8) + QStringLiteral("<") + kValida.mid(8, 10) + QStringLiteral(">") +
       kValida.mid(18) + QStringLiteral(":"));
    EXPECT_EQ(w->FDQuery->state(), data::DsState::Insert);
    // The separators are skipped: branch 0123 is stored as 123, account 0000012345 as 12345.
    EXPECT_EQ(f("COD_BANCO").asInt(), 341);
    EXPECT_EQ(f("COD_AGENCIA").asInt(), 123);
    EXPECT_EQ(f("CONTACORR").asInt(), 12345);
    EXPECT_EQ(f("NUMCHEQUE").asInt(), 456);
    EXPECT_EQ(w->GCMC7->text(), QString());
    EXPECT_EQ(w->LBanco->text(), QStringLiteral("Banco Itaú S.A."));
    // The warning label stays hidden after a good reading.
    EXPECT_TRUE(w->LCMC7->isHidden());

    // a misread line: the warning, the row untouched, the text kept selected for the next reading
    for (int posicao : {5, 14, 27}) {
        // Position 5 lies in the first group, checked by the digit at 19; 14 in the second,
        // checked at 8; 27 in the account, checked at 30.
        const QString errada = chqteste::troca(chqteste::linha("237", "0494", "001793", "7750610011"), posicao);
        le(errada);
        EXPECT_EQ(w->LCMC7->text(), TFCadCheques1::invalido()) << posicao;
        EXPECT_FALSE(w->LCMC7->isHidden());
        EXPECT_FALSE(w->GCMC7->toolTip().isEmpty());
        EXPECT_EQ(w->GCMC7->text(), errada);
        // The whole text is left selected, so the next reading replaces it.
        EXPECT_EQ(w->GCMC7->selectedText(), errada);
        EXPECT_EQ(f("COD_BANCO").asInt(), 341) << posicao;
        EXPECT_EQ(f("NUMCHEQUE").asInt(), 456);
    }
    EXPECT_TRUE(w->GCMC7->toolTip().contains(QStringLiteral("30")));  // the last one failed the account's digit
    EXPECT_TRUE(rec.entries.empty());  // the pile goes on: no box to close

    // shorter than 20: the field cleared, nothing else
    le(QStringLiteral("3410123800004565"));
    EXPECT_EQ(w->GCMC7->text(), QString());
    EXPECT_EQ(f("NUMCHEQUE").asInt(), 456);
    // 22 characters for bank 341: nothing at 24-29, the text stays
    le(kValida.left(22));
    EXPECT_EQ(w->GCMC7->text(), kValida.left(22));
    EXPECT_EQ(f("NUMCHEQUE").asInt(), 456);
    // 26 characters: the account from characters 24-26
    le(kValida.left(26));
    // kValida's characters 20 to 29 are 0000012345, so 24 to 26 are "012", stored as 12.
    EXPECT_EQ(f("CONTACORR").asInt(), 12);  // "012"
    // Readings fill the row but never store it.
    EXPECT_EQ(conta(), 0);
}

TEST_F(Captura, TheSameLineTwiceOpensTheStoredCheque) {
    abre();
    le(kValida);
    w->GVal->selectAll();
    // The value is typed without leaving the field; the confirm still stores 123,45.
    QTest::keyClicks(w->GVal, QStringLiteral("123,45"));  // typed, not yet left
    w->BConfClick();
    ASSERT_EQ(conta(), 1);
    const int guardado = db.conn().scalar(QStringLiteral("select SEQUENCIA from CHEQUES")).toInt();
    EXPECT_GT(guardado, 0);
    // After storing, a blank new cheque is offered, with value zero.
    EXPECT_EQ(w->FDQuery->state(), data::DsState::Insert);  // a blank new cheque offered
    EXPECT_EQ(f("VALOR").asMoney(), Money());
    le(kValida);
    // Reading the stored cheque's line finds it and switches to editing that row.
    EXPECT_EQ(w->FDQuery->state(), data::DsState::Edit);
    EXPECT_EQ(f("SEQUENCIA").asInt(), guardado);
    EXPECT_EQ(f("VALOR").asMoney(), Money::fromCents(12345));
    EXPECT_EQ(w->GCMC7->text(), QString());
    EXPECT_EQ(conta(), 1);
    // stored again with a change: the same row
    f("FONE").setValue(QStringLiteral("1932334455"));
    w->BConfClick();
    // Storing the edited cheque updates its row instead of adding one.
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(db.conn().scalar(QStringLiteral("select FONE from CHEQUES")).toString(), QStringLiteral("1932334455"));
    EXPECT_EQ(db.conn().scalar(QStringLiteral("select TRANFMOVIM from CHEQUES")).toString(), QStringLiteral("N"));
}

TEST_F(Captura, IssuerNameRedWarningAndTotal) {
    grava({341, 123, 12345, 10, "Maria da Silva", 10000, "N", "N"});
    grava({341, 123, 12345, 11, "Maria da Silva", 25000, "N", "N"});
    // Maria's held cheques add to 100,00 + 250,00 = 350,00; the written-off 999,00 is left out.
    grava({341, 123, 12345, 12, "Maria da Silva", 99900, "S", "N"});  // written off: not in the total
    // D'Ávila's returned cheque makes the name red, and its 50,00 is left out of the total, which
    // is the held 70,00.
    grava({1, 10, 777, 13, "D'Ávila Comércio", 5000, "S", "S"});     // returned
    grava({1, 10, 777, 14, "D'Ávila Comércio", 7000, "N", "N"});
    abre();
    // a new cheque of a known account: the name proposed, the total of the held ones
    le(kValida);
    // Reading a known account proposes the name last stored for it.
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("Maria da Silva"));
    EXPECT_EQ(w->GTotPess->value(), Money::fromCents(35000));
    EXPECT_FALSE(vermelho());
    // a name already typed stays
    f("NOME").setValue(QStringLiteral("OUTRO NOME"));
    // The total follows the name: OUTRO NOME has no cheques, so it is zero.
    w->GCCExit();
    EXPECT_EQ(f("NOME").asString(), QStringLiteral("OUTRO NOME"));
    EXPECT_EQ(w->GTotPess->value(), Money());

    // a name with a quote and accents, typed in any case: red (a returned cheque) and its total
    for (const char* nome : {"D'Ávila Comércio", "d'ávila comércio", "D'ÁVILA COMÉRCIO"}) {
        f("NOME").setValue(QString::fromUtf8(nome));
        w->GNomExit();
        // Upper and lower case, accented letters included, find the same name.
        EXPECT_TRUE(vermelho()) << nome;
        EXPECT_EQ(w->GTotPess->value(), Money::fromCents(7000)) << nome;
    }
    // The quote in the name raised no error box.
    EXPECT_TRUE(rec.entries.empty());
    // a name of no returned cheque: the normal colour again
    f("NOME").setValue(QStringLiteral("maria da silva"));
    w->GNomExit();
    EXPECT_FALSE(vermelho());
    EXPECT_EQ(w->GTotPess->value(), Money::fromCents(35000));
}

TEST_F(Captura, GoodForDateOnAWeekendMovesToMonday) {
    abre();
    for (auto [de, para] : {std::pair{QDate(2024, 7, 6), QDate(2024, 7, 8)}, std::pair{QDate(2024, 7, 7), QDate(2024, 7, 8)},
                            std::pair{QDate(2024, 7, 5), QDate(2024, 7, 5)}}) {
        f("DT_PRE").setValue(de);
        // 6 July 2024 (Saturday) and 7 July (Sunday) both move to Monday 8; Friday 5 stays.
        w->GBomExit();
        EXPECT_EQ(f("DT_PRE").asDate(), para);
    }
}

TEST_F(Captura, WriteOffBlockAndDestination) {
    abre();
    escolhe(w->RBai, 1);  // "Sim"
    EXPECT_EQ(f("SITUACAO").asString(), QStringLiteral("S"));
    // Writing off sets the date to today and the returned status to S, and clears the deposit bank
    // and branch (the branch from its default 1).
    EXPECT_EQ(f("DT_BAIXA").asDate(), QDate::currentDate());
    EXPECT_EQ(f("DEV_SITUACAO").asString(), QStringLiteral("S"));
    EXPECT_EQ(f("DEP_BANCO").asInt(), 0);
    EXPECT_EQ(f("DEP_AGENCIA").asInt(), 0);
    EXPECT_FALSE(w->Panel4->isHidden());
    EXPECT_FALSE(w->GDBan->isHidden());
    EXPECT_TRUE(w->GRepass->isHidden());
    // Repasse swaps the bank and branch fields for the pass-on field.
    escolhe(w->RDes, 1);  // "Repasse"
    EXPECT_EQ(f("TIPO_DEP_REP").asString(), QStringLiteral("R"));
    EXPECT_FALSE(w->GRepass->isHidden());
    EXPECT_TRUE(w->GDBan->isHidden());
    EXPECT_TRUE(w->GDAge->isHidden());
    escolhe(w->RDes, 0);
    EXPECT_TRUE(w->GRepass->isHidden());
    EXPECT_FALSE(w->GDBan->isHidden());
    escolhe(w->RBai, 0);  // "Não"
    EXPECT_EQ(f("SITUACAO").asString(), QStringLiteral("N"));
    // "Não" undoes the write-off: SITUACAO N, no date, block hidden.
    EXPECT_TRUE(f("DT_BAIXA").isNull());
    EXPECT_TRUE(w->Panel4->isHidden());
}

TEST_F(Captura, BankListDoubleClick) {
    abre();
    auto* item = w->LBancos->findItems(QStringLiteral("237-Banco Bradesco S.A."), Qt::MatchExactly).value(0);
    ASSERT_TRUE(item);
    w->LBancos->setCurrentItem(item);
    w->LBancosDblClick();
    // The bank code is taken from the text before the dash.
    EXPECT_EQ(f("COD_BANCO").asInt(), 237);
    EXPECT_EQ(f("DEP_BANCO").asInt(), 0);
    w->LBancos->setCurrentItem(w->LBancos->item(0));
    w->LBancosDblClick();
    EXPECT_EQ(f("COD_BANCO").asInt(), 237);
    // A second double click, on the first item (bank 1), fills DEP_BANCO and leaves COD_BANCO at
    // 237.
    EXPECT_EQ(f("DEP_BANCO").asInt(), 1);
    // Leaving the bank field shows the bank's name.
    w->GBanExit();
    EXPECT_EQ(w->LBanco->text(), QStringLiteral("Banco Bradesco S.A."));
}

TEST_F(Captura, ConfirmNeedsAValueAndClosingDropsTheRow) {
    abre();
    f("COD_BANCO").setValue(1);
    w->BConfClick();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Valor não informado !!!")});
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_EQ(conta(), 0);
    // The refused confirm keeps the unsaved row and what was typed in it.
    EXPECT_EQ(w->FDQuery->state(), data::DsState::Insert);
    EXPECT_EQ(f("COD_BANCO").asInt(), 1);
    f("VALOR").setValue(QVariant::fromValue(Money::fromCents(5)));
    // Closing drops the row even with a value now set.
    w->done(QDialog::Rejected);
    EXPECT_EQ(conta(), 0);
}

TEST_F(Captura, OpensAStoredChequeForEditing) {
    const int s = grava({237, 494, 610011, 1793, "HOTEL VALE VERDE LTDA", 12040, "N", "S"});
    abre(false, s);
    EXPECT_EQ(w->FDQuery->state(), data::DsState::Edit);
    EXPECT_EQ(f("NUMCHEQUE").asInt(), 1793);
    EXPECT_EQ(w->LBanco->text(), QStringLiteral("Banco Bradesco S.A."));
    // Red comes from this cheque's own DEVOLVIDO, with no name lookup needed.
    EXPECT_TRUE(vermelho());  // the cheque itself was returned
    // The sequence appears padded to six digits.
    EXPECT_EQ(w->GCod->text(), QStringLiteral("%1").arg(s, 6, 10, QLatin1Char('0')));
    f("VALOR").setValue(QVariant::fromValue(Money::fromCents(13000)));
    w->BConfClick();
    EXPECT_EQ(conta(), 1);
    EXPECT_EQ(data::toMoney(db.conn().scalar(QStringLiteral("select VALOR from CHEQUES"))), Money::fromCents(13000));
    // After storing, the window offers a blank new cheque.
    EXPECT_EQ(w->FDQuery->state(), data::DsState::Insert);
    // a cheque that is gone (removed elsewhere): a blank new one
    abre(false, s + 100);
    EXPECT_EQ(w->FDQuery->state(), data::DsState::Insert);
}

TEST_F(Captura, EnterAndArrowsWalkTheFormInOrder) {
    abre();
    w->show();
    QApplication::setActiveWindow(w.get());
    QTest::qWait(20);
    w->GCMC7->setFocus();
    // Names the focused control: the first named ancestor that is neither a radio button nor a
    // spin box's inner edit, so date edits and radio groups report the control itself.
    const auto nome = [] {
        QWidget* f = QApplication::focusWidget();
        // date edits and radio groups: the control that holds the inner widget
        for (QWidget* p = f; p; p = p->parentWidget())
            if (!p->objectName().isEmpty() && !qobject_cast<QRadioButton*>(p) && p->objectName() != QLatin1String("qt_spinbox_lineedit"))
                return p->objectName();
        return QString();
    };
    const QStringList ordem{"GBan", "GAge", "GCC", "GChq", "GVal", "GNom", "GFone", "GDta", "GBom", "RBai", "BConf"};
    QStringList visto;
    for (int i = 0; i < ordem.size(); ++i) {
        // Enter and Down alternate, and both must move one stop forward.
        QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Down : Qt::Key_Return);
        QCoreApplication::processEvents();
        visto << nome();
    }
    EXPECT_EQ(visto, ordem);
    for (const char* de : {"GBom", "GFone", "GNom", "GVal"}) {
        w->findChild<QWidget*>(QLatin1String(de))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        // Up from each control lands on the one before it in ordem.
        EXPECT_EQ(nome(), ordem.at(ordem.indexOf(QLatin1String(de)) - 1));
    }
    // The walk ended with the focus on Confirme without pressing it.
    EXPECT_EQ(conta(), 0);  // Enter on the form never stored anything
    w->hide();
}
