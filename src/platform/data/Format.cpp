/*
 * Turns numbers and dates into text with a comma as decimal separator, dots between thousands and
 * Portuguese month names, and reads dates back. A number mask is parsed into a Mask: prefix,
 * suffix, forced integer digits, minimum and maximum decimals, and grouping. formatScaled then
 * applies it to an integer mantissa with a decimal scale, so Money is formatted from its cents
 * without floating point. Date masks are read token by token in formatDateTime, which formatDate,
 * date and hhnn wrap. parseDate reads day, month and year text.
 */
#include "platform/data/Format.h"
#include <QRegularExpression>
#include <QStringList>

namespace formato {

namespace {

struct Mask {
    QString prefix, suffix;
    int minInt = 1;
    int minDec = 0, maxDec = 0;
    bool thousands = false;
};

// The numeric body runs from the first to the last of # 0 , . and anything before or after becomes
// prefix or suffix. "R$ #,##0.0#" gives prefix "R$ ", grouping, minInt 1, minDec 1 and maxDec 2. A
// mask with none of these characters is all prefix, with minInt 1 and no decimals.
Mask parseMask(const QString& m) {
    Mask k;
    int first = -1, last = -1;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        if (c == '#' || c == '0' || c == ',' || c == '.') {
            if (first < 0) first = i;
            last = i;
        }
    }
    if (first < 0) { k.prefix = m; return k; }
    k.prefix = m.left(first);
    k.suffix = m.mid(last + 1);
    const QString body = m.mid(first, last - first + 1);
    const int dot = body.indexOf('.');
    const QString ip = dot < 0 ? body : body.left(dot);
    const QString dp = dot < 0 ? QString() : body.mid(dot + 1);
    k.thousands = ip.contains(',');
    k.minInt = int(ip.count('0'));
    k.minDec = int(dp.count('0'));
    k.maxDec = int(dp.count('0') + dp.count('#'));
    return k;
}

// A dot goes before each group of three digits counted from the right: "1234567" becomes
// "1.234.567".
QString groupThousands(const QString& digits) {
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

// value = mantissa / 10^scale (scale >= 0), formatted under the mask
QString formatScaled(const Mask& k, qint64 mantissa, int scale) {
    const bool neg = mantissa < 0;
    // The value is negated as -(m+1)+1 in unsigned arithmetic, so the lowest qint64 does not
    // overflow.
    quint64 a = neg ? quint64(-(mantissa + 1)) + 1 : quint64(mantissa);
    // bring to maxDec decimals, rounding half up on the absolute value
    while (scale > k.maxDec) {
        const quint64 r = a % 10;
        a /= 10;
        if (r >= 5) ++a;
        --scale;
    }
    quint64 p = 1;
    for (int i = 0; i < scale; ++i) p *= 10;
    const quint64 ip = a / p;
    quint64 fp = a % p;
    // Decimals are padded with zeros to maxDec, then trailing zeros are trimmed back down to
    // minDec: 150 cents under "0.0#" shows "1,5".
    QString dec = scale > 0 ? QString::number(fp).rightJustified(scale, '0') : QString();
    while (dec.size() < k.maxDec) dec += '0';
    while (dec.size() > k.minDec && dec.endsWith('0')) dec.chop(1);
    // A zero integer part starts empty, so a mask with no forced integer digit such as "#.00"
    // shows 50 cents as ",50". minInt pads it otherwise.
    QString is = ip == 0 ? QString() : QString::number(ip);
    while (is.size() < k.minInt) is.prepend('0');
    if (k.thousands) is = groupThousands(is);
    QString body = is;
    if (!dec.isEmpty()) body += ',' + dec;
    if (body.isEmpty()) body = QStringLiteral("0");
    // The minus sign appears only when the rounded result is not zero, so no "-0" is shown.
    const bool showMinus = neg && (ip != 0 || fp != 0);
    return (showMinus ? QStringLiteral("-") : QString()) + k.prefix + body + k.suffix;
}

const char* const kMonths[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho",
                               "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"};

} // namespace

QString formatFloat(const QString& mask, data::Money value) {
    return formatScaled(parseMask(mask), value.cents(), 2);
}

QString formatFloat(const QString& mask, qint64 value) {
    return formatScaled(parseMask(mask), value, 0);
}

QString monthName(int month) {
    if (month < 1 || month > 12) return QString();
    return QString::fromUtf8(kMonths[month - 1]);
}

// Letters are read case-insensitively in runs. m always means month and n means minutes. A run of
// m of length 3 gives the month name's first three letters, and 4 or more the full name. A y run
// shorter than four gives two digits. Quoted text is copied without its quotes, to the end of the
// mask when the quote is unclosed.
QString formatDateTime(const QString& mask, const QDateTime& v) {
    if (!v.isValid()) return QString();
    const QDate d = v.date();
    const QTime t = v.time();
    QString out;
    int i = 0;
    const int n = int(mask.size());
    auto run = [&](QChar c) {
        int j = i;
        while (j < n && mask[j].toLower() == c) ++j;
        return j - i;
    };
    while (i < n) {
        const QChar c = mask[i].toLower();
        if (mask[i] == '"' || mask[i] == '\'') {
            const QChar q = mask[i];
            int j = i + 1;
            while (j < n && mask[j] != q) out += mask[j++];
            i = j + 1;
            continue;
        }
        const int len = (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') ? run(c) : 0;
        if (len == 0) { out += mask[i++]; continue; }
        switch (c.unicode()) {
        case 'd': out += len >= 2 ? QString::number(d.day()).rightJustified(2, '0') : QString::number(d.day()); break;
        case 'm':
            if (len >= 4) out += monthName(d.month());
            else if (len == 3) out += monthName(d.month()).left(3);
            else out += len == 2 ? QString::number(d.month()).rightJustified(2, '0') : QString::number(d.month());
            break;
        case 'y': out += len >= 4 ? QString::number(d.year()).rightJustified(4, '0')
                                  : QString::number(d.year() % 100).rightJustified(2, '0');
            break;
        case 'h': out += len >= 2 ? QString::number(t.hour()).rightJustified(2, '0') : QString::number(t.hour()); break;
        case 'n': out += len >= 2 ? QString::number(t.minute()).rightJustified(2, '0') : QString::number(t.minute()); break;
        case 's': out += len >= 2 ? QString::number(t.second()).rightJustified(2, '0') : QString::number(t.second()); break;
        }
        i += len;
    }
    return out;
}

QString formatDate(const QString& mask, const QDate& value) {
    return value.isValid() ? formatDateTime(mask, QDateTime(value, QTime(0, 0))) : QString();
}

QString money(data::Money value) { return formatFloat(QStringLiteral("###,###,##0.00"), value); }

// zeros(42, 5) gives "00042". Wider numbers are not cut.
QString zeros(qint64 value, int width) {
    return formatFloat(QString(width, '0'), value);
}

QString date(const QDate& value) { return formatDate(QStringLiteral("dd/mm/yyyy"), value); }

// The date only serves to build a QDateTime; the mask reads only the time.
QString hhnn(const QTime& value) {
    return formatDateTime(QStringLiteral("hh:nn"), QDateTime(QDate(2000, 1, 1), value));
}

// The text must split on /, . or - into exactly three numbers, day first. A year of at most two
// characters has 2000 added, so "5/3/24" is 5 March 2024. An impossible date gives nullopt.
std::optional<QDate> parseDate(const QString& text) {
    const QStringList p = text.trimmed().split(QRegularExpression(QStringLiteral("[/.-]")));
    if (p.size() != 3) return std::nullopt;
    bool ok1, ok2, ok3;
    const int d = p[0].toInt(&ok1), m = p[1].toInt(&ok2);
    int y = p[2].toInt(&ok3);
    if (!ok1 || !ok2 || !ok3) return std::nullopt;
    if (p[2].size() <= 2) y += 2000;
    const QDate r(y, m, d);
    if (!r.isValid()) return std::nullopt;
    return r;
}

} // namespace formato
