// The menu entries of TFPrincipal that open the register windows.
#include "app/UPrincipal.h"
#include "masterdata/UCadAgencias.h"
#include "masterdata/UCadBancos.h"
#include "masterdata/UCadFeriados.h"
#include "masterdata/UCadHistor.h"
#include "masterdata/UCadLancPadrao.h"
#include "masterdata/UCadResumo.h"
#include "masterdata/UCadTipDocum.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"

namespace {
// A window is made, shown modally and destroyed; an error of its opening is shown,
// never carried into the menu's signal.
template <typename Janela>
void abre(TFPrincipal* principal) {
    widgets::guard([principal] {
        Janela janela(principal->FDConnection, principal);
        widgets::showModal(janela);
    });
}
} // namespace

void TFPrincipal::ligaJanelas() {
    connect(Bancos1, &QAction::triggered, this, [this] { abre<TFCadBancos>(this); });
    connect(Agncias1, &QAction::triggered, this, [this] { abre<TFCadAgencias>(this); });
    connect(iposdeDocumento1, &QAction::triggered, this, [this] { abre<TFCadTipDocum>(this); });
    connect(LanamentosPadres1, &QAction::triggered, this, [this] { abre<TFCadLancPadrao>(this); });
    connect(Histricos1, &QAction::triggered, this, [this] { abre<TFCadHistor>(this); });
    connect(ResumodasMovimentaes1, &QAction::triggered, this, [this] { abre<TFCadResumo>(this); });
    connect(ManutenodeFeriados1, &QAction::triggered, this, &TFPrincipal::ManutenodeFeriados1Click);
}

void TFPrincipal::ManutenodeFeriados1Click() { abre<TFCadFeriados>(this); }
