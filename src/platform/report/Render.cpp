/*
 * Paints a prepared page's objects in placing order on one QPainter, scaling the report's
 * millimetres by a dots-per-mm factor after adding an optional origin. Fonts are built once per
 * style in the constructor, so they cover only the styles present then. Pictures are loaded on
 * first use into a cache kept for every later paint. pageImage makes a white raster at a given dpi
 * and passes it to paint; the printer path in the preview calls paint directly.
 */
#include "platform/report/Render.h"
#include "platform/report/Fonts.h"
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace report {

PagePainter::PagePainter(const Prepared& p) : p_(p) {
    // fonts_[i] belongs to styles[i], so a style index also picks its font.
    for (const Style& s : p.styles) fonts_.push_back(qfont(s.font));
}

PagePainter::~PagePainter() = default;

void PagePainter::drawPicture(QPainter& painter, const QString& path, const QRectF& r) const {
    // A picture becomes an image once (vector pictures 512 pixels across) and is drawn
    // from there: a PDF then carries it once and every page refers to it.
    auto& img = images_[path];
    if (!img) {
        img = std::make_shared<QImage>();
        if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            QSvgRenderer svg(path);
            if (svg.isValid()) {
                // Scaled into 512 by 512 keeping its shape: a default size of 100 by 50 becomes
                // 512 by 256.
                const QSize px = svg.defaultSize().scaled(QSize(512, 512), Qt::KeepAspectRatio);
                *img = QImage(px, QImage::Format_ARGB32_Premultiplied);
                img->fill(Qt::transparent);
                QPainter ip(img.get());
                svg.render(&ip);
            }
        } else {
            img->load(path);
        }
    }
    // Missing, unreadable or invalid pictures draw nothing.
    if (img->isNull()) return;
    QSizeF s = img->size();
    // The picture is fitted into the box and centred. A 400 by 200 image in a 50 by 50 box becomes
    // 50 by 25, offset 12.5 down.
    s.scale(r.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), *img);
}

void PagePainter::paint(QPainter& painter, int page, double k, QPointF origin) const {
    // The font and colour last set are remembered, so consecutive texts with the same style skip
    // setFont and setPen.
    const QFont* lastFont = nullptr;
    QColor lastColour;
    // Metrics are created per call and only when needed, because they depend on this painter's
    // device.
    std::vector<std::unique_ptr<QFontMetricsF>> metrics(fonts_.size());
    painter.setPen(Qt::black);
    for (const Placed& it : p_.pages.at(size_t(page)).items) {
        // it.style must be a valid index into both styles and fonts_; it is not checked.
        const Style& st = p_.styles[it.style];
        const QRectF r((it.x + origin.x()) * k, (it.y + origin.y()) * k, it.w * k, it.h * k);
        switch (it.kind) {
        case ObjectKind::Gradient: {
            // A vertical gradient from colour at the top edge to colour2 at the bottom edge.
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, st.colour);
            g.setColorAt(1, st.colour2);
            painter.fillRect(r, g);
            break;
        }
        case ObjectKind::Line: {
            painter.save();
            // The line width is given in mm, so it is scaled like the positions. The line runs
            // corner to corner, so a horizontal line has h = 0.
            painter.setPen(QPen(st.colour, st.lineWidth * k));
            painter.drawLine(r.topLeft(), r.bottomRight());
            painter.restore();
            // Makes the next text set its pen again.
            lastColour = QColor();
            break;
        }
        case ObjectKind::Picture: drawPicture(painter, it.text, r); break;
        case ObjectKind::Text: {
            // Empty texts draw nothing, although they still count in Prepared::cells.
            if (it.text.isEmpty()) break;
            const QFont& f = fonts_[it.style];
            // Compares addresses: the same style always yields the same fonts_ element.
            if (&f != lastFont) {
                painter.setFont(f);
                lastFont = &f;
            }
            if (st.colour != lastColour) {
                painter.setPen(st.colour);
                lastColour = st.colour;
            }
            const int flags = int(st.alignment) | (st.wrap ? Qt::TextWordWrap : 0);
            // Wrapped or multi-line texts are laid out by Qt inside the box.
            if (st.wrap || it.text.contains(QLatin1Char('\n'))) {
                painter.drawText(r, flags, it.text);
                break;
            }
            // one line: place the baseline ourselves; clip only a text wider than its box
            auto& m = metrics[it.style];
            if (!m) m = std::make_unique<QFontMetricsF>(f, painter.device());
            const QFontMetricsF& fm = *m;
            const double w = fm.horizontalAdvance(it.text);
            // A half-unit tolerance keeps rounding from sending text that just fits into the
            // clipped path.
            if (w > r.width() + 0.5) {
                painter.drawText(r, flags, it.text);
                break;
            }
            double x = r.left();
            // In a box 100 wide at left 20 with text 40 wide, right alignment gives x = 80 and
            // centring gives x = 50.
            if (st.alignment & Qt::AlignRight) x = r.right() - w;
            else if (st.alignment & Qt::AlignHCenter) x = r.left() + (r.width() - w) / 2;
            // With top alignment (the default) the baseline sits one ascent below the top; bottom
            // alignment puts the descent on the bottom edge.
            double y = r.top() + fm.ascent();
            if (st.alignment & Qt::AlignBottom) y = r.bottom() - fm.descent();
            else if (st.alignment & Qt::AlignVCenter) y = r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
            painter.drawText(QPointF(x, y), it.text);
            break;
        }
        }
    }
}

QImage PagePainter::pageImage(int page, double dpi) const {
    // At 96 dpi an A4 page is lround(793.7) = 794 by lround(1122.5) = 1123 pixels.
    const double k = dpi / 25.4;
    QImage img(int(std::lround(p_.pageSizeMm.width() * k)), int(std::lround(p_.pageSizeMm.height() * k)),
               QImage::Format_RGB32);
    // Records the resolution on the image; 96 dpi gives 3780 dots per metre.
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // An RGB32 image has no transparency, so it is filled white before painting.
    img.fill(Qt::white);
    QPainter painter(&img);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter, page, k);
    return img;
}

} // namespace report
