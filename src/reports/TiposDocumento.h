#pragma once
// The document-type reports: totals by document type of one account, detailed
// (every entry under its type) or summarised (one line per type), from P_RelTTDoc and
// P_RelTTDocR; and the relation by document type over a range of accounts, from P_RELRTDOC.
#include "platform/data/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "reports/LayoutExtrato.h"
#include <QDate>

namespace reports {

report::Layout layoutTTDocDetalhado();
report::Layout layoutTTDocResumido();
report::Layout layoutRTDoc();

// One account, dti..dtf, document types tdi..tdf (passed as given: the procedure
// decides what a first type above the last returns).
report::Prepared prepararTTDoc(data::Connection& c, const BancoAgencia& conta, const QDate& dti, const QDate& dtf,
                               int tdi, int tdf, bool detalhado, const report::PrepareOptions& options = {});

// The accounts from `inicial` to `final` (bank and branch), one line per document type.
report::Prepared prepararRTDoc(data::Connection& c, const BancoAgencia& inicial, const BancoAgencia& final,
                               const QDate& dti, const QDate& dtf, int tdi, int tdf,
                               const report::PrepareOptions& options = {});

} // namespace reports
