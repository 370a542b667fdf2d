#pragma once
// The statements of a range of accounts ("EXTRATO", one group per account, the
// footer text of the company record at the end): its layout and its rows, from the
// selectable procedure P_RELEXTRATOCONTAS.
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "platform/report/Rows.h"
#include "reports/LayoutExtrato.h"
#include <QDate>

namespace reports {

// The variable of the footer printed after the last account.
inline const QString kRodape = QStringLiteral("Rodape");

report::Layout layoutExtratoContas();

// "select * from P_RELEXTRATOCONTAS(:BanI,:AgeI,:BanF,:AgeF,:DtI,:DtF) Order By
// bancagen,Data,documento,Sequencia", open and read forward by the report.
class DadosExtratoContas {
public:
    DadosExtratoContas(data::Connection& c, const BancoAgencia& inicial, const BancoAgencia& final, const QDate& dti,
                       const QDate& dtf);
    report::RowSource& rows() { return rows_; }

private:
    data::Query q_;
    report::QueryRows rows_;
};

// The accounts from `inicial` to `final` (bank and branch; the procedure decides
// which fall in between) for dti..dtf, laid out; options.variables[kRodape] is the footer.
report::Prepared prepararExtratoContas(data::Connection& c, const BancoAgencia& inicial, const BancoAgencia& final,
                                       const QDate& dti, const QDate& dtf, const report::PrepareOptions& options = {});

// One account's statement in this layout: what the PDF batch writes per account.
inline report::Prepared prepararExtratoConta(data::Connection& c, const BancoAgencia& conta, const QDate& dti,
                                             const QDate& dtf, const report::PrepareOptions& options = {}) {
    return prepararExtratoContas(c, conta, conta, dti, dtf, options);
}

} // namespace reports
