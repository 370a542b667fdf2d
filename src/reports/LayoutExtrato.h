#pragma once
// The statement of one account for a period ("EXTRATO"): its layout and its rows,
// from the selectable procedure P_RELEXTR01.
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/report/Engine.h"
#include "platform/report/Layout.h"
#include "platform/report/Rows.h"
#include "reports/Conta.h"
#include <QDate>
#include <memory>

namespace reports {

report::Layout layoutExtrato();

// The open data source of the statement: "select * from P_RELEXTR01(:Ban,:Age,:Dti,:DtF,:Tp)"
// with Tp "T" (every entry), read forward by the report.
class DadosExtrato {
public:
    DadosExtrato(data::Connection& c, const BancoAgencia& conta, const QDate& dti, const QDate& dtf);
    report::RowSource& rows() { return rows_; }
    data::Query& query() { return q_; }

private:
    data::Query q_;
    report::QueryRows rows_;
};

// Runs the statement of the account for dti..dtf and lays it out.
report::Prepared prepararExtrato(data::Connection& c, const BancoAgencia& conta, const QDate& dti, const QDate& dtf,
                                 const report::PrepareOptions& options = {});

} // namespace reports
