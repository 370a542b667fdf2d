// The entry dialog's chain of confirmations, and transfers between accounts.
#include "Fixture.h"
#include "ledger/UCadExtrato_Dig.h"
#include "ledger/UCadExtrato_Tranf.h"
#include "masterdata/UConsHistor.h"
#include "masterdata/UConsTipDocum.h"
#include "platform/widgets/Contraste.h"
#include "platform/widgets/DBControls.h"
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolButton>

using namespace ledgertest;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST_F(Extrato, EntryDialogChainsConfirmations) {
    auto w = abre();   // account 2, opening row only
    data::Dataset& q = *w->FDQuery;
    const QDate dia = hoje.addDays(-3);
    {
        TFCadExtrato_Dig d(*w, w.get());
        d.FormShow();
        EXPECT_EQ(d.GAgeConta->text(), S("0002-ALFA-Norte (1/20)"));
        EXPECT_EQ(q.state(), data::DsState::Insert);
        EXPECT_TRUE(d.GTp->count() >= 4);
        EXPECT_EQ(d.GTp->itemText(0), S("                 0005"));
        EXPECT_EQ(d.GTp->itemText(1), S("CHEQUE           0001"));
        // first entry: a date, a type (its name becomes the history), a value typed as the user types it
        q[QStringLiteral("DATA")].setValue(dia);
        q[QStringLiteral("COD_TPDOCUM")].setValue(3);
        EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), S("TARIFA"));
        d.GVal->setFocus();
        d.GVal->setText(S("1.234,56"));
        d.GVal->setModified(true);
        // settled: today's date; back to open keeps the date
        q[QStringLiteral("BAIXADO")].setValue(QStringLiteral("S"));
        EXPECT_EQ(q[QStringLiteral("DT_BAIXA")].asDate(), hoje);
        q[QStringLiteral("BAIXADO")].setValue(QStringLiteral("N"));
        EXPECT_EQ(q[QStringLiteral("DT_BAIXA")].asDate(), hoje);
        EXPECT_TRUE(d.GDtB->isHidden());
        d.BConfClick();
        ASSERT_EQ(conta(2), 2);
        EXPECT_EQ(linhas(2)[1].valor, R(123456));
        EXPECT_EQ(linhas(2)[1].documento, 1);
        // the next row carries date, type and side
        EXPECT_EQ(q.state(), data::DsState::Insert);
        EXPECT_EQ(q[QStringLiteral("DATA")].asDate(), dia);
        EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 3);
        EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), S("TARIFA"));
        EXPECT_EQ(q[QStringLiteral("DOCUMENTO")].asInt(), 2);
        q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(R(500)));
        q[QStringLiteral("TIPO_DC")].setValue(QStringLiteral("C"));
        d.BConfClick();
        EXPECT_EQ(conta(2), 3);
        // F8-His.Ant.: the previous entry's type, history and side, value 0, focus on the value
        q[QStringLiteral("COD_TPDOCUM")].setValue(1);
        d.BHisClick();
        EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 3);
        EXPECT_EQ(q[QStringLiteral("TIPO_DC")].asString(), S("C"));
        EXPECT_EQ(q[QStringLiteral("VALOR")].asMoney(), R(0));
        // an incomplete row: nothing stored, nothing said, the dialog stays on it
        q[QStringLiteral("COD_TPDOCUM")].setValue(0);
        q[QStringLiteral("HISTORICO")].setValue(QString());
        d.BConfClick();
        EXPECT_EQ(q.state(), data::DsState::Insert);
        EXPECT_EQ(conta(2), 3);
        EXPECT_TRUE(rec.entries.empty());
        d.reject();   // the third, unconfirmed row goes away
    }
    EXPECT_EQ(q.state(), data::DsState::Browse);
    EXPECT_EQ(conta(2), 3);
    EXPECT_TRUE(q[QStringLiteral("BAIXADO")].readOnly);
    confereSaldos(2);
}

// A whole entry typed with Enter alone, from the date to "&Confirma": the lookup buttons
// are not stops, the side is one stop (the chosen one), the hidden settle date is skipped.
TEST_F(Extrato, EntryDialogByKeyboard) {
    auto w = std::make_unique<TFCadExtrato>(conn());
    w->show();   // runs FormShow
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    widgets::setModalHandler([](QDialog& d) {
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        auto& dig = static_cast<TFCadExtrato_Dig&>(d);
        const auto foco = [] { return QApplication::focusWidget(); };
        const auto enter = [&] {
            QTest::keyClick(foco(), Qt::Key_Return);
            QApplication::processEvents();
        };
        const auto nome = [](QWidget* x) { return x ? x->objectName().toStdString() : std::string("(nenhum)"); };
        EXPECT_EQ(foco(), dig.GDta->lineEdit());
        enter();
        EXPECT_EQ(foco(), dig.GTp) << nome(foco());
        QTest::keyClicks(dig.GTp, S("DEP"));
        EXPECT_EQ(dig.GTp->currentText(), S("DEPOSITO         0002"));
        enter();
        EXPECT_EQ(foco(), dig.GHis) << nome(foco());
        QTest::keyClick(dig.GHis, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dig.GHis, S("DEPOSITO DO DIA"));
        enter();
        EXPECT_EQ(foco(), dig.GTip->findChildren<QRadioButton*>().value(1)) << nome(foco());  // "Crédito", from the type
        enter();
        EXPECT_EQ(foco(), dig.GVal) << nome(foco());
        QTest::keyClicks(dig.GVal, S("1.234,56"));
        enter();
        EXPECT_EQ(foco(), dig.Gsit->findChildren<QRadioButton*>().value(0)) << nome(foco());  // "Em Aberto"
        enter();
        EXPECT_EQ(foco(), dig.BConf) << nome(foco());
        enter();
        EXPECT_EQ(foco(), dig.GDta->lineEdit()) << nome(foco());   // the next entry starts on the date
        // Enter on "F8-His.Ant." moves on instead of pressing it
        dig.BHis->setFocus();
        enter();
        EXPECT_NE(foco(), dig.BHis);
        EXPECT_FALSE(dig.CTDoc->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(dig.BHist->focusPolicy() & Qt::TabFocus);
        dig.reject();
        return d.result();
    });
    QTest::keyClick(w->GrExt, Qt::Key_F1);
    widgets::setModalHandler({});
    const auto l = linhas(2);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].historico, S("DEPOSITO DO DIA"));
    EXPECT_EQ(l[1].tipoDc, S("C"));
    EXPECT_EQ(l[1].valor, R(123456));
    EXPECT_EQ(w->FDQuery->state(), data::DsState::Browse);
    confereSaldos(2);
    w->hide();
}

TEST_F(Extrato, TransferWritesTheMirrorEntry) {
    const QDate dia = hoje.addDays(-4);
    lanca(1, dia, 7, "D", 50000, false, 1, S("TRANSF P/ NORTE"));
    auto w = abre();
    w->GCC->setCurrentIndex(0);
    w->MudaCC();
    data::Dataset& q = *w->FDQuery;
    q.locate(QStringLiteral("DOCUMENTO"), 7);
    struct Caso { const char* nome; int docsAntes; bool debito; int docEsperado; const char* lado; };
    const Caso casos[] = {{"empty day keeps the number", 0, false, 7, "C"},
                          {"the day also has 1..3: one above the highest", 3, false, 8, "C"},
                          {"debit chosen", 0, true, 9, "D"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (int i = 1; i <= c.docsAntes; ++i) lanca(2, dia, i, "C", 100 * i);
        TFCadExtrato_Tranf t(*w, w.get());
        t.FormShow();
        ASSERT_EQ(t.GCC->count(), 2);   // every account but the statement's
        EXPECT_EQ(t.GCC->itemText(0), S("0002-ALFA-Norte (1/20)"));
        EXPECT_TRUE(t.GDCCredito->isChecked());   // the mirror of a debit is a credit
        if (c.debito) t.GDCDebito->setChecked(true);
        t.BConfTransfClick();
        EXPECT_EQ(t.result(), QDialog::Accepted);
        const auto l = linhas(2);
        auto achado = std::find_if(l.begin(), l.end(), [&](const Linha& x) {
            return x.documento == c.docEsperado && x.historico == S("TRANSF P/ NORTE");
        });
        ASSERT_NE(achado, l.end());
        EXPECT_EQ(achado->data, dia);
        EXPECT_EQ(achado->tipoDc, QString::fromLatin1(c.lado));
        EXPECT_EQ(achado->valor, R(50000));
        EXPECT_EQ(achado->tpdocum, 1);
        EXPECT_EQ(achado->baixado, S("N"));
        confereSaldos(2);
        confereSaldos(1);
        EXPECT_EQ(w->mov->CCC, 1);   // the statement still shows account 1
        q.locate(QStringLiteral("DOCUMENTO"), 7);
    }
    EXPECT_EQ(conta(1), 1);   // the source is left as it was
    // the same account: the message, nothing written, the dialog stays
    TFCadExtrato_Tranf t(*w, w.get());
    t.FormShow();
    t.GCC->addItem(w->GCC->itemText(0));
    t.GCC->setCurrentIndex(t.GCC->count() - 1);
    t.BConfTransfClick();
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].text, S("Atenção: É a mesma conta..."));
    EXPECT_EQ(t.result(), 0);
}

TEST_F(Extrato, EntryDialogLooksUpTypesAndHistories) {
    conn().execute(QStringLiteral("insert into HISTORICOS (SEQUENCIA, COD_TPDOCUM, HISTORICO, ATIVO) "
                                  "values (1, 2, 'DEPOSITO CLIENTE ZETA', 'S')"));
    auto w = abre();
    data::Dataset& q = *w->FDQuery;
    TFCadExtrato_Dig d(*w, w.get());
    d.show();   // runs FormShow
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    int aberturas = 0;
    widgets::setModalHandler([&](QDialog& janela) {
        ++aberturas;
        auto* j = dynamic_cast<widgets::JanelaCadastro*>(&janela);
        EXPECT_NE(j, nullptr);
        j->FormShow();
        data::Dataset* lista = j->DBGrid1->dataset();
        if (aberturas == 1) {   // the type: DEPOSITO
            lista->locate(QStringLiteral("COD_TPDOCUM"), 2);
            static_cast<TFConsTipDocum&>(janela).OK = true;
        } else if (aberturas == 2) {   // the history
            lista->locate(QStringLiteral("HISTORICO"), S("DEPOSITO CLIENTE ZETA"));
            static_cast<TFConsHistor&>(janela).OK = true;
        }   // the third closes without a choice
        return int(QDialog::Accepted);
    });
    d.CTDocClick();
    EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 2);
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), S("DEPOSITO"));
    EXPECT_EQ(QApplication::focusWidget(), d.GTp);   // each lookup leaves the focus on the type
    d.BHistClick();
    EXPECT_EQ(q[QStringLiteral("HISTORICO")].asString(), S("DEPOSITO CLIENTE ZETA"));
    EXPECT_EQ(QApplication::focusWidget(), d.GTp);
    d.CTDocClick();
    EXPECT_EQ(q[QStringLiteral("COD_TPDOCUM")].asInt(), 2);
    EXPECT_EQ(aberturas, 3);
    widgets::setModalHandler({});
}

// "Débito" on red and "Crédito" on blue read: each item of the group is drawn in the
// text colour that reads on the group's background.
TEST_F(Extrato, EntryDialogSideReadsOnItsColour) {
    auto w = abre();
    TFCadExtrato_Dig d(*w, w.get());
    d.FormShow();
    data::Dataset& q = *w->FDQuery;
    for (const char* lado : {"D", "C"}) {
        q[QStringLiteral("TIPO_DC")].setValue(QString::fromLatin1(lado));
        d.GTipChange();
        const QColor fundo = d.GTip->palette().color(QPalette::Window);
        EXPECT_EQ(fundo, QString::fromLatin1(lado) == QLatin1String("C") ? QColor(0, 0, 255) : QColor(255, 0, 0));
        // the group's title, in the colour the style draws it
        QStyleOptionGroupBox titulo;
        titulo.initFrom(d.GTip);
        const QColor corTitulo = QColor::fromRgba(QRgb(d.GTip->style()->styleHint(QStyle::SH_GroupBox_TextLabelColor, &titulo, d.GTip)));
        EXPECT_GE(widgets::contraste(corTitulo, fundo), widgets::kContrasteMinimo) << lado << " title";
        const QList<QRadioButton*> itens = d.GTip->findChildren<QRadioButton*>();
        ASSERT_EQ(itens.size(), 2);
        for (QRadioButton* r : itens)
            for (auto papel : {QPalette::WindowText, QPalette::ButtonText})
                EXPECT_GE(widgets::contraste(r->palette().color(papel), fundo), widgets::kContrasteMinimo)
                    << lado << " " << r->text().toStdString() << " role " << int(papel);
        // the round indicator keeps its mark visible on its own background
        for (QRadioButton* r : itens)
            EXPECT_GE(widgets::contraste(r->palette().color(QPalette::Text), r->palette().color(QPalette::Base)),
                      widgets::kContrasteMinimo) << lado << " indicator of " << r->text().toStdString();
    }
    q.cancel();
}
