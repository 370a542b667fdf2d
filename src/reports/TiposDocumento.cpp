/*
 * Builds the three document-type report layouts and runs the stored procedures that fill them.
 * prepararTTDoc and prepararRTDoc pack the filter into named parameters, pick the SQL text and the
 * layout, and pass both to roda, which opens the query and hands its rows to report::prepare. The
 * detailed layout nests a document-type group inside an account group, and each group closes with
 * a totals footer. The summarised layout keeps only the account group; the relation layout has no
 * groups, puts its totals in the report footer and leaves out the balance.
 */
#include "reports/TiposDocumento.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/report/Rows.h"
#include "reports/Colunas.h"

using namespace report;

namespace reports {

namespace {

// "ITAU/Centro  (0341/1234)" centred over the account's lines
Group grupoConta() {
    Group g;
    // The group is keyed on BANCAGEN, but its header text is built from four other columns of the
    // same row (BANCONOME, AGENCIANOME, BANCO, AGENCIA).
    g.keyColumn = QStringLiteral("BANCAGEN");
    g.header.height = 6;
    g.header.add(faixa(6));
    g.header.add(expression(20, 0.5, 150, 5,
                            [](const Context& x) {
                                // Bank and branch codes are zero-padded to four digits, so codes 1
                                // and 25 print as 0001/0025 after the two names.
                                return QVariant(x.value(QStringLiteral("BANCONOME")).toString() + QLatin1Char('/') +
                                                x.value(QStringLiteral("AGENCIANOME")).toString() +
                                                QStringLiteral("  (") +
                                                formato::zeros(x.value(QStringLiteral("BANCO")).toInt(), 4) +
                                                QLatin1Char('/') +
                                                formato::zeros(x.value(QStringLiteral("AGENCIA")).toInt(), 4) +
                                                QLatin1Char(')'));
                            })
                     .font(arial(10, true))
                     .centre());
    return g;
}

// count, label and the sums of a footer
void totais(Band& b, double xCount, double xLabel, const QString& text, double xCred, double xDeb, double xSaldo) {
    b.height = 5;
    b.add(faixa(5));
    b.add(contagem(xCount));
    b.add(rotuloTotal(xLabel, 28, text));
    b.add(somaMoeda(xCred, 18, "CREDITO", kNavy));
    b.add(somaMoeda(xDeb, 18, "DEBITO", kMaroon));
    // A negative xSaldo leaves the balance sum out; layoutRTDoc passes -1 because its columns have
    // no Saldo.
    if (xSaldo >= 0) b.add(somaMoeda(xSaldo, 18, "SALDO", Qt::black));
}

Prepared roda(data::Connection& c, const QString& sql, const QVariantMap& params, const Layout& l,
              const PrepareOptions& options) {
    // Parameters are set before open, which runs the statement with them; prepare is called while
    // the query is still open, since q is destroyed when roda returns.
    data::Query q(c, sql);
    q.setParams(params);
    q.open();
    QueryRows rows(q);
    return prepare(l, rows, options);
}

} // namespace

Layout layoutTTDocDetalhado() {
    Layout l = commonLayout(QStringLiteral("Totais por Tipo de Documento"));
    l.detail.height = 4;
    addColunas(l,
               {
                   {"Data", "DATA", 0, 16, false, Qt::black, "dd/mm/yyyy"},
                   {"Docum.", "DOCUMENTO", 16.6, 14, false, Qt::black, "00000000"},
                   {"Tipo", "TDOC", 31.1, 8, false, Qt::black, "0000"},
                   {"Tipo.Documento", "DESCRICAO", 39.7, 28},
                   {"Histórico", "HISTORICO", 68.4, 45},
                   {"Crédito", "CREDITO", 134.6, 18, true, kNavy, "%2.2m"},
                   {"Débito", "DEBITO", 152.5, 18, true, kMaroon, "%2.2m"},
                   {"Saldo", "SALDO", 171.1, 18, true, Qt::black, "%2.2m"},
               },
               times(8));
    Group conta = grupoConta();
    // The footer sums sit at the Crédito, Débito and Saldo column positions (134.6, 152.5, 171.1)
    // and the count sits under Docum. at 16.6; the 28-wide label at 106 ends at 134, just left of
    // the credit sum.
    totais(conta.footer, 16.6, 106, QStringLiteral("Total da Conta"), 134.6, 152.5, 171.1);
    Group tipo;
    tipo.keyColumn = QStringLiteral("TDOC");
    tipo.header.height = 6;
    tipo.header.add(faixa(6));
    tipo.header.add(field(53.5, 0.5, 83, 5, QStringLiteral("DESCRICAO")).font(arial(10, true)).centre());
    totais(tipo.footer, 16.6, 105, QStringLiteral("Total Tp.Docum."), 134.6, 152.5, 171.1);
    // The account group is pushed first and the type group second, so the account group is the
    // outer one.
    l.groups.push_back(std::move(conta));
    l.groups.push_back(std::move(tipo));
    return l;
}

Layout layoutTTDocResumido() {
    Layout l = commonLayout(QStringLiteral("Totais por Tipo de Documento (Resumido)"));
    l.detail.height = 4;
    addColunas(l,
               {
                   {"Tipo", "TDOC", 40.1, 8, false, Qt::black, "0000"},
                   {"Tipo.Documento", "DESCRICAO", 48.7, 28},
                   {"Crédito", "CREDITO", 100.2, 18, true, kNavy, "%2.2m"},
                   {"Débito", "DEBITO", 119.4, 18, true, kMaroon, "%2.2m"},
                   {"Saldo", "SALDO", 139, 18, true, Qt::black, "%2.2m"},
               },
               times(8));
    Group conta = grupoConta();
    // Same footer shape against the summarised columns: the label at 71.6 plus its width of 28
    // ends at 99.6, just left of Crédito at 100.2.
    totais(conta.footer, 48.7, 71.6, QStringLiteral("Total da Conta"), 100.2, 119.4, 139);
    l.groups.push_back(std::move(conta));
    return l;
}

Layout layoutRTDoc() {
    Layout l = commonLayout(QStringLiteral("Relação por Tipo de Documento"));
    l.detail.height = 4;
    addColunas(l,
               {
                   {"Tipo", "TDOC", 40.1, 8, false, Qt::black, "0000"},
                   {"Tipo.Documento", "DESCRICAO", 48.7, 28},
                   {"Crédito", "CREDITO", 100.2, 18, true, kNavy, "%2.2m"},
                   {"Débito", "DEBITO", 118.1, 18, true, kMaroon, "%2.2m"},
               },
               times(8));
    // With no groups, one totals footer closes the whole range; -1 drops the balance sum to match
    // the two money columns.
    totais(l.reportFooter, 48.7, 71.6, QStringLiteral("Total da Conta"), 100.2, 118.1, -1);
    return l;
}

Prepared prepararTTDoc(data::Connection& c, const BancoAgencia& conta, const QDate& dti, const QDate& dtf, int tdi,
                       int tdf, bool detalhado, const PrepareOptions& options) {
    // Codes are passed as qint32 and dates as QDate; both procedures take the same six parameters,
    // so one map serves either branch.
    const QVariantMap params{{"Ban", qint32(conta.banco)}, {"Age", qint32(conta.agencia)}, {"Dti", dti},
                             {"DtF", dtf},                {"TdI", qint32(tdi)},           {"TdF", qint32(tdf)}};
    // detalhado picks P_RelTTDoc with the two-group layout; otherwise P_RelTTDocR runs with the
    // account-only layout.
    if (detalhado)
        return roda(c, QStringLiteral("select * from P_RelTTDoc(:Ban,:Age,:Dti,:DtF,:TdI,:TdF)"), params,
                    layoutTTDocDetalhado(), options);
    return roda(c, QStringLiteral("select * from P_RelTTDocR(:Ban,:Age,:Dti,:DtF,:TdI,:TdF)"), params,
                layoutTTDocResumido(), options);
}

Prepared prepararRTDoc(data::Connection& c, const BancoAgencia& inicial, const BancoAgencia& final, const QDate& dti,
                       const QDate& dtf, int tdi, int tdf, const PrepareOptions& options) {
    const QVariantMap params{{"Ban", qint32(inicial.banco)}, {"Age", qint32(inicial.agencia)},
                             {"BanF", qint32(final.banco)},  {"AgeF", qint32(final.agencia)},
                             {"Dti", dti},                   {"DtF", dtf},
                             {"TdI", qint32(tdi)},           {"TdF", qint32(tdf)}};
    // The final bank and branch travel separately as BanF and AgeF; Order By TDoc sorts the
    // procedure's rows by document type before layout.
    return roda(c, QStringLiteral("select * from P_RELRTDOC(:Ban,:Age,:BanF,:AgeF,:Dti,:DtF,:TdI,:TdF) Order By TDoc"),
                params, layoutRTDoc(), options);
}

} // namespace reports
