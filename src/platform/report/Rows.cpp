/*
 * Adapts rows held in memory, a data query and a dataset to one forward cursor for the report. The
 * first call to next() lands on the first row without moving; each later call advances. Once past
 * the end, a cursor stays there and keeps returning false. Column names are returned upper-cased.
 */
#include "platform/report/Rows.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"

namespace report {

MemoryRows::MemoryRows(QStringList columns, std::vector<QVariantList> rows)
    : columns_(std::move(columns)), rows_(std::move(rows)) {
    // Upper-cased once here, so columns() returns them as they are.
    for (QString& c : columns_) c = c.toUpper();
}

bool MemoryRows::next() {
    // pos_ stops at rows_.size(), so repeated calls past the end stay false.
    if (started_ && pos_ < rows_.size()) ++pos_;
    started_ = true;
    return pos_ < rows_.size();
}

QVariant MemoryRows::value(int column) const {
    // Past the end gives a null value; QVariantList::value also gives one for a column the row
    // does not have.
    if (pos_ >= rows_.size()) return QVariant();
    return rows_[pos_].value(column);
}

QStringList QueryRows::columns() const {
    QStringList r;
    for (int i = 0; i < q_.columnCount(); ++i) r << q_.columnName(i).toUpper();
    return r;
}

bool QueryRows::next() {
    // The first call reads the query's current row without moving it.
    if (started_ && !q_.eof()) q_.next();
    started_ = true;
    // A closed query yields no rows.
    return q_.isOpen() && !q_.eof();
}

QVariant QueryRows::value(int column) const { return q_.value(column); }

QStringList DatasetRows::columns() const {
    QStringList r;
    for (int i = 0; i < ds_.fieldCount(); ++i) r << ds_.field(i).fieldName().toUpper();
    return r;
}

bool DatasetRows::next() {
    if (!ds_.isActive()) return false;
    // row_ goes from -1 to 0 on the first call. Values are read by index through valueAt, so the
    // dataset's own cursor is untouched.
    if (row_ < ds_.recordCount()) ++row_;
    return row_ < ds_.recordCount();
}

QVariant DatasetRows::value(int column) const { return ds_.valueAt(row_, column); }

} // namespace report
