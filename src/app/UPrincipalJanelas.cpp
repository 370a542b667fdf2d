// The menu entries of TFPrincipal that open the register windows.
#include "access/UZEL_Principal.h"
#include "app/Figuras.h"
#include "app/UConecta.h"
#include "app/UPrincipal.h"
#include "app/UCopiaSeguranca.h"
#include "batch/UAtuLancPadr.h"
#include "batch/UAtuLancParcelas.h"
#include "cheques/UCadCheques.h"
#include "ledger/UCadExtSalva.h"
#include "ledger/UCadExtrato.h"
#include "masterdata/UCadAgencias.h"
#include "masterdata/UCadBancos.h"
#include "masterdata/UCadFeriados.h"
#include "masterdata/UCadHistor.h"
#include "masterdata/UCadLancPadrao.h"
#include "masterdata/UCadParam.h"
#include "masterdata/UCadResumo.h"
#include "masterdata/UCadTipDocum.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "reports/URelDisponibilidades.h"
#include "reports/URelEvDesp.h"
#include "reports/URelEvDespDetalhe.h"
#include "reports/URelExtrato.h"
#include "reports/URelExtratoContas.h"
#include "reports/URelRTDoc.h"
#include "reports/URelTTDoc.h"
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

namespace {
// A window is made, shown modally and destroyed; an error of its opening is shown,
// never carried into the menu's signal.
template <typename Janela>
void abre(TFPrincipal* principal) {
    widgets::guard([principal] {
        // The window lives on the lambda's stack, so it is destroyed as soon as showModal returns.
        Janela janela(principal->FDConnection, principal);
        widgets::showModal(janela);
    });
}

// A report window: the same, starting its exports in the program's folder.
template <typename Janela>
void abreRelatorio(TFPrincipal* principal) {
    widgets::guard([principal] {
        Janela janela(principal->FDConnection, principal->DirAplic, principal);
        widgets::showModal(janela);
    });
}
} // namespace

// Wires each menu action to the window it opens. criaMenu calls this after creating the actions,
// because every connect here needs those QAction pointers already set.
void TFPrincipal::ligaJanelas() {
    // Register windows get only the connection through abre. Report windows also get DirAplic
    // through abreRelatorio.
    connect(Bancos1, &QAction::triggered, this, [this] { abre<TFCadBancos>(this); });
    connect(Agncias1, &QAction::triggered, this, [this] { abre<TFCadAgencias>(this); });
    connect(iposdeDocumento1, &QAction::triggered, this, [this] { abre<TFCadTipDocum>(this); });
    connect(LanamentosPadres1, &QAction::triggered, this, [this] { abre<TFCadLancPadrao>(this); });
    connect(Histricos1, &QAction::triggered, this, [this] { abre<TFCadHistor>(this); });
    connect(ResumodasMovimentaes1, &QAction::triggered, this, [this] { abre<TFCadResumo>(this); });
    connect(ManutenodeFeriados1, &QAction::triggered, this, &TFPrincipal::ManutenodeFeriados1Click);
    connect(Parmetros1, &QAction::triggered, this, &TFPrincipal::Parmetros1Click);
    // opening these menus checks the company record first
    for (QAction* menu : {Movimentao1, Relatrios1})
        connect(menu->menu(), &QMenu::aboutToShow, this, widgets::guarded([this] { confereEmpresa(); }));
    connect(Extrato1, &QAction::triggered, this, [this] { abreRelatorio<TFRelExtrato>(this); });
    // This entry is built by hand because its window takes a third folder, DirHist, which neither
    // template passes.
    connect(ExtratoporContas1, &QAction::triggered, this, [this] {
        widgets::guard([this] {
            TFRelExtratoContas janela(FDConnection, DirAplic, DirHist, this);  // its PDFs go to the history folder
            widgets::showModal(janela);
        });
    });
    connect(Disponibilidades1, &QAction::triggered, this, [this] { abreRelatorio<TFRelDisponibilidades>(this); });
    connect(RelaodeBancos1, &QAction::triggered, this, [this] { abreRelatorio<TFRelTTDoc>(this); });
    connect(otaispTDocumento1, &QAction::triggered, this, [this] { abreRelatorio<TFRelRTDoc>(this); });
    connect(RelEvoluoDespesasResumido1, &QAction::triggered, this, [this] { abreRelatorio<TFRelEvDesp>(this); });
    connect(RelEvoluoDespesasDetalhado1, &QAction::triggered, this, [this] { abreRelatorio<TFRelEvDespDetalhe>(this); });
    connect(MovimentaoBancria1, &QAction::triggered, this, &TFPrincipal::MovimentaoBancria1Click);
    connect(AtualizaLanamentosPadres1, &QAction::triggered, this, [this] { abre<TFAtuLancPadr>(this); });
    connect(LanamentoemParcelas1, &QAction::triggered, this, [this] { abre<TFAtuLancParcelas>(this); });
    connect(ControledeUsurios1, &QAction::triggered, this, &TFPrincipal::ControledeUsurios1Click);
    connect(ManutenodeCheques1, &QAction::triggered, this, &TFPrincipal::ManutenodeCheques1Click);
}

void TFPrincipal::ManutenodeFeriados1Click() { abre<TFCadFeriados>(this); }

// the cheque register; the capture window it opens reads Chq_Novo and Chq_Seq from here
void TFPrincipal::ManutenodeCheques1Click() {
    widgets::guard([this] {
        TFCadCheques FCadCheques(FDConnection, {Chq_Novo, Chq_Seq, Dono, DirAplic}, this);
        widgets::showModal(FCadCheques);
    });
}

void TFPrincipal::Parmetros1Click() { abre<TFCadParam>(this); }

// Opens the same parameters window as the Parâmetros entry, because the company record is the
// PARAMETROS row.
void TFPrincipal::CadastroDeEmpresa() { abre<TFCadParam>(this); }

// A failed check opens the parameters window, but nothing that follows is blocked. This is used on
// aboutToShow of Movimentação and Relatórios and by MovimentaoBancria1Click.
void TFPrincipal::confereEmpresa() {
    if (!VerCadEmpresa()) CadastroDeEmpresa();
}

// The statement window opens after the check, whatever its answer.
void TFPrincipal::MovimentaoBancria1Click() {
    widgets::guard([this] {
        confereEmpresa();
        TFCadExtrato janela(FDConnection, this);
        janela.pastaExtratos = TFCadExtSalva::pastaPadrao(DirAplic);
        // the statement's database button: the chooser, when this company has a connections file
        janela.trocaBanco = [this, &janela] {
            // Trailing slashes and backslashes are removed so the separator is added once:
            // "/dados/" becomes "/dados/Sistemas.xml" with a '/' separator. An empty folder gives
            // a bare "Sistemas.xml", resolved against the current directory.
            QString pasta = FDConnection.scalar(QStringLiteral("SELECT PASTA_CONECTA FROM Parametros")).toString().trimmed();
            while (pasta.endsWith(QLatin1Char('/')) || pasta.endsWith(QLatin1Char('\\'))) pasta.chop(1);
            const QString arquivo =
                pasta.isEmpty() ? QStringLiteral("Sistemas.xml") : pasta + QDir::separator() + QStringLiteral("Sistemas.xml");
            // false tells the statement window there is no chooser. true comes after the
            // connection dialog closes, whatever was chosen in it.
            if (!QFileInfo::exists(arquivo)) return false;
            TFConecta conecta(FDConnection, &janela);
            widgets::showModal(conecta);
            return true;
        };
        widgets::showModal(janela);
    });
}

void TFPrincipal::CopiadeSeguranca1Click() {
    // Only a Master user gets the backup window; anyone else gets nothing, not even a message.
    if (!Master) return;
    // The backup window receives the connection's params, not the connection itself.
    TFCopiaSeguranca FCopiaSeguranca(FDConnection.params, this);
    widgets::showModal(FCopiaSeguranca);
}

void TFPrincipal::ControledeUsurios1Click() {
    if (!Master) return;
    widgets::guard([this] {
        acesso::TFZEL_Principal FZEL_Principal(FDConnection, this);
        // The user window is told who is logged in before it is shown.
        FZEL_Principal.usuarioConectado = CodigoDoUsuario;
        FZEL_Principal.Image1->setPixmap(app::figura(QStringLiteral(":/icons/usuarios.svg"), QSize(200, 200)));
        widgets::showModal(FZEL_Principal);
    });
}
