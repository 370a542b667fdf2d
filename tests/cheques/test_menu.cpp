// The main menu's "Manutenção de Cheques": the register opens, and a new cheque from it
// reaches the capture window through the main window's Chq_Novo / Chq_Seq.
#include "app/UPrincipal.h"
#include "cheques/UCadCheques.h"
#include "cheques/UCadCheques1.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QAction>
#include <gtest/gtest.h>

// The register opens from inside the menu's modal run, and its "new" opens the capture inside the
// same handler, so both dialogs show up in order.
TEST(MenuCheques, OpensTheRegisterAndHandsTheChequeOverThroughTheMainWindow) {
    testsupport::TestDb db;
    widgets::MessageRecorder rec;
    TFPrincipal principal(db.conn());
    principal.Dono = QStringLiteral("EMPRESA MODELO LTDA");
    QStringList abertas;
    bool novoNaCaptura = false;
    widgets::setModalHandler([&](QDialog& d) -> int {
        abertas << d.windowTitle();
        if (auto* r = dynamic_cast<TFCadCheques*>(&d)) {
            r->FormShow();
            EXPECT_EQ(r->frxReport1GetValue(QStringLiteral("Dono")).toString(), QStringLiteral("EMPRESA MODELO LTDA"));
            r->BNovoClick();
        } else if (auto* c = dynamic_cast<TFCadCheques1*>(&d)) {
            // Read while the capture is open: the main window holds the "new" flag at that moment.
            novoNaCaptura = principal.Chq_Novo;
            c->FormShow();
            EXPECT_EQ(c->FDQuery->state(), data::DsState::Insert);
        }
        // Both dialogs are closed without saving.
        return QDialog::Rejected;
    });
    principal.ManutenodeCheques1->trigger();
    widgets::setModalHandler({});
    EXPECT_EQ(abertas, (QStringList{QStringLiteral("Consulta Cheques"), QStringLiteral("Cadastro de Cheques")}));
    EXPECT_TRUE(novoNaCaptura);
    // After the capture closes, the main window's flag and sequence are back to false and 0.
    EXPECT_FALSE(principal.Chq_Novo);
    EXPECT_EQ(principal.Chq_Seq, 0);
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join('\n').toStdString();
}
