/*
 * Reads and writes one column of a Dataset. Data and calculated fields get and store values
 * through the dataset's rawValue and storeValue. Lookup fields hold no value: they find a row of
 * another dataset whose key matches this dataset's keyField. Reads go through valueAt, where
 * value() passes -1, and then through formatValue for display or edit text. Writes go through
 * setValue, which checks the editing state, read-only flag and numeric range, runs onValidate (an
 * Abort cancels without a message), stores, then runs onChange. setText first gives onSetText a
 * chance, then feeds setValue.
 */
#include "platform/data/Field.h"
#include "platform/data/Dataset.h"
#include "platform/data/Error.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"

namespace data {

// Invalid and null count as equal to each other and to nothing else. Money on either side is
// compared after toMoney on both. Integers of any width compare as 64-bit, and an integer matches
// a string whose trimmed text is its decimal form, so 42 equals " 42 " but not "042". All
// remaining cases fall to QVariant's own equality.
bool sameValue(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid() || a.isNull(), bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn;
    const QMetaType money = QMetaType::fromType<Money>();
    if (a.metaType() == money || b.metaType() == money) return toMoney(a) == toMoney(b);
    auto isInt = [](const QVariant& v) {
        const int id = v.metaType().id();
        return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt ||
               id == QMetaType::Short || id == QMetaType::ULongLong || id == QMetaType::Long;
    };
    if (isInt(a) && isInt(b)) return a.toLongLong() == b.toLongLong();
    if (isInt(a) && b.metaType().id() == QMetaType::QString) return QString::number(a.toLongLong()) == b.toString().trimmed();
    if (isInt(b) && a.metaType().id() == QMetaType::QString) return QString::number(b.toLongLong()) == a.toString().trimmed();
    // A QDateTime against a QDate compares only the calendar date, so a timestamp at 14:30 on a
    // day equals that day's QDate.
    if (a.metaType().id() == QMetaType::QDateTime || b.metaType().id() == QMetaType::QDateTime) {
        if (a.metaType().id() == QMetaType::QDate || b.metaType().id() == QMetaType::QDate)
            return a.toDate() == b.toDate();
    }
    return a == b;
}

Field::Field(Dataset& ds, const QString& name, DataType type, int size, FieldKind kind)
    : displayLabel(name), ds_(ds), name_(name.toUpper()), type_(type), size_(size), kind_(kind) {}

QVariant Field::valueAt(int row) const {
    // A lookup yields null when there is no lookup dataset, no key field, a null key, no result
    // field or no matching row.
    if (kind_ == FieldKind::Lookup) {
        if (!lookupDataset) return QVariant();
        const Field* key = ds_.findField(keyField);
        if (!key) return QVariant();
        const QVariant k = key->valueAt(row);
        if (k.isNull()) return QVariant();
        const Field* lr = lookupDataset->findField(lookupResultField);
        const int r = lr ? lookupRow(k) : -1;
        return r >= 0 ? lr->valueAt(r) : QVariant();
    }
    return ds_.rawValue(*this, row);
}

namespace {
// Keys are reduced to text so that building the index and searching it agree across types: the int
// 7 and the string "7 " both become "7".
QString lookupKeyText(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Money>()) return v.value<Money>().toPlainString();
    if (v.metaType().id() == QMetaType::QString) return v.toString().trimmed();
    return v.toString();
}
} // namespace

// Grids ask for a lookup text per cell: an index of the lookup list, made again when
// that list changes, keeps it from scanning the list each time.
int Field::lookupRow(const QVariant& key) const {
    const Field* lk = lookupDataset->findField(lookupKeyField);
    if (!lk) return -1;
    // The index is rebuilt when it was made for another dataset, when that dataset's changeCount
    // moved, or when it is empty although rows exist. In the last case, a list whose keys are all
    // null is rescanned on every call.
    if (lookupIndexed_ != lookupDataset || lookupChanges_ != lookupDataset->changeCount() ||
        (lookupIndex_.isEmpty() && lookupDataset->recordCount() > 0)) {
        lookupIndex_.clear();
        // Scanning from the last row up lets each earlier row overwrite the entry, so the first
        // row holding a key is the one found.
        for (int r = lookupDataset->recordCount() - 1; r >= 0; --r) {
            const QVariant v = lk->valueAt(r);
            if (!v.isNull()) lookupIndex_.insert(lookupKeyText(v), r);  // the first row wins
        }
        lookupIndexed_ = lookupDataset;
        lookupChanges_ = lookupDataset->changeCount();
    }
    return lookupIndex_.value(lookupKeyText(key), -1);
}

// Only numeric types with at least one bound are checked. Money is compared in whole units, so
// 1234 cents is tested as 12.34. An unset bound is shown as "…" in the message.
void Field::checkRange(const QVariant& v) const {
    if (v.isNull() || (!minValue && !maxValue)) return;
    if (type_ != DataType::Integer && type_ != DataType::BigInt && type_ != DataType::Money && type_ != DataType::Float)
        return;
    const double x = type_ == DataType::Money ? double(toMoney(v).cents()) / 100.0 : v.toDouble();
    if ((minValue && x < double(*minValue)) || (maxValue && x > double(*maxValue))) {
        const QString lo = minValue ? QString::number(*minValue) : QStringLiteral("…");
        const QString hi = maxValue ? QString::number(*maxValue) : QStringLiteral("…");
        QString shown = type_ == DataType::Money ? formato::money(toMoney(v)) : v.toString();
        shown.replace(QLatin1Char('.'), QLatin1Char(','));
        throw DbError(QStringLiteral("%1 não é um valor válido para o campo '%2'. Os valores permitidos vão de %3 a %4.")
                          .arg(shown, displayLabel, lo, hi));
    }
}

QVariant Field::value() const { return valueAt(-1); }

// A null value gives an empty string. A Date gives dd/mm/yyyy through formato::date.
QString Field::asString() const {
    const QVariant v = value();
    if (v.isNull()) return QString();
    switch (type_) {
    case DataType::Money: return toMoney(v).toPlainString();
    case DataType::Date: return formato::date(v.toDate());
    default: return v.toString();
    }
}

Money Field::asMoney() const { return toMoney(value()); }
// A stored QDateTime is accepted and cut to its date.
QDate Field::asDate() const {
    const QVariant v = value();
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
double Field::asFloat() const {
    const QVariant v = value();
    if (v.metaType() == QMetaType::fromType<Money>()) return double(v.value<Money>().cents()) / 100.0;
    return v.toDouble();
}
// A string is true only when it is exactly "S", the text formatValue writes for a true Boolean.
bool Field::asBoolean() const {
    const QVariant v = value();
    if (v.metaType().id() == QMetaType::QString) return v.toString() == QLatin1String("S");
    return v.toBool();
}

// forEdit ignores displayFormat and thousands separators. With it, 123456 cents edits as "1234,56"
// under mask "0.00". Without it and with no format, the same value displays as "1.234,56". A Float
// always shows two decimals with a comma whatever the format, so 3.14159 becomes "3,14".
QString Field::formatValue(const QVariant& v, bool forEdit) const {
    if (!v.isValid() || v.isNull()) return QString();
    switch (type_) {
    case DataType::Money: {
        if (forEdit) return formato::formatFloat(QStringLiteral("0.00"), toMoney(v));
        return formato::formatFloat(displayFormat.isEmpty() ? QStringLiteral("###,###,##0.00") : displayFormat, toMoney(v));
    }
    case DataType::Integer:
    case DataType::BigInt:
        if (!displayFormat.isEmpty() && !forEdit) return formato::formatFloat(displayFormat, v.toLongLong());
        return QString::number(v.toLongLong());
    case DataType::Float: {
        QString s = QString::number(v.toDouble(), 'f', 2);
        return s.replace('.', ',');
    }
    case DataType::Date: {
        const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        return formato::formatDate(displayFormat.isEmpty() || forEdit ? QStringLiteral("dd/mm/yyyy") : displayFormat, d);
    }
    case DataType::DateTime:
        return formato::formatDateTime(displayFormat.isEmpty() || forEdit ? QStringLiteral("dd/mm/yyyy hh:nn:ss") : displayFormat,
                                   v.toDateTime());
    case DataType::Time: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case DataType::Boolean: return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    default: return v.toString();
    }
}

// An onGetText handler replaces the formatting entirely, for grids as well as the current row.
QString Field::displayTextAt(int row) const {
    if (onGetText) return onGetText(*this, row);
    return formatValue(valueAt(row), false);
}

QString Field::displayText() const { return displayTextAt(-1); }
QString Field::editText() const { return formatValue(value(), true); }

// These are the display texts of the result field in row order. They are empty without a lookup
// dataset or result field.
QStringList Field::pickList() const {
    QStringList r;
    if (!lookupDataset) return r;
    const Field* lr = lookupDataset->findField(lookupResultField);
    if (!lr) return r;
    for (int i = 0; i < lookupDataset->recordCount(); ++i) r << lr->displayTextAt(i);
    return r;
}

// The lookup branch searches the result field for the shown value, matching by sameValue or by
// display text; the first match wins, and that row's key goes into keyField. Null or an empty
// string clears the key.
void Field::setValue(const QVariant& v) {
    if (kind_ == FieldKind::Lookup) {
        Field* key = ds_.findField(keyField);
        if (!key || !lookupDataset) throw DbError(QStringLiteral("Campo de consulta %1 sem tabela.").arg(name_));
        // the key takes the value (its own rules run); the lookup's OnChange follows when it did
        const auto assignKey = [&](const QVariant& k) {
            key->setValue(k);
            // The lookup's onChange is skipped when the key kept a different value, as after an
            // Abort in the key's own onValidate.
            if (onChange && sameValue(key->value(), k)) onChange(*this);
        };
        if (v.isNull() || (v.metaType().id() == QMetaType::QString && v.toString().isEmpty())) {
            assignKey(QVariant());
            return;
        }
        const Field* lk = lookupDataset->findField(lookupKeyField);
        const Field* lr = lookupDataset->findField(lookupResultField);
        // A missing key or result field ends the loop at once and reaches the "not in the list"
        // error.
        for (int r = 0; lk && lr && r < lookupDataset->recordCount(); ++r)
            if (sameValue(lr->valueAt(r), v) || lr->displayTextAt(r) == v.toString()) {
                assignKey(lk->valueAt(r));
                return;
            }
        throw DbError(QStringLiteral("'%1' não está na lista de %2.").arg(v.toString(), displayLabel));
    }
    // A calculated field written while the dataset has a view row (viewRow() not -1) skips the
    // editing and read-only checks and fires no onChange. The range check and onValidate still
    // apply.
    const bool calcContext = kind_ == FieldKind::Calculated && ds_.viewRow() != -1;
    if (!calcContext) {
        if (!ds_.isEditing())
            throw DbError(QStringLiteral("O registro não está em edição (%1).").arg(name_));
        if (readOnly) throw DbError(QStringLiteral("O campo %1 não pode ser alterado.").arg(displayLabel));
    }
    checkRange(v);
    if (onValidate) {
        try {
            onValidate(*this, v);
        } catch (const Abort&) {
            // The stored value stays as it was and onChange does not run. Other exceptions
            // propagate.
            return;  // refused silently
        }
    }
    ds_.storeValue(*this, v);
    if (onChange && !calcContext) onChange(*this);
}

// Skips the range check, onValidate, onChange and the editing state.
void Field::assignRaw(const QVariant& v) { ds_.storeValue(*this, v); }

void Field::setText(const QString& text) {
    if (onSetText) {
        onSetText(*this, text);
        return;
    }
    // A lookup passes the raw text so that setValue can match it against display texts. Other
    // fields are parsed by valueFromText according to their type.
    if (kind_ == FieldKind::Lookup) {
        setValue(text);
        return;
    }
    setValue(valueFromText(type_, text, displayLabel));
}

} // namespace data
