#pragma once
// A prepared report: the pages with every object at its final place, ready for the
// preview, the printer and the exports. Positions in mm from the paper's top left edge.
#include "platform/report/Layout.h"
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <vector>

namespace report {

// What objects share besides their place and text; kept once per report.
struct Style {
    FontSpec font;
    QColor colour;
    QColor colour2;
    Qt::Alignment alignment;
    bool wrap = false;
    double lineWidth = 0.2;
    bool operator==(const Style&) const = default;
};

struct Placed {
    float x = 0, y = 0, w = 0, h = 0;  // mm
    QString text;                      // text objects: the text; pictures: the picture's path
    quint32 style = 0;                 // index into Prepared::styles
    ObjectKind kind = ObjectKind::Text;
    QRectF rect() const { return QRectF(x, y, w, h); }
};

struct Page {
    std::vector<Placed> items;  // in the order they were placed
};

struct Prepared {
    QSizeF pageSizeMm{210, 297};
    std::vector<Page> pages;
    std::vector<Style> styles;

    int pageCount() const { return int(pages.size()); }
    // the paper as a page layout without margins (landscape when wider than high)
    QPageLayout pageLayout() const;
    quint32 styleIndex(const Style& s);  // adds s when new
    // The texts of a page's printed lines: objects whose top edges lie on the same
    // height form one line, read left to right; lines from top to bottom.
    std::vector<QStringList> lines(int page) const;
    // The same lines with one entry per text object, an empty text an empty entry, so
    // every value keeps its column; a line whose texts are all empty is left out.
    std::vector<QStringList> cells(int page) const;
    // first (page, item) at or after (page, item) whose text contains `text`, any letter case
    bool find(const QString& text, int& page, int& item) const;
};

} // namespace report
