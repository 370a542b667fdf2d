#pragma once
// The expense-evolution reports: month by month amounts of document types over a
// range of accounts (reduced codes), summarised per account (P_RELEVDESP) or in
// detail per document type (P_RELEVDESPDETALHE). Both first bring the movement
// summary up to date for the period (P_RESUMOATUAL).
#include "platform/data/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include <QDate>

namespace reports {

report::Layout layoutEvDesp();
report::Layout layoutEvDespDetalhe();

// P_RESUMOATUAL for dti..dtf in a transaction of its own, tried again when another
// workstation is refreshing the same months at that moment.
void atualizaResumo(data::Connection& c, const QDate& dti, const QDate& dtf);

// Accounts redIni..redFin (reduced codes, passed as given), one document type.
report::Prepared prepararEvDesp(data::Connection& c, int redIni, int redFin, const QDate& dti, const QDate& dtf,
                                int tipo, const report::PrepareOptions& options = {});
// Accounts redIni..redFin, document types tdi..tdf.
report::Prepared prepararEvDespDetalhe(data::Connection& c, int redIni, int redFin, const QDate& dti,
                                       const QDate& dtf, int tdi, int tdf, const report::PrepareOptions& options = {});

} // namespace reports
