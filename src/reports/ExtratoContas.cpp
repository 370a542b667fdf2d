/*
 * Builds the statement layout and feeds it from P_RELEXTRATOCONTAS. DadosExtratoContas owns the
 * open query and the row source that reads it, so the rows last as long as that object does.
 * prepararExtratoContas keeps that object on its stack for the whole of prepare.
 */
#include "reports/ExtratoContas.h"
#include "reports/Colunas.h"

using namespace report;

namespace reports {

Layout layoutExtratoContas() {
    const QString title = QStringLiteral("EXTRATO");
    Layout l = commonLayout(title);
    tituloNaCaixa(l, title, 68.1, 48);
    l.detail.height = 4;
    addColunas(l,
               {
                   {"Data", "DATA", 0, 16, false, Qt::black, "dd/mm/yyyy"},
                   {"Docum.", "DOCUMENTO", 16.6, 14, false, Qt::black, "00000000"},
                   {"Tipo", "TDOC", 31.1, 8, false, Qt::black, "0000"},
                   {"Tipo.Documento", "DESCRICAO", 39.7, 28},
                   {"Histórico", "HISTORICO", 68.4, 45},
                   {"B", "BAIXADO", 113.8, 4},
                   {"Dt.Baixa", "DTBAIXA", 118.2, 16, false, Qt::black, "dd/mm/yyyy"},
                   {"Crédito", "CREDITO", 134.6, 18, true, kNavy, "%2.2m"},
                   {"Débito", "DEBITO", 152.5, 18, true, kMaroon, "%2.2m"},
                   {"Saldo", "SALPREV", 171.1, 18, true, Qt::black, "%2.2m"},
               },
               times(8));

    // Grouped by BANCAGEN, which the query's Order By puts first, so each account's lines arrive
    // together and form one group; the group footer holds only the line count.
    Group g;
    g.keyColumn = QStringLiteral("BANCAGEN");
    g.header.height = 6;
    g.header.add(faixa(6));
    g.header.add(field(1, 0.5, 26, 5, QStringLiteral("BANCONOME")).font(arial(10)));
    g.header.add(field(28.4, 0.5, 52, 5, QStringLiteral("AGENCIANOME")).font(arial(10)));
    g.header.add(field(81.7, 0.5, 9, 5, QStringLiteral("BANCO")).font(arial(10)).display(QStringLiteral("0000")));
    g.header.add(field(90.7, 0.5, 9, 5, QStringLiteral("AGENCIA")).font(arial(10)).display(QStringLiteral("0000")));
    g.footer.height = 5;
    g.footer.add(faixa(5));
    g.footer.add(contagem(16.6));
    l.groups.push_back(std::move(g));

    // the footer text of the company record, once after the last account, as high as its lines
    l.reportFooter.height = 6;
    // The text comes from the kRodape entry of the prepare options' variables, not from the rows.
    l.reportFooter.add(variable(10.5, 1, 169, 5, kRodape).font(arial(10)).centre().stretch());
    return l;
}

DadosExtratoContas::DadosExtratoContas(data::Connection& c, const BancoAgencia& inicial, const BancoAgencia& final,
                                       const QDate& dti, const QDate& dtf)
    : q_(c, QStringLiteral("select * from P_RELEXTRATOCONTAS(:BanI,:AgeI,:BanF,:AgeF,:DtI,:DtF) "
                           "Order By bancagen,Data,documento,Sequencia")),
      rows_(q_) {
    q_.setParam(QStringLiteral("BanI"), qint32(inicial.banco));
    q_.setParam(QStringLiteral("AgeI"), qint32(inicial.agencia));
    q_.setParam(QStringLiteral("BanF"), qint32(final.banco));
    q_.setParam(QStringLiteral("AgeF"), qint32(final.agencia));
    q_.setParam(QStringLiteral("DtI"), dti);
    q_.setParam(QStringLiteral("DtF"), dtf);
    // Opened here, so the rows are ready to be read once construction ends.
    q_.open();
}

Prepared prepararExtratoContas(data::Connection& c, const BancoAgencia& inicial, const BancoAgencia& final,
                               const QDate& dti, const QDate& dtf, const PrepareOptions& options) {
    DadosExtratoContas dados(c, inicial, final, dti, dtf);
    // dados outlives the call to prepare, which reads its rows.
    return prepare(layoutExtratoContas(), dados.rows(), options);
}

} // namespace reports
