/*
 * Defines the summary and detailed expense-evolution layouts and runs them. Both runs go through
 * roda, which first refreshes the movement summary for the period. It then opens the selectable
 * procedure with the account and type ranges and hands its rows straight to prepare. The two entry
 * points differ only in procedure, layout, and whether one type or a range is requested.
 */
#include "reports/EvolucaoDespesas.h"
#include "platform/data/Query.h"
#include "platform/report/Rows.h"
#include "reports/Colunas.h"

using namespace report;

namespace reports {

Layout layoutEvDesp() {
    Layout l = commonLayout(QStringLiteral("Evolução Despesas-Resumido"));
    l.detail.height = 4;
    // The first heading is 39 wide, so it spans the 7-wide code and the name column beside it,
    // which has no heading of its own.
    addColunas(l,
               {
                   {"Agência Conta", "COD_CTREDUZ", 0, 7, false, Qt::black, "000", 39},
                   {"", "NOME_BANAGE", 7.7, 38},
                   {"Ano/Mês", "ANOMES", 45.8, 15},
                   {"Tipo", "TPDOCUM", 62.6, 8, false, Qt::black, "0000"},
                   {"Tipo.Documento", "NTDOC", 71.2, 28},
                   {"Valor", "VALOR", 100.2, 18, true, kNavy, "%2.2m"},
               },
               times(8));
    // One group per reduced code: a grey strip with the branch name centred above the account's
    // lines, and a footer with the line count, a label and the VALOR sum.
    Group conta;
    conta.keyColumn = QStringLiteral("COD_CTREDUZ");
    conta.header.height = 5;
    conta.header.add(faixa(5));
    conta.header.add(field(54, 0.3, 82, 4.5, QStringLiteral("NOME_BANAGE")).font(times(10)).centre());
    conta.footer.height = 5;
    conta.footer.add(faixa(5));
    conta.footer.add(contagem(48.7));
    conta.footer.add(rotuloTotal(71.6, 28, QStringLiteral("Total da Conta")));
    conta.footer.add(somaMoeda(100.2, 18, "VALOR", kNavy));
    l.groups.push_back(std::move(conta));
    // The report footer repeats the group footer's objects, so its count and VALOR sum cover all
    // accounts.
    l.reportFooter.height = 5;
    l.reportFooter.add(faixa(5));
    l.reportFooter.add(contagem(48.7));
    l.reportFooter.add(rotuloTotal(71.6, 28, QStringLiteral("Total da Conta")));
    l.reportFooter.add(somaMoeda(100.2, 18, "VALOR", kNavy));
    return l;
}

Layout layoutEvDespDetalhe() {
    Layout l = commonLayout(QStringLiteral("Evolução Despesas-Detalhado"));
    l.detail.height = 4;
    addColunas(l,
               {
                   {"Agência/Conta", "NOME_BANAGE", 0, 35, false, Qt::black, "", 24},
                   {"Ano/Mês", "ANOMES", 38.5, 15},
                   {"Data", "DATA", 57.4, 16, false, Qt::black, "dd/mm/yyyy"},
                   {"Docum.", "DOCUMENTO", 74, 14, false, Qt::black, "00000000"},
                   {"Histórico", "HISTORICO", 89, 45},
                   {"Crédito", "CREDITO", 134.6, 18, true, kNavy, "%2.2m"},
                   {"Débito", "DEBITO", 152.5, 18, true, kMaroon, "%2.2m"},
                   {"Saldo", "SALDO", 171.1, 18, true, Qt::black, "%2.2m"},
               },
               times(8));
    // Grouped by document type: the header shows the code and description, and the footer shows
    // the line count and the credit and debit sums; SALDO is not summed.
    Group tipo;
    tipo.keyColumn = QStringLiteral("TPDOCUM");
    tipo.header.height = 6;
    tipo.header.add(faixa(6));
    tipo.header.add(field(1, 1, 8, 4, QStringLiteral("TPDOCUM")).font(times(8)).display(QStringLiteral("0000")));
    tipo.header.add(field(49, 0.5, 92, 5, QStringLiteral("NTDOC")).font(arial(10)).centre());
    tipo.footer.height = 5;
    tipo.footer.add(faixa(5));
    tipo.footer.add(contagem(16.6));
    tipo.footer.add(somaMoeda(134.6, 18, "CREDITO", kNavy));
    tipo.footer.add(somaMoeda(152.5, 18, "DEBITO", kMaroon));
    l.groups.push_back(std::move(tipo));
    return l;
}

void atualizaResumo(data::Connection& c, const QDate& dti, const QDate& dtf) {
    // Two refreshes of the same months insert the same computed rows; the unique index
    // on them makes the later one wait for the earlier and then fail with a duplicate
    // instead of doubling the figures. Done again, it replaces the rows just committed.
    constexpr long kDuplicado = 335544349L;  // isc_no_dup
    // The second lambda decides which errors count for another attempt by retrying: only those
    // carrying kDuplicado.
    c.retrying(
        [&] {
            c.execute(QStringLiteral("execute procedure P_RESUMOATUAL(:EDTI, :EDTF)"), {{"EDTI", dti}, {"EDTF", dtf}});
        },
        [](const data::DbError& e) { return e.hasCode(kDuplicado); });
}

namespace {
Prepared roda(data::Connection& c, const QString& sql, int redIni, int redFin, const QDate& dti, const QDate& dtf,
              int tdi, int tdf, const Layout& l, const PrepareOptions& options) {
    atualizaResumo(c, dti, dtf);  // an error here stops before any row is read
    data::Query q(c, sql);
    // Integers are passed as qint32 and dates as given; the names match the placeholders of both
    // procedure calls.
    q.setParams({{"RedIni", qint32(redIni)}, {"RedFin", qint32(redFin)}, {"Dti", dti}, {"DtF", dtf},
                 {"TdI", qint32(tdi)},       {"TdF", qint32(tdf)}});
    q.open();
    // QueryRows reads q forward while prepare runs, so q has to stay open until prepare returns,
    // which its scope here ensures.
    QueryRows rows(q);
    return prepare(l, rows, options);
}
} // namespace

Prepared prepararEvDesp(data::Connection& c, int redIni, int redFin, const QDate& dti, const QDate& dtf, int tipo,
                        const PrepareOptions& options) {
    // tipo fills both TdI and TdF, so tipo 7 asks the procedure for types 7..7, a single type.
    return roda(c, QStringLiteral("select * from P_RELEVDESP(:RedIni,:RedFin,:Dti,:DtF,:TdI,:TdF)"), redIni, redFin,
                dti, dtf, tipo, tipo, layoutEvDesp(), options);
}

Prepared prepararEvDespDetalhe(data::Connection& c, int redIni, int redFin, const QDate& dti, const QDate& dtf,
                               int tdi, int tdf, const PrepareOptions& options) {
    // Passes the full range, e.g. tdi 1 and tdf 9 for types 1 through 9.
    return roda(c, QStringLiteral("select * from P_RELEVDESPDETALHE(:RedIni,:RedFin,:Dti,:DtF,:TdI,:TdF)"), redIni,
                redFin, dti, dtf, tdi, tdf, layoutEvDespDetalhe(), options);
}

} // namespace reports
