/*
 * Builds band objects and the page geometry of a layout. Every text helper goes through
 * textObject, which sets the rectangle, the source and the text slot. That slot holds the fixed
 * text, the column, the variable or the summed column depending on the source. Pictures, gradients
 * and lines set their own kind and the members they use. Page size and printable area are computed
 * in millimetres from QPageSize, the orientation and the margins.
 */
#include "platform/report/Layout.h"

namespace report {

namespace {
Object textObject(double x, double y, double w, double h, Source s, const QString& text) {
    // The kind is left at its default, Text.
    Object o;
    o.rect = QRectF(x, y, w, h);
    o.source = s;
    o.text = text;
    return o;
}
} // namespace

Object label(double x, double y, double w, double h, const QString& text) {
    return textObject(x, y, w, h, Source::Fixed, text);
}
Object field(double x, double y, double w, double h, const QString& column) {
    return textObject(x, y, w, h, Source::Field, column);
}
Object expression(double x, double y, double w, double h, Expression e) {
    // The text slot stays empty; the engine reads only expr for this source.
    Object o = textObject(x, y, w, h, Source::Expr, QString());
    o.expr = std::move(e);
    return o;
}
Object variable(double x, double y, double w, double h, const QString& name) {
    return textObject(x, y, w, h, Source::Variable, name);
}
Object sum(double x, double y, double w, double h, const QString& column) {
    return textObject(x, y, w, h, Source::Sum, column);
}
// Count, page number and print date need no text, since the engine takes their values from the
// run.
Object count(double x, double y, double w, double h) { return textObject(x, y, w, h, Source::Count, QString()); }
Object pageNumber(double x, double y, double w, double h) {
    return textObject(x, y, w, h, Source::PageNumber, QString());
}
Object printDate(double x, double y, double w, double h) {
    return textObject(x, y, w, h, Source::PrintDate, QString());
}

Object picture(double x, double y, double w, double h, const QString& path) {
    Object o;
    o.kind = ObjectKind::Picture;
    o.rect = QRectF(x, y, w, h);
    o.picture = path;
    return o;
}

Object gradient(double x, double y, double w, double h, const QColor& top, const QColor& bottom) {
    Object o;
    o.kind = ObjectKind::Gradient;
    o.rect = QRectF(x, y, w, h);
    o.colour = top;
    o.colour2 = bottom;
    return o;
}

Object line(double x1, double y1, double x2, double y2, const QColor& c, double widthMm) {
    Object o;
    o.kind = ObjectKind::Line;
    // The two points become the top left and bottom right as given, without normalising, so a line
    // can run up or to the left.
    o.rect = QRectF(QPointF(x1, y1), QPointF(x2, y2));
    o.colour = c;
    o.lineWidth = widthMm;
    return o;
}

QSizeF Layout::pageSizeMm() const {
    const QSizeF s = pageSize.size(QPageSize::Millimeter);
    // Landscape swaps width and height: A4 at 210 x 297 becomes 297 x 210.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QRectF Layout::printableMm() const {
    // Example: A4 portrait with 10 mm margins gives the rectangle at 10, 10 with size 190 x 277.
    const QSizeF s = pageSizeMm();
    return QRectF(margins.left(), margins.top(), s.width() - margins.left() - margins.right(),
                  s.height() - margins.top() - margins.bottom());
}

} // namespace report
