/*
 * Moves values between QVariants and row buffers laid out as Firebird messages, where each column
 * has a data offset and a separate two-byte null indicator. Layout::forDefs builds such a layout
 * for in-memory tables by giving each column aligned offsets in order, and clearRow then marks
 * every column null. encode writes a value at its column's offset and clears the indicator only as
 * its last step, while decode checks the indicator first. Scaled integers pass through Money so
 * amounts stay exact, and valueFromText turns pt-BR user text into the QVariants that encode
 * accepts.
 */
#include "platform/data/Message.h"
#include "platform/data/Error.h"
#include "platform/data/Format.h"
#include "platform/data/Money.h"
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

namespace data {

namespace {
// Character-set ids as Column::charSet holds them: octets marks raw bytes, and UTF-8 takes up to
// four bytes a character.
constexpr int kCharsetOctets = 1;
constexpr int kCharsetUtf8 = 4;
// Adding it to a stored day number gives the Julian day QDate uses; encode subtracts it again.
constexpr qint64 kJulianOffset = 2400001;  // day 0 of Firebird dates: 17/11/1858

// memcpy lets a value be read or written at any buffer offset, whatever the type's alignment.
template <typename T> T rd(const char* p) { T v; std::memcpy(&v, p, sizeof v); return v; }
template <typename T> void wr(char* p, T v) { std::memcpy(p, &v, sizeof v); }

// Bytes one character may take in a charset; charSize divides the buffer length by it, so a UTF-8
// column of 40 bytes holds 10 characters.
int bytesPerChar(int cs) {
    switch (cs) {
    case kCharsetUtf8: return 4;
    case 3: return 3;  // UNICODE_FSS
    default: return 1;
    }
}

// Gives the integer a column of scale c.scale stores, that is the value times 10^-scale. Money,
// and text in a column with decimals, go exactly through Money; doubles are scaled and then
// rounded; other types are read as integers. *ok turns false only when text without decimals or
// the final fallback is not a number.
qint64 toInt64(const QVariant& v, const Column& c, bool* ok) {
    *ok = true;
    if (v.metaType() == QMetaType::fromType<Money>()) {
        const Money m = v.value<Money>();
        return m.toScaled(c.scale);
    }
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString();
        // With decimals, text is read as a typed amount: "1.234,5" at scale -2 becomes 123450, and
        // a parse error becomes a DbError naming the column.
        if (c.scale != 0) {
            QString err;
            auto m = Money::parse(s, &err);
            if (!m) throw DbError(QStringLiteral("%1: %2").arg(c.name, err));
            return m->toScaled(c.scale);
        }
        return s.trimmed().toLongLong(ok);
    }
    if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float) {
        const double d = v.toDouble();
        double f = d;
        // Rounds half away from zero: 0.125 at scale -2 is 12.5 and becomes 13; -1.5 at scale 0
        // becomes -2.
        for (int i = 0; i < -c.scale; ++i) f *= 10;
        return qint64(f < 0 ? f - 0.5 : f + 0.5);
    }
    if (v.metaType().id() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    // Remaining types are scaled by multiplying: 3 into a scale -2 column gives 300.
    qint64 r = v.toLongLong(ok);
    for (int i = 0; i < -c.scale; ++i) r *= 10;
    return r;
}
} // namespace

// Integer storage with a scale is shown as Money, text in the octets charset as Bytes, and blob
// subtype 1 as Memo; storage types not listed give Unknown.
DataType Column::dataType() const {
    switch (type) {
    case sqltype::Varying:
    case sqltype::Text: return charSet == kCharsetOctets ? DataType::Bytes : DataType::String;
    case sqltype::Short:
    case sqltype::Long: return scale == 0 ? DataType::Integer : DataType::Money;
    case sqltype::Int64: return scale == 0 ? DataType::BigInt : DataType::Money;
    case sqltype::Float:
    case sqltype::Double:
    case sqltype::DFloat: return DataType::Float;
    case sqltype::Date: return DataType::Date;
    case sqltype::Time: return DataType::Time;
    case sqltype::Timestamp: return DataType::DateTime;
    case sqltype::Boolean: return DataType::Boolean;
    case sqltype::Blob: return subType == 1 ? DataType::Memo : DataType::Bytes;
    default: return DataType::Unknown;
    }
}

// Zero for columns that are not text.
int Column::charSize() const {
    if (type != sqltype::Varying && type != sqltype::Text) return 0;
    return length / bytesPerChar(charSet);
}

// Linear scan; with duplicate names the first column wins.
int Layout::indexOf(const QString& name) const {
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// Columns keep definition order and get upper-case names. Each takes its data, then a two-byte
// null indicator aligned to 2. Example: Integer then Money puts the integer at 0..3 with its null
// at 4, Money aligned to 8 at 8..15 with its null at 16, so off ends at 18 and the length is 24.
Layout Layout::forDefs(const QList<FieldDef>& defs) {
    Layout l;
    unsigned off = 0;
    // Rounds off up to a multiple of a; a of 1 leaves it unchanged.
    auto align = [&](unsigned a) { off = (off + a - 1) / a * a; };
    for (const FieldDef& d : defs) {
        Column c;
        c.name = d.name.toUpper();
        c.nullable = !d.required;
        switch (d.type) {
        // String sizes count characters, so four bytes are reserved per character; a size of 0 is
        // treated as 1.
        case DataType::String: c.type = sqltype::Varying; c.charSet = kCharsetUtf8; c.length = std::max(1, d.size) * 4; break;
        case DataType::Bytes: c.type = sqltype::Varying; c.charSet = kCharsetOctets; c.length = std::max(1, d.size); break;
        case DataType::Integer: c.type = sqltype::Long; c.length = 4; break;
        case DataType::BigInt: c.type = sqltype::Int64; c.length = 8; break;
        case DataType::Money: c.type = sqltype::Int64; c.scale = -2; c.length = 8; break;
        case DataType::Float: c.type = sqltype::Double; c.length = 8; break;
        case DataType::Date: c.type = sqltype::Date; c.length = 4; break;
        case DataType::Time: c.type = sqltype::Time; c.length = 4; break;
        case DataType::DateTime: c.type = sqltype::Timestamp; c.length = 8; break;
        case DataType::Boolean: c.type = sqltype::Boolean; c.length = 1; break;
        // A memo keeps eight bytes in the buffer, and each memo takes the next extras slot in
        // order.
        case DataType::Memo: c.type = sqltype::Blob; c.subType = 1; c.length = 8; c.extraSlot = l.extraCount++; break;
        case DataType::Unknown: c.type = sqltype::Varying; c.charSet = kCharsetUtf8; c.length = 4; break;
        }
        // Varying text is aligned for its two-byte length prefix, eight-byte values to 8, and the
        // rest to their own length.
        if (c.type == sqltype::Varying) align(2);
        else if (c.length >= 8) align(8);
        else align(unsigned(c.length));
        c.offset = off;
        // Varying columns take the two-byte length prefix on top of the text.
        off += unsigned(c.type == sqltype::Varying ? c.length + 2 : c.length);
        align(2);
        c.nullOffset = off;
        off += 2;
        l.cols.push_back(c);
    }
    l.length = (off + 7) / 8 * 8;
    return l;
}

// Zeroes the whole buffer, then sets every indicator to -1; isNull treats any nonzero indicator as
// null.
void Layout::clearRow(char* buf) const {
    std::memset(buf, 0, length);
    for (const Column& c : cols) wr<qint16>(buf + c.nullOffset, -1);
}

bool isNull(const Column& c, const char* buf) { return rd<qint16>(buf + c.nullOffset) != 0; }

// A null column gives an invalid QVariant. Scaled integers decode to Money, the others to int or
// qlonglong; blob columns fall to the default and also give an invalid QVariant.
QVariant decode(const Column& c, const char* buf) {
    if (isNull(c, buf)) return QVariant();
    const char* p = buf + c.offset;
    switch (c.type) {
    // A two-byte length comes first, then that many bytes.
    case sqltype::Varying: {
        const quint16 len = rd<quint16>(p);
        if (c.charSet == kCharsetOctets) return QByteArray(p + 2, len);
        return QString::fromUtf8(p + 2, len);
    }
    // Fixed-width text padded with blanks; for strings the trailing blanks are dropped.
    case sqltype::Text: {
        int len = c.length;
        while (len > 0 && p[len - 1] == ' ') --len;
        if (c.charSet == kCharsetOctets) return QByteArray(p, c.length);
        return QString::fromUtf8(p, len);
    }
    case sqltype::Short: {
        const qint16 v = rd<qint16>(p);
        return c.scale ? QVariant::fromValue(Money::fromScaled(v, c.scale)) : QVariant(int(v));
    }
    case sqltype::Long: {
        const qint32 v = rd<qint32>(p);
        return c.scale ? QVariant::fromValue(Money::fromScaled(v, c.scale)) : QVariant(int(v));
    }
    case sqltype::Int64: {
        const qint64 v = rd<qint64>(p);
        return c.scale ? QVariant::fromValue(Money::fromScaled(v, c.scale)) : QVariant(qlonglong(v));
    }
    case sqltype::Float: return double(rd<float>(p));
    case sqltype::Double:
    case sqltype::DFloat: return rd<double>(p);
    // Times count tenths of a millisecond, hence the division by 10: 14:07 is stored as
    // 508,200,000 and read as 50,820,000 ms.
    case sqltype::Date: return QDate::fromJulianDay(rd<qint32>(p) + kJulianOffset);
    case sqltype::Time: return QTime::fromMSecsSinceStartOfDay(int(rd<quint32>(p) / 10));
    case sqltype::Timestamp:
        // The day number sits in the first four bytes and the time in the next four.
        return QDateTime(QDate::fromJulianDay(rd<qint32>(p) + kJulianOffset),
                         QTime::fromMSecsSinceStartOfDay(int(rd<quint32>(p + 4) / 10)));
    case sqltype::Boolean: return bool(*p);
    default: return QVariant();
    }
}

// An invalid or null variant only sets the indicator to -1 and leaves the data bytes alone. Every
// DbError below is thrown before the data or the indicator is written, so a failed call leaves the
// column as it was.
void encode(const Column& c, char* buf, const QVariant& v) {
    char* p = buf + c.offset;
    if (!v.isValid() || v.isNull()) {
        wr<qint16>(buf + c.nullOffset, -1);
        return;
    }
    bool ok = true;
    switch (c.type) {
    case sqltype::Varying:
    case sqltype::Text: {
        // Raw bytes are kept only for an octets column given a QByteArray; Money is written as
        // "1234.56", dates through formato::date, and anything else through toString.
        QByteArray b;
        if (c.charSet == kCharsetOctets && v.metaType().id() == QMetaType::QByteArray) b = v.toByteArray();
        else if (v.metaType() == QMetaType::fromType<Money>()) b = v.value<Money>().toPlainString().toUtf8();
        else if (v.metaType().id() == QMetaType::QDate) b = formato::date(v.toDate()).toUtf8();
        else b = v.toString().toUtf8();
        const QString s = QString::fromUtf8(b);
        // Bytes are checked against the buffer length and, for UTF-8, characters against charSize:
        // a 40-byte column takes 10 characters, so 11 ASCII characters fail even though they fit
        // in bytes.
        if (b.size() > c.length || (c.charSet == kCharsetUtf8 && s.size() > c.charSize()))
            throw DbError(QStringLiteral("O texto de \"%1\" tem %2 caracteres; o máximo é %3.")
                              .arg(c.name).arg(s.size()).arg(c.charSize()));
        // Varying columns store a length prefix, while fixed Text is padded with blanks to its
        // full length.
        if (c.type == sqltype::Varying) {
            wr<quint16>(p, quint16(b.size()));
            std::memcpy(p + 2, b.constData(), size_t(b.size()));
        } else {
            std::memset(p, ' ', size_t(c.length));
            std::memcpy(p, b.constData(), size_t(b.size()));
        }
        break;
    }
    case sqltype::Short:
    case sqltype::Long:
    case sqltype::Int64: {
        // The integer is range-checked for the column's width before it is written.
        const qint64 x = toInt64(v, c, &ok);
        if (!ok) throw DbError(QStringLiteral("\"%1\" não é um número válido para %2.").arg(v.toString(), c.name));
        if (c.type == sqltype::Short) {
            if (x < -32768 || x > 32767) throw DbError(QStringLiteral("Número fora do limite em %1.").arg(c.name));
            wr<qint16>(p, qint16(x));
        } else if (c.type == sqltype::Long) {
            if (x < INT32_MIN || x > INT32_MAX) throw DbError(QStringLiteral("Número fora do limite em %1.").arg(c.name));
            wr<qint32>(p, qint32(x));
        } else {
            wr<qint64>(p, x);
        }
        break;
    }
    case sqltype::Float: wr<float>(p, float(v.toDouble())); break;
    case sqltype::Double:
    case sqltype::DFloat: {
        // Money enters a double column as cents divided by 100.
        const double d = v.metaType() == QMetaType::fromType<Money>() ? double(v.value<Money>().cents()) / 100.0 : v.toDouble(&ok);
        wr<double>(p, d);
        break;
    }
    case sqltype::Date: {
        // A QDateTime keeps only its date. Text goes through formato::parseDate, and an invalid
        // date of any origin throws.
        QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (v.metaType().id() == QMetaType::QString) {
            auto pd = formato::parseDate(v.toString());
            if (!pd) throw DbError(QStringLiteral("\"%1\" não é uma data válida.").arg(v.toString()));
            d = *pd;
        }
        if (!d.isValid()) throw DbError(QStringLiteral("Data inválida em %1.").arg(c.name));
        wr<qint32>(p, qint32(d.toJulianDay() - kJulianOffset));
        break;
    }
    // Milliseconds times 10 give the stored tenths of a millisecond.
    case sqltype::Time: wr<quint32>(p, quint32(v.toTime().msecsSinceStartOfDay()) * 10); break;
    case sqltype::Timestamp: {
        // A bare QDate is stored at midnight.
        const QDateTime dt = v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        wr<qint32>(p, qint32(dt.date().toJulianDay() - kJulianOffset));
        wr<quint32>(p + 4, quint32(dt.time().msecsSinceStartOfDay()) * 10);
        break;
    }
    case sqltype::Boolean: *p = v.toBool() ? 1 : 0; break;
    default: throw DbError(QStringLiteral("Tipo de coluna não suportado em %1.").arg(c.name));
    }
    wr<qint16>(buf + c.nullOffset, 0);
}

// Blank text means null for every type except String and Memo, which return the text untrimmed.
// Every parse failure throws a DbError naming the field.
QVariant valueFromText(DataType t, const QString& text, const QString& fieldName) {
    const QString s = text.trimmed();
    if (s.isEmpty() && t != DataType::String && t != DataType::Memo) return QVariant();
    bool ok = true;
    switch (t) {
    case DataType::String:
    case DataType::Memo: return text;
    case DataType::Integer: {
        const int v = s.toInt(&ok);
        if (!ok) throw DbError(QStringLiteral("'%1' não é um número inteiro válido (%2).").arg(s, fieldName));
        return v;
    }
    case DataType::BigInt: {
        const qlonglong v = s.toLongLong(&ok);
        if (!ok) throw DbError(QStringLiteral("'%1' não é um número inteiro válido (%2).").arg(s, fieldName));
        return v;
    }
    case DataType::Money: {
        QString err;
        auto m = Money::parse(s, &err);
        if (!m) throw DbError(err);
        return QVariant::fromValue(*m);
    }
    case DataType::Float: {
        // pt-BR number: dots are dropped and the comma becomes the decimal point, so "1.234,5" is
        // 1234.5.
        QString c = s;
        c.remove('.');
        c.replace(',', '.');
        const double d = c.toDouble(&ok);
        if (!ok) throw DbError(QStringLiteral("'%1' não é um número válido (%2).").arg(s, fieldName));
        return d;
    }
    case DataType::Date: {
        auto d = formato::parseDate(s);
        if (!d) throw DbError(QStringLiteral("'%1' não é uma data válida (%2).").arg(s, fieldName));
        return *d;
    }
    case DataType::Time: {
        // Accepts H:m or H:m:s, chosen by counting the colons.
        const QTime tm = QTime::fromString(s, s.count(':') == 2 ? QStringLiteral("H:m:s") : QStringLiteral("H:m"));
        if (!tm.isValid()) throw DbError(QStringLiteral("'%1' não é uma hora válida (%2).").arg(s, fieldName));
        return tm;
    }
    case DataType::DateTime: {
        // A date, then an optional time after a blank; a missing or unreadable time becomes
        // midnight.
        const QStringList parts = s.split(' ', Qt::SkipEmptyParts);
        auto d = formato::parseDate(parts.value(0));
        if (!d) throw DbError(QStringLiteral("'%1' não é uma data válida (%2).").arg(s, fieldName));
        QTime tm(0, 0);
        if (parts.size() > 1) tm = QTime::fromString(parts[1], QStringLiteral("H:m:s"));
        return QDateTime(*d, tm.isValid() ? tm : QTime(0, 0));
    }
    // True only for "1", "S" or "true" in any case; any other text is false.
    case DataType::Boolean: return s == "1" || s.compare("S", Qt::CaseInsensitive) == 0 || s.compare("true", Qt::CaseInsensitive) == 0;
    default: return text;
    }
}

} // namespace data
