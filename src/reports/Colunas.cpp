/*
 * Builds the pieces the report layouts share: column headings and values, grey strips, footer
 * sums, counts and labels. Each one is a report object set up through chained setters that callers
 * place into a Layout's bands.
 */
#include "reports/Colunas.h"

using namespace report;

namespace reports {

void addColunas(Layout& l, const std::vector<Coluna>& cols, const FontSpec& detailFont, double valueY,
                double headingY) {
    for (const Coluna& c : cols) {
        // A null or empty heading adds nothing, so a column can sit under a neighbour's wider
        // heading, as NOME_BANAGE does beside COD_CTREDUZ.
        if (c.heading && *c.heading) {
            // With headingW 45 and w 82, the heading box is 45 wide and 4.5 high over an 82-wide,
            // 4-high value.
            Object h = label(c.x, headingY, c.headingW > 0 ? c.headingW : c.w, 4.5, QString::fromUtf8(c.heading))
                           .font(times(10, true))
                           .color(c.colour);
            if (c.money) h.right();
            l.pageHeader.add(h);
        }
        Object d = field(c.x, valueY, c.w, 4, QString::fromLatin1(c.column))
                       .font(detailFont)
                       .color(c.colour)
                       .display(QString::fromLatin1(c.format));
        if (c.money) d.right();
        l.detail.add(d);
    }
}

Object faixa(double height) { return gradient(0, 0, kPrintableWidth, height, kLightGrey, kSilver); }

Object somaMoeda(double x, double w, const char* column, const QColor& colour, double y) {
    return sum(x, y, w, 4, QString::fromLatin1(column)).font(times(8, true)).color(colour).right().display(kMoeda);
}

Object contagem(double x, double y) {
    return count(x, y, 14, 4).font(times(8, true)).display(QStringLiteral("0"));
}

Object rotuloTotal(double x, double w, const QString& text, double y) {
    return label(x, y, w, 4, text).font(times(8, true)).right();
}

void tituloNaCaixa(Layout& l, const QString& title, double x, double w) {
    // Every fixed text in the page header equal to title is moved; when nothing matches, the
    // layout stays as it was.
    for (Object& o : l.pageHeader.objects)
        if (o.kind == ObjectKind::Text && o.source == Source::Fixed && o.text == title) o.rect = QRectF(x, 3, w, 7);
}

} // namespace reports
