/*
 * Turns a reason text from documentos into a result: an empty reason means valid, and any other
 * reason is shown in an error box and gives false.
 */
#include "app/UZELaux.h"
#include "masterdata/DigitosVerificadores.h"
#include "platform/widgets/Messages.h"

namespace {

bool mostra(const QString& motivo) {
    if (motivo.isEmpty()) return true;
    widgets::showError(motivo, documentos::tituloDoErro());
    return false;
}

} // namespace

bool ValidaCPF(const QString& cpf) { return mostra(documentos::motivoCPF(cpf)); }

bool ValidaCNPJ(const QString& cnpj) { return mostra(documentos::motivoCNPJ(cnpj)); }
