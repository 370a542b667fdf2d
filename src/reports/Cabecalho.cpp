/*
 * Builds the shared A4 portrait layout with 10 mm margins and an 18 mm page header of two gradient
 * strips, the logo, a centred title, the print date and the page number; heading() makes column
 * titles at kHeadingY.
 */
#include "reports/Cabecalho.h"

using namespace report;

namespace reports {

Layout commonLayout(const QString& title) {
    Layout l;
    l.pageSize = QPageSize(QPageSize::A4);
    l.orientation = QPageLayout::Portrait;
    l.margins = QMarginsF(10, 10, 10, 10);
    Band& h = l.pageHeader;
    h.height = 18;
    h.add(gradient(0, 0, kPrintableWidth, 12, kGrey, Qt::white));
    h.add(gradient(0, 12, kPrintableWidth, 6, kLightGrey, kSilver));
    h.add(picture(0, 0, 11, 11, kLogo));
    h.add(label(0, 3, kPrintableWidth, 7, title).font(arial(14)).centre());
    // 189 minus the width puts the right edge 1 mm inside the printable width.
    h.add(printDate(189 - 32, 0, 32, 5.5).font(arial(12)).right());
    h.add(pageNumber(189 - 21, 6, 21, 5).font(arial(10)).right().display(QStringLiteral("###,###,##0")));
    return l;
}

Object heading(double x, double w, const QString& text) {
    return label(x, kHeadingY, w, 4.5, text).font(times(10, true));
}

} // namespace reports
