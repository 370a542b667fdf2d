/*
 * Turns one report value into the text printed for it, choosing the path by the format string and
 * the value's type. An empty format gives the value's natural text. A format that starts with "%"
 * and ends in "m" gives money. Date values, and masks with a d or y but no 0, go through the date
 * formatter. Everything else goes through formato::formatFloat with the number mask.
 */
#include "platform/report/DisplayFormat.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include <QDateTime>

namespace report {

namespace {

bool isMoney(const QVariant& v) { return v.metaType() == QMetaType::fromType<data::Money>(); }

bool isWholeNumber(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// "dd/mm/yyyy" qualifies through its d and y in either case; a mask with only m in it does not.
bool isDateMask(const QString& f) {
    return f.contains(QLatin1Char('d'), Qt::CaseInsensitive) || f.contains(QLatin1Char('y'), Qt::CaseInsensitive);
}

QString numberMask(const QVariant& v, const QString& mask) {
    if (isWholeNumber(v)) return formato::formatFloat(mask, v.toLongLong());
    // A string is tried as a whole number first, then as money; text that is neither, such as
    // "n/d", is printed unchanged rather than masked.
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return formato::formatFloat(mask, n);
        if (const auto m = data::Money::parse(v.toString())) return formato::formatFloat(mask, *m);
        return v.toString();
    }
    return formato::formatFloat(mask, data::toMoney(v));
}

QString dateText(const QVariant& v, const QString& mask) {
    if (v.metaType().id() == QMetaType::QDateTime) return formato::formatDateTime(mask, v.toDateTime());
    return formato::formatDate(mask, v.toDate());
}

} // namespace

QString displayText(const QVariant& v, const QString& format) {
    // Null and invalid values print as empty before the format is looked at, so no mask ever sees
    // them.
    if (!v.isValid() || v.isNull()) return QString();
    const QString f = format.trimmed();
    if (f.isEmpty()) {
        if (isMoney(v)) return formato::money(v.value<data::Money>());
        switch (v.metaType().id()) {
        case QMetaType::QDate: return formato::date(v.toDate());
        case QMetaType::QDateTime: return formato::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), v.toDateTime());
        default: return v.toString();
        }
    }
    if (f.startsWith(QLatin1Char('%')) && f.endsWith(QLatin1Char('m'), Qt::CaseInsensitive))
        return formato::money(data::toMoney(v));
    const int vt = v.metaType().id();
    // A mask with a date letter and also a '0' is taken as a number mask unless the value itself
    // is a date.
    if (vt == QMetaType::QDate || vt == QMetaType::QDateTime || (isDateMask(f) && !f.contains(QLatin1Char('0'))))
        return dateText(v, f);
    return numberMask(v, f);
}

} // namespace report
