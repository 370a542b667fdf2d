/*
 * Builds the account statement report and runs it. layoutExtrato lays out one page-header heading
 * and one detail field for each entry of kColunas, plus a group on BANCAGEN. The group header
 * shows the bank and branch, and the group footer holds a row count and the credit and debit sums.
 * DadosExtrato opens P_RELEXTR01 for one account and period. prepararExtrato joins the two and
 * hands them to prepare. When the query has no rows, it first puts a band built by semLancamentos
 * in the report footer, so the page still names the account.
 */
#include "reports/LayoutExtrato.h"
#include "reports/Cabecalho.h"
#include "platform/data/Format.h"

using namespace report;

namespace reports {

namespace {

// One statement column: its heading, the row column it prints, the x and width that heading and
// detail share, whether it holds money (right-aligned), its colour and its display format.
struct Coluna {
    const char* heading;
    const char* column;
    double x, w;
    bool money;
    QColor colour;
    const char* format;
};

// Left to right; each x starts just past the previous x plus width (Docum. at 16.6 after Data's 0
// + 16). Crédito and Débito must keep the x and width of their sums in the group footer.
const Coluna kColunas[] = {
    {"Data", "DATA", 0, 16, false, Qt::black, "dd/mm/yyyy"},
    {"Docum.", "DOCUMENTO", 16.6, 14, false, Qt::black, "00000000"},
    {"Tipo", "TDOC", 31.1, 8, false, Qt::black, "0000"},
    {"Tipo.Documento", "DESCRICAO", 39.7, 28, false, Qt::black, ""},
    {"Histórico", "HISTORICO", 68.4, 45, false, Qt::black, ""},
    {"B", "BAIXADO", 113.8, 4, false, Qt::black, ""},
    {"Dt.Baixa", "DTBAIXA", 118.2, 16, false, Qt::black, "dd/mm/yyyy"},
    {"Crédito", "CREDITO", 134.6, 18, true, kNavy, "%2.2m"},
    {"Débito", "DEBITO", 152.5, 18, true, kMaroon, "%2.2m"},
    {"Saldo", "SALPREV", 171.1, 18, true, Qt::black, "%2.2m"},
};

// A period without entries still names its page: the account as its group header
// shows it, the period and the balance the period opens with.
Band semLancamentos(data::Connection& c, const BancoAgencia& conta, const QDate& dti, const QDate& dtf) {
    // Gives the bank and branch names that the group header would have shown from BANCONOME and
    // AGENCIANOME; with no row, both labels stay empty.
    data::Query nomes(c, QStringLiteral("EXECUTE PROCEDURE P_CONTA_NOMES(:Ban, :Age)"));
    nomes.setParam(QStringLiteral("Ban"), qint32(conta.banco));
    nomes.setParam(QStringLiteral("Age"), qint32(conta.agencia));
    nomes.open();
    // SALDO_PREV at dti is the balance shown as the opening one; with no row, the text ends after
    // "Saldo inicial: ".
    data::Query saldo(c, QStringLiteral("EXECUTE PROCEDURE P_SALDO_DIA(:Ban, :Age, :Dti, 0)"));
    saldo.setParam(QStringLiteral("Ban"), qint32(conta.banco));
    saldo.setParam(QStringLiteral("Age"), qint32(conta.agencia));
    saldo.setParam(QStringLiteral("Dti"), dti);
    saldo.open();

    Band b;
    b.height = 16;
    b.add(gradient(0, 0, kPrintableWidth, 6, kLightGrey, kSilver));
    // The same positions and font as the group header fields (1, 28.4, 63.4, 72.4), with the codes
    // padded to 4 digits like its "0000" display, so the band reads as that header.
    b.add(label(1, 0.5, 26, 5, nomes.eof() ? QString() : nomes.asString(QStringLiteral("BANCONOME"))).font(arial(10)));
    b.add(label(28.4, 0.5, 32, 5, nomes.eof() ? QString() : nomes.asString(QStringLiteral("AGENCIANOME"))).font(arial(10)));
    b.add(label(63.4, 0.5, 9, 5, formato::zeros(conta.banco, 4)).font(arial(10)));
    b.add(label(72.4, 0.5, 9, 5, formato::zeros(conta.agencia, 4)).font(arial(10)));
    b.add(label(1, 7, 130, 4,
                QStringLiteral("Período de %1 a %2: nenhum lançamento.").arg(formato::date(dti), formato::date(dtf)))
              .font(times(8)));
    const QString inicial = saldo.eof() ? QString() : formato::money(saldo.asMoney(QStringLiteral("SALDO_PREV")));
    b.add(label(1, 11.5, 130, 4, QStringLiteral("Saldo inicial: %1").arg(inicial)).font(times(8, true)));
    return b;
}

} // namespace

Layout layoutExtrato() {
    Layout l = commonLayout(QStringLiteral("EXTRATO"));
    l.detail.height = 4;
    // Heading and detail get the same x, width and colour; only money columns are right-aligned,
    // on both.
    for (const Coluna& c : kColunas) {
        Object h = heading(c.x, c.w, QString::fromUtf8(c.heading)).color(c.colour);
        Object d = field(c.x, 0, c.w, 4, QString::fromLatin1(c.column))
                       .font(times(8))
                       .color(c.colour)
                       .display(QString::fromLatin1(c.format));
        if (c.money) {
            h.right();
            d.right();
        }
        l.pageHeader.add(h);
        l.detail.add(d);
    }

    Group g;
    g.keyColumn = QStringLiteral("BANCAGEN");
    g.header.height = 6;
    g.header.add(gradient(0, 0, kPrintableWidth, 6, kLightGrey, kSilver));
    g.header.add(field(1, 0.5, 26, 5, QStringLiteral("BANCONOME")).font(arial(10)));
    g.header.add(field(28.4, 0.5, 32, 5, QStringLiteral("AGENCIANOME")).font(arial(10)));
    g.header.add(field(63.4, 0.5, 9, 5, QStringLiteral("BANCO")).font(arial(10)).display(QStringLiteral("0000")));
    g.header.add(field(72.4, 0.5, 9, 5, QStringLiteral("AGENCIA")).font(arial(10)).display(QStringLiteral("0000")));

    g.footer.height = 5;
    g.footer.add(gradient(0, 0, kPrintableWidth, 5, kLightGrey, kSilver));
    // The count sits under Docum.; the sums use their detail columns' x, width, colour and format.
    g.footer.add(count(16.6, 0.5, 14, 4).font(times(8, true)).display(QStringLiteral("0")));
    g.footer.add(sum(134.6, 0.5, 18, 4, QStringLiteral("CREDITO")).font(times(8, true)).color(kNavy).right()
                     .display(QStringLiteral("%2.2m")));
    g.footer.add(sum(152.5, 0.5, 18, 4, QStringLiteral("DEBITO")).font(times(8, true)).color(kMaroon).right()
                     .display(QStringLiteral("%2.2m")));
    l.groups.push_back(std::move(g));
    return l;
}

// q_ is declared before rows_, so it exists when rows_ is built on it; Tp "T" asks for every
// entry.
DadosExtrato::DadosExtrato(data::Connection& c, const BancoAgencia& conta, const QDate& dti, const QDate& dtf)
    : q_(c, QStringLiteral("select * from P_RELEXTR01(:Ban,:Age,:Dti,:DtF,:Tp)")), rows_(q_) {
    q_.setParam(QStringLiteral("Ban"), qint32(conta.banco));
    q_.setParam(QStringLiteral("Age"), qint32(conta.agencia));
    q_.setParam(QStringLiteral("Dti"), dti);
    q_.setParam(QStringLiteral("DtF"), dtf);
    q_.setParam(QStringLiteral("Tp"), QStringLiteral("T"));
    q_.open();
}

Prepared prepararExtrato(data::Connection& c, const BancoAgencia& conta, const QDate& dti, const QDate& dtf,
                         const PrepareOptions& options) {
    DadosExtrato dados(c, conta, dti, dtf);
    Layout l = layoutExtrato();
    // eof right after open means no rows; only then do the two extra procedures run.
    if (dados.query().eof()) l.reportFooter = semLancamentos(c, conta, dti, dtf);
    return prepare(l, dados.rows(), options);
}

} // namespace reports
