#include "platform/report/Fonts.h"
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <cmath>

namespace report {

namespace {
constexpr double kMeasureDpi = 1200;

const QImage& measureDevice() {
    static const QImage img = [] {
        QImage i(8, 8, QImage::Format_ARGB32);
        // 1200 dpi is about 47244 dots per metre; the image content is never drawn on, only its
        // resolution is used.
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}
} // namespace

QString installedFamily(const QString& family) {
    // The cache is keyed on the name as given, so "Arial" and "arial" are resolved separately, but
    // each only once.
    static QHash<QString, QString> cache;
    const auto it = cache.constFind(family);
    if (it != cache.constEnd()) return it.value();
    QString use = family;
    if (!QFontDatabase::hasFamily(family)) {
        static const QHash<QString, QString> standIns{
            {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
            {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
            {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
            {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        };
        const QString s = standIns.value(family.toLower());
        if (!s.isEmpty() && QFontDatabase::hasFamily(s)) use = s;
    }
    cache.insert(family, use);
    return use;
}

QFont qfont(const FontSpec& fonte) {
    QFont f(installedFamily(fonte.family));
    f.setPointSizeF(fonte.points);
    f.setBold(fonte.bold);
    f.setItalic(fonte.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double textHeightMm(const FontSpec& fonte, const QString& text, double widthMm) {
    const QFontMetricsF fm(qfont(fonte), &measureDevice());
    const double pxPerMm = kMeasureDpi / 25.4;
    // The height limit is effectively unbounded, so the result is the full wrapped height.
    // Example: a 50 mm width is about 2362 px wide.
    const QRectF r = fm.boundingRect(QRectF(0, 0, widthMm * pxPerMm, 1e9), Qt::TextWordWrap | Qt::AlignLeft, text);
    return r.height() / pxPerMm;
}

} // namespace report
