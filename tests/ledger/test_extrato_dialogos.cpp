// The statement window's buttons open the side views, the chart and the batch windows
// with its working state, and the difference is booked through its own rules.
#include "Fixture.h"
#include "batch/UAtuLancPadr.h"
#include "batch/UAtuLancParcelas.h"
#include "ledger/UCadExtrato_Dif.h"
#include "ledger/UCadExtrato_Disp.h"
#include "ledger/UGrafSaldo.h"
#include "platform/widgets/Edits.h"
#include <QChart>
#include <QApplication>
#include <QComboBox>
#include <QLineSeries>
#include <QTest>
#include <QPushButton>

using namespace ledgertest;

namespace {
// Builds a QString from UTF-8, so literals with non-ASCII text compare with widget text exactly as
// written.
QString S(const char* s) { return QString::fromUtf8(s); }
}

TEST_F(Extrato, ButtonsOpenTheirWindowsWithTheWorkingState) {
    // Amounts are in cents: this is one entry of 1.000,00 on account 2, which the difference
    // window must show as its system balance.
    lanca(2, hoje.addDays(-2), 1, "C", 100000, true);
    // Adds a credit document type, so one exists for the difference booked as 'C' below.
    conn().execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (9, 'JUROS', 'C')"));
    auto w = abre();
    // The checks below compare every window against account 2, so the statement must be working on
    // it.
    ASSERT_EQ(w->mov->CCC, 2);
    QStringList abertas;
    // Each dialog that would run modally comes here instead. The handler records its class, drives
    // it, and returns a result without blocking.
    widgets::setModalHandler([&](QDialog& d) -> int {
        abertas << QString::fromLatin1(d.metaObject()->className());
        if (auto* f = dynamic_cast<TFCadExtrato_Dif*>(&d)) {
            // FormShow is called by hand because the handler replaces showing the window. It is
            // what fills the fields from the owner's state.
            f->FormShow();
            EXPECT_EQ(f->GCC->currentText(), w->GCC->currentText());
            EXPECT_EQ(f->GVrSis->value(), R(100000));
            f->GVrExt->setText(QStringLiteral("1.250,00"));
            // The change handler is run directly, so the difference is worked out from the typed
            // amount before BTransfClick books it.
            f->GVrExtChange();
            f->BTransfClick();
            // Only the difference window hands back its own result; every other window falls
            // through to Rejected.
            return f->result();
        }
        if (auto* f = dynamic_cast<TFCadExtrato_Disp*>(&d)) {
            f->FormShow();
            EXPECT_EQ(f->GDtD->date(), w->mov->CDta);
        }
        if (auto* f = dynamic_cast<TFAtuLancPadr*>(&d)) {
            // This window gets no FormShow: its account list is checked as the statement window
            // handed it over.
            EXPECT_EQ(f->contasExtrato.size(), w->GCC->count());
        }
        if (auto* f = dynamic_cast<TFAtuLancParcelas*>(&d)) {
            f->FormShow();
            EXPECT_EQ(f->GCC->count(), w->GCC->count());
        }
        if (auto* f = dynamic_cast<TFGrafSaldo*>(&d)) {
            f->FormShow();
            EXPECT_EQ(f->grafico->title(), QStringLiteral("SALDO: ") + w->GCC->currentText());
        }
        return int(QDialog::Rejected);
    });
    // The order of the clicks fixes the order of the class names expected below.
    for (QPushButton* b : {w->BLancSaldo, w->BDisponib, w->BLancPadr, w->BParcelas, w->BGraf}) {
        EXPECT_TRUE(b->isEnabled());
        b->click();
    }
    // Clears the handler so later dialogs are not caught by a lambda that captures this test's
    // locals.
    widgets::setModalHandler({});
    EXPECT_EQ(abertas, QStringList({"TFCadExtrato_Dif", "TFCadExtrato_Disp", "TFAtuLancPadr", "TFAtuLancParcelas",
                                    "TFGrafSaldo"}));
    // Only one line is new: 1.250,00 typed minus 1.000,00 in the system is a credit of 250,00, and
    // the balance becomes 1.000,00 + 250,00 = 1.250,00.
    const std::vector<Linha> l = linhas(2);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l.back().tipoDc, QStringLiteral("C"));
    EXPECT_EQ(l.back().valor, R(25000));
    EXPECT_EQ(l.back().saldoPrev, R(125000));
    // The stored running balances of account 2 must still agree with its entries after the
    // booking.
    confereSaldos(2);
    // rec collects every message shown. Any entry means a window complained, and its text becomes
    // the failure message.
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}

// A date typed into a side window and confirmed by the button's Alt key, the focus still
// in the date, is the date the window works with: the difference is booked on it, the
// availability is of that day, the chart starts there.
TEST_F(Extrato, SideWindowsWorkWithTheDateTypedBeforeTheAltKey) {
    // Credits of 100,00 ten days back and 50,00 two days back. A date typed five days back falls
    // between them, so its balance (100,00) differs from today's.
    lanca(2, hoje.addDays(-10), 1, "C", 10000, true);
    lanca(2, hoje.addDays(-2), 2, "C", 5000, true);
    conn().execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (9, 'JUROS', 'C')"));
    auto w = abre();
    const QDate digitada = hoje.addDays(-5);
    // Counts the entries on the typed date: 0 before the cases run, 1 once the difference is
    // booked there.
    const auto doDia = [&] {
        return conn().scalar(QStringLiteral("select count(*) from EXTRATO where COD_CTREDUZ = 2 and DATA = :d"),
                             {{"d", digitada}}).toInt();
    };
    struct Caso {
        const char* nome;
        QPushButton* botao;
        Qt::Key tecla;
        std::function<QLineEdit*(QDialog&)> campo;   // readies the window; the date to type into
        std::function<bool(QDialog&)> feito;         // the action ran with the typed date
    };
    const Caso casos[] = {
        {"availability", w->BDisponib, Qt::Key_R,
         [](QDialog& d) { return dynamic_cast<TFCadExtrato_Disp&>(d).GDtD->lineEdit(); },
         // 1.000,00 + 50,00 of the other active accounts, 100,00 of this one (50,00 comes later)
         [](QDialog& d) { return dynamic_cast<TFCadExtrato_Disp&>(d).GSNor->text() == S("R$1.150,00"); }},
        {"chart", w->BGraf, Qt::Key_R,
         [](QDialog& d) { return dynamic_cast<TFGrafSaldo&>(d).GDti->lineEdit(); },
         [&](QDialog& d) {
             const QLineSeries* s = dynamic_cast<TFGrafSaldo&>(d).serie;
             // Points start at the first day with a balance and run to the default end, 30 days
             // ahead. From the typed date that is 5 + 30 + 1 = 36 points.
             return s->count() == 36 && QDateTime::fromMSecsSinceEpoch(qint64(s->at(0).x())).date() == digitada;
         }},
        {"difference", w->BLancSaldo, Qt::Key_G,
         [](QDialog& d) {
             auto& f = dynamic_cast<TFCadExtrato_Dif&>(d);
             f.GVrExt->setFocus();
             QApplication::processEvents();   // the amount is selected when the focus arrives
             QTest::keyClicks(f.GVrExt, S("1.250,00"));
             return f.GDta->lineEdit();
         },
         [&](QDialog&) { return doDia() == 1; }},
    };
    // The typed date starts empty, so a count of 1 later can only come from the booking.
    ASSERT_EQ(doDia(), 0);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        bool aberto = false;
        // The window is really shown and activated, so focus and Alt shortcuts behave as they do
        // for an operator.
        widgets::setModalHandler([&](QDialog& d) {
            aberto = true;
            d.show();
            QApplication::setActiveWindow(&d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            QLineEdit* campo = c.campo(d);
            campo->setFocus();
            QApplication::processEvents();
            // The action must not already hold before typing; otherwise its success below would
            // not prove that the typed date was used.
            EXPECT_FALSE(c.feito(d));
            // Selecting first makes the typed digits replace the whole date instead of being
            // inserted into it.
            campo->selectAll();
            QTest::keyClicks(campo, digitada.toString(QStringLiteral("ddMMyyyy")));
            // The focus must still be in the date when the Alt key arrives: that is the case under
            // test.
            EXPECT_EQ(QApplication::focusWidget(), campo);
            QTest::keyClick(&d, c.tecla, Qt::AltModifier);
            // Waits up to 3 seconds, since the action may finish through queued events.
            EXPECT_TRUE(QTest::qWaitFor([&] { return c.feito(d); }, 3000));
            // A window the action left open is rejected here so that the modal call returns.
            if (d.isVisible()) d.reject();
            return d.result();
        });
        c.botao->click();
        widgets::setModalHandler({});
        EXPECT_TRUE(aberto);
    }
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
    confereSaldos(2);
}
