#pragma once
#include "platform/report/Prepared.h"
#include <QFont>
#include <QHash>
#include <QPointF>
#include <memory>
#include <vector>

class QPainter;
class QImage;

namespace report {

// Paints the pages of a prepared report on any painter: PDF writer, printer, picture.
// Fonts are in points, so the device's own resolution gives them their size;
// dotsPerMm turns the report's millimetres into the device's units.
class PagePainter {
public:
    explicit PagePainter(const Prepared& p);
    ~PagePainter();
    void paint(QPainter& painter, int page, double dotsPerMm, QPointF originMm = QPointF()) const;
    // a white page at dpi, ready for JPEG files and the preview
    QImage pageImage(int page, double dpi) const;

private:
    void drawPicture(QPainter& painter, const QString& path, const QRectF& r) const;
    const Prepared& p_;
    std::vector<QFont> fonts_;  // per style
    mutable QHash<QString, std::shared_ptr<QImage>> images_;
};

} // namespace report
