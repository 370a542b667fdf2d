#pragma once
// The printed lists of received cheques: A4 landscape, one line per cheque in the
// order of the list, the count and the sum of the values after the last line.
#include "platform/report/Layout.h"

namespace cheques {

enum class ListaCheques { Geral, Devolvidos };

QString tituloLista(ListaCheques tipo);  // "CHEQUES RECEBIDOS" / "... - DEVOLVIDOS"
report::Layout layoutCheques(ListaCheques tipo);

} // namespace cheques
