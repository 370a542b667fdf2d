// The menu entries of TFPrincipal that open the register windows.
#include "app/UPrincipal.h"
#include "masterdata/UCadFeriados.h"
#include "platform/widgets/Messages.h"

namespace {
template <typename Janela>
void abre(TFPrincipal* principal) {
    Janela janela(principal->FDConnection, principal);
    widgets::showModal(janela);
}
} // namespace

void TFPrincipal::ligaJanelas() {
    connect(ManutenodeFeriados1, &QAction::triggered, this, &TFPrincipal::ManutenodeFeriados1Click);
}

void TFPrincipal::ManutenodeFeriados1Click() { abre<TFCadFeriados>(this); }
