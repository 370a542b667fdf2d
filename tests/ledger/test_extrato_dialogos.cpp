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
#include <QComboBox>
#include <QPushButton>

using namespace ledgertest;

TEST_F(Extrato, ButtonsOpenTheirWindowsWithTheWorkingState) {
    lanca(2, hoje.addDays(-2), 1, "C", 100000, true);
    conn().execute(QStringLiteral("insert into TP_DOCUM (COD_TPDOCUM, DESCRICAO, TIPO_DC) values (9, 'JUROS', 'C')"));
    auto w = abre();
    ASSERT_EQ(w->mov->CCC, 2);
    QStringList abertas;
    widgets::setModalHandler([&](QDialog& d) -> int {
        abertas << QString::fromLatin1(d.metaObject()->className());
        if (auto* f = dynamic_cast<TFCadExtrato_Dif*>(&d)) {
            f->FormShow();
            EXPECT_EQ(f->GCC->currentText(), w->GCC->currentText());
            EXPECT_EQ(f->GVrSis->value(), R(100000));
            f->GVrExt->setText(QStringLiteral("1.250,00"));
            f->GVrExtChange();
            f->BTransfClick();
            return f->result();
        }
        if (auto* f = dynamic_cast<TFCadExtrato_Disp*>(&d)) {
            f->FormShow();
            EXPECT_EQ(f->GDtD->date(), w->mov->CDta);
        }
        if (auto* f = dynamic_cast<TFAtuLancPadr*>(&d)) {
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
    for (QPushButton* b : {w->BLancSaldo, w->BDisponib, w->BLancPadr, w->BParcelas, w->BGraf}) {
        EXPECT_TRUE(b->isEnabled());
        b->click();
    }
    widgets::setModalHandler({});
    EXPECT_EQ(abertas, QStringList({"TFCadExtrato_Dif", "TFCadExtrato_Disp", "TFAtuLancPadr", "TFAtuLancParcelas",
                                    "TFGrafSaldo"}));
    const std::vector<Linha> l = linhas(2);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l.back().tipoDc, QStringLiteral("C"));
    EXPECT_EQ(l.back().valor, R(25000));
    EXPECT_EQ(l.back().saldoPrev, R(125000));
    confereSaldos(2);
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(QStringLiteral(" | ")).toStdString();
}
