#pragma once
// A banded report layout declared in C++: bands of objects placed in millimetres.
// The engine (Engine.h) runs a layout over rows and gives the laid-out pages.
#include <QColor>
#include <QDate>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace report {

class Context;

// A value computed while the report is laid out (field values, variables, sums...).
using Expression = std::function<QVariant(const Context&)>;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double points = 10;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

inline FontSpec arial(double pt, bool bold = false) { return {QStringLiteral("Arial"), pt, bold, false}; }
inline FontSpec times(double pt, bool bold = false) { return {QStringLiteral("Times New Roman"), pt, bold, false}; }

// Where a text object takes its text from.
enum class Source {
    Fixed,       // text as written
    Field,       // a column of the current row
    Expr,        // an expression
    Variable,    // a named variable of the report
    Sum,         // sum of a column over the enclosing group (or the report, outside groups)
    Count,       // detail lines of the enclosing group (or the report)
    PageNumber,  // number of the page being laid out, from 1
    PrintDate,   // the day the report was prepared
};

enum class ObjectKind { Text, Picture, Gradient, Line };

// One object of a band. Build with the helpers below and the chainable setters.
struct Object {
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;                  // mm, relative to the band's top left
    // text
    Source source = Source::Fixed;
    QString text;                 // fixed text, column, variable or summed column
    Expression expr;
    QString format;               // display format, see DisplayFormat.h
    FontSpec fontSpec;
    QColor colour = Qt::black;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wrap = false;            // word wrap inside the width
    bool grows = false;           // the object (and its band) grows to fit the wrapped text
    // picture: a file or resource path (SVG or any image Qt reads)
    QString picture;
    // gradient strip from colour (top) to colour2 (bottom); line from top left to bottom right in colour
    QColor colour2 = Qt::white;
    double lineWidth = 0.2;       // mm

    Object& font(const FontSpec& f) { fontSpec = f; return *this; }
    Object& color(const QColor& c) { colour = c; return *this; }
    Object& align(Qt::Alignment a) { alignment = a; return *this; }
    Object& right() { alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight; return *this; }
    Object& centre() { alignment = (alignment & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter; return *this; }
    Object& display(const QString& f) { format = f; return *this; }
    Object& stretch() { wrap = true; grows = true; return *this; }
    Object& wordWrap() { wrap = true; return *this; }
};

Object label(double x, double y, double w, double h, const QString& text);
Object field(double x, double y, double w, double h, const QString& column);
Object expression(double x, double y, double w, double h, Expression e);
Object variable(double x, double y, double w, double h, const QString& name);
Object sum(double x, double y, double w, double h, const QString& column);
Object count(double x, double y, double w, double h);
Object pageNumber(double x, double y, double w, double h);
Object printDate(double x, double y, double w, double h);
Object picture(double x, double y, double w, double h, const QString& path);
Object gradient(double x, double y, double w, double h, const QColor& top, const QColor& bottom);
Object line(double x1, double y1, double x2, double y2, const QColor& c = Qt::black, double widthMm = 0.2);

struct Band {
    double height = 0;            // mm; a band without objects and height is not printed
    std::vector<Object> objects;
    bool isEmpty() const { return height <= 0 && objects.empty(); }
    Band& add(const Object& o) { objects.push_back(o); return *this; }
};

// A group breaks whenever its key changes from one row to the next: the key is a
// column's value, or an expression's.
struct Group {
    QString keyColumn;
    Expression keyExpr;
    Band header;
    Band footer;
};

struct Layout {
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};  // mm
    Band pageHeader;                    // top of every page
    Band columnHeader;                  // under the page header on every page
    std::vector<Group> groups;          // outermost first
    Band detail;                        // once per row
    Band reportFooter;                  // once, after the last row
    Band pageFooter;                    // bottom of every page

    QSizeF pageSizeMm() const;          // oriented
    QRectF printableMm() const;         // inside the margins, from the paper's edge
};

} // namespace report
