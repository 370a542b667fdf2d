#pragma once
#include "platform/data/Message.h"
#include "platform/data/Money.h"
#include <QDate>
#include <QString>
#include <QVariant>
#include <QHash>
#include <functional>
#include <optional>

namespace data {

class Dataset;

enum class FieldKind { Data, Calculated, Lookup };

// One column of a Dataset, read and written on its current row (the edit buffer
// while editing or inserting).
class Field {
public:
    Field(Dataset& ds, const QString& name, DataType type, int size, FieldKind kind);

    const QString& fieldName() const { return name_; }
    DataType dataType() const { return type_; }
    int size() const { return size_; }
    FieldKind kind() const { return kind_; }
    Dataset& dataset() const { return ds_; }

    QVariant value() const;
    QVariant valueAt(int row) const;  // any row, for grids
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    int asInt() const { return value().toInt(); }
    qint64 asLargeInt() const { return value().toLongLong(); }
    Money asMoney() const;
    QDate asDate() const;
    double asFloat() const;
    bool asBoolean() const;
    // text shown to the user (OnGetText, then the display format)
    QString displayText() const;
    QString displayTextAt(int row) const;
    // text offered for editing: like displayText without thousands separators
    QString editText() const;

    // Assignments: refused silently when onValidate throws Abort; then stored,
    // then onChange runs. Throw DbError when the dataset is not editing, the
    // field is read-only or the value does not fit.
    void setValue(const QVariant& v);
    void setText(const QString& text);   // onSetText, or the text read by type
    void clear() { setValue(QVariant()); }

    // properties
    bool readOnly = false;
    bool required = false;
    bool visible = true;
    QString displayLabel;
    int displayWidth = 0;
    QString displayFormat;   // "###,###,##0.00", "0000", "dd/mm/yyyy" ...
    // numbers: the range a value must fall in (either bound may stay unset)
    std::optional<qint64> minValue, maxValue;
    std::function<void(Field&, const QVariant& newValue)> onValidate;
    std::function<void(Field&)> onChange;
    std::function<void(Field&, const QString& text)> onSetText;
    std::function<QString(const Field&, int row)> onGetText;

    // lookup fields: show lookupResultField of the lookupDataset row whose
    // lookupKeyField equals this dataset's keyField; assigning a shown text stores the key
    Dataset* lookupDataset = nullptr;
    QString keyField, lookupKeyField, lookupResultField;
    QStringList pickList() const;  // the texts a lookup offers

    // internal
    int column = -1;    // data fields: index in the layout
    int extraSlot = -1; // calculated fields: slot in the row's extras
    void assignRaw(const QVariant& v);  // no events, no read-only check

private:
    QString formatValue(const QVariant& v, bool forEdit) const;
    void checkRange(const QVariant& v) const;
    int lookupRow(const QVariant& key) const;  // row of the lookup dataset holding key, or -1
    mutable QHash<QString, int> lookupIndex_;
    mutable int lookupChanges_ = -1;
    mutable const Dataset* lookupIndexed_ = nullptr;
    Dataset& ds_;
    QString name_;
    DataType type_;
    int size_;
    FieldKind kind_;
};

bool sameValue(const QVariant& a, const QVariant& b);

} // namespace data
