/*
 * Builds the report layout shared by both cheque lists. The page header carries a grey band, logo,
 * title, print date and page number. The column titles and the detail fields come from one column
 * table in the same loop, so each title sits at the x and width of its field. Positions of the
 * name and value columns, recorded in that loop, place the final count and sum under them.
 */
#include "cheques/LayoutCheques.h"
#include "reports/Cabecalho.h"

using namespace report;

namespace cheques {

namespace {

constexpr double kLargura = 277;  // A4 landscape inside 10 mm margins
constexpr double kLinha = 4;

struct Coluna {
    const char* titulo;
    const char* coluna;
    double largura;
    const char* formato;
    Qt::Alignment alinhamento;
    bool estica;
};

// the name column is wider in the list of returned cheques; the passed-on name takes
// what is left of the line
std::vector<Coluna> colunas(ListaCheques tipo) {
    // Only the name width differs between the two lists; the other fixed widths total 166 mm.
    const double nome = tipo == ListaCheques::Devolvidos ? 66 : 52;
    return {
        {"Banco", "COD_BANCO", 11, "", Qt::AlignRight, false},
        {"Agência", "COD_AGENCIA", 13, "", Qt::AlignRight, false},
        {"C.Corr", "CONTACORR", 19, "", Qt::AlignRight, false},
        {"Cheque", "NUMCHEQUE", 14, "", Qt::AlignRight, false},
        {"Nome no Cheque", "NOME", nome, "", Qt::AlignLeft, true},
        {"Dt.Rec", "DT_RECEB", 17, "dd/mm/yyyy", Qt::AlignLeft, false},
        {"Bom p/", "DT_PRE", 17, "dd/mm/yyyy", Qt::AlignLeft, false},
        {"Baixa", "DT_BAIXA", 17, "dd/mm/yyyy", Qt::AlignLeft, false},
        {"Valor", "VALOR", 22, "%2.2m", Qt::AlignRight, false},
        {"Bx", "SITUACAO", 6, "", Qt::AlignHCenter, false},
        {"Tp", "TIPO_DEP_REP", 6, "", Qt::AlignHCenter, false},
        {"Banco", "DEP_BANCO", 11, "", Qt::AlignRight, false},
        {"Agência", "DEP_AGENCIA", 13, "", Qt::AlignRight, false},
        {"Nome - Repasse", "REPASSE", 0, "", Qt::AlignLeft, true},
    };
}

} // namespace

QString tituloLista(ListaCheques tipo) {
    return tipo == ListaCheques::Devolvidos ? QStringLiteral("CHEQUES RECEBIDOS - DEVOLVIDOS")
                                            : QStringLiteral("CHEQUES RECEBIDOS");
}

Layout layoutCheques(ListaCheques tipo) {
    Layout l;
    l.pageSize = QPageSize(QPageSize::A4);
    l.orientation = QPageLayout::Landscape;
    l.margins = QMarginsF(10, 10, 10, 10);

    Band& h = l.pageHeader;
    h.height = 12.5;
    h.add(gradient(0, 0, kLargura, 12, reports::kGrey, Qt::white));
    h.add(picture(0, 0, 11, 11, reports::kLogo));
    h.add(label(0, 3, kLargura, 7, tituloLista(tipo)).font(arial(14, true)).centre());
    h.add(printDate(kLargura - 40, 0, 40, 5.5).font(arial(12)).right());
    h.add(pageNumber(kLargura - 21, 6, 21, 5).font(arial(10)).right().display(QStringLiteral("###,###,##0")));

    Band& t = l.columnHeader;  // on every page, under the page header
    t.height = 5.5;
    t.add(gradient(0, 0, kLargura, 5.5, reports::kLightGrey, reports::kSilver));
    l.detail.height = kLinha;
    double x = 0;
    const double espaco = 1.5;  // between columns
    double xNome = 0, wNome = 0, xValor = 0, wValor = 0;
    for (const Coluna& c : colunas(tipo)) {
        // A zero width takes the rest of the line: with 13 gaps of 1.5 mm before the last column,
        // it starts at 166 + 52 + 19.5 = 237.5 in the general list, leaving 39.5 mm, and at 251.5
        // in the returned list, leaving 25.5 mm.
        const double w = c.largura > 0 ? c.largura : kLargura - x;
        Object titulo = label(x, 0.5, w, 4.5, QString::fromUtf8(c.titulo)).font(times(9, true)).align(c.alinhamento | Qt::AlignTop);
        Object d = field(x, 0, w, kLinha, QString::fromLatin1(c.coluna))
                       .font(times(8))
                       .align(c.alinhamento | Qt::AlignTop)
                       .display(QString::fromLatin1(c.formato));
        // Only the name and pass-on columns call stretch.
        if (c.estica) d.stretch();
        t.add(titulo);
        l.detail.add(d);
        // Each column name is unique in the table, so these positions are set once and read only
        // by the footer.
        if (qstrcmp(c.coluna, "NOME") == 0) xNome = x, wNome = w;
        if (qstrcmp(c.coluna, "VALOR") == 0) xValor = x, wValor = w;
        x += w + espaco;
    }

    Band& f = l.reportFooter;
    f.height = 6;
    f.add(line(0, 0.5, kLargura, 0.5));
    // The count sits under the name column and the sum of VALOR under the value column, in the
    // same money format as the detail lines.
    f.add(count(xNome, 1.5, wNome, kLinha).font(times(8, true)).display(QStringLiteral("0")));
    f.add(sum(xValor, 1.5, wValor, kLinha, QStringLiteral("VALOR")).font(times(8, true)).right()
              .display(QStringLiteral("%2.2m")));
    return l;
}

} // namespace cheques
