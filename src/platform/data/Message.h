#pragma once
// Row buffers in the layout of a Firebird message: how one column sits in a
// buffer, and turning its bytes into a QVariant and back. Used by Query and
// Dataset; in-memory datasets get a layout of the same kind computed here.
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace data {

enum class DataType { Unknown, Integer, BigInt, Money, Float, String, Date, Time, DateTime, Boolean, Memo, Bytes };

struct FieldDef {
    QString name;
    DataType type = DataType::String;
    int size = 0;          // characters, for strings
    bool required = false;
};

namespace sqltype {
enum : int {
    Varying = 448, Text = 452, Double = 480, Float = 482, Long = 496, Short = 500,
    Timestamp = 510, Blob = 520, DFloat = 530, Array = 540, Quad = 550,
    Time = 560, Date = 570, Int64 = 580, Boolean = 32764, Null = 32766
};
}

struct Column {
    QString name;        // alias as the query names it (upper case)
    QString field;       // column of the table it comes from, when any
    QString relation;    // table it comes from, when any
    int type = 0;        // sqltype
    int subType = 0;
    int length = 0;      // bytes in the buffer
    int scale = 0;
    int charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
    bool nullable = true;
    int extraSlot = -1;  // blobs live outside the buffer: index into the row's extras

    DataType dataType() const;
    int charSize() const;  // characters for text columns
};

struct Layout {
    std::vector<Column> cols;
    unsigned length = 0;
    int extraCount = 0;

    int indexOf(const QString& name) const;  // case-insensitive, -1 when absent
    // a layout for a table that lives only in memory
    static Layout forDefs(const QList<FieldDef>& defs);
    void clearRow(char* buf) const;  // every column null
};

bool isNull(const Column& c, const char* buf);
QVariant decode(const Column& c, const char* buf);            // blobs: not here (extras)
void encode(const Column& c, char* buf, const QVariant& v);   // throws DbError when it does not fit

// text <-> value by type, as a user types it (pt-BR); throws DbError with a clear text
QVariant valueFromText(DataType t, const QString& text, const QString& fieldName);

} // namespace data
