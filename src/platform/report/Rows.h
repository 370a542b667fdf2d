#pragma once
// The rows a report runs over. Any source of rows can feed a report through RowSource;
// the adapters below cover the data layer's query and dataset and rows held in memory.
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace data {
class Query;
class Dataset;
}

namespace report {

class RowSource {
public:
    virtual ~RowSource() = default;
    virtual QStringList columns() const = 0;       // upper-case names, in order
    // Moves to the next row (the first one on the first call); false when there is none.
    virtual bool next() = 0;
    virtual QVariant value(int column) const = 0;  // of the current row
};

// Rows kept in memory, each a list of values in the order of the columns.
class MemoryRows : public RowSource {
public:
    MemoryRows(QStringList columns, std::vector<QVariantList> rows);
    QStringList columns() const override { return columns_; }
    bool next() override;
    QVariant value(int column) const override;

private:
    QStringList columns_;
    std::vector<QVariantList> rows_;
    size_t pos_ = 0;
    bool started_ = false;
};

// An open data::Query read forward, from its current row.
class QueryRows : public RowSource {
public:
    explicit QueryRows(data::Query& q) : q_(q) {}
    QStringList columns() const override;
    bool next() override;
    QVariant value(int column) const override;

private:
    data::Query& q_;
    bool started_ = false;
};

// An open data::Dataset from its first row, in its order; the current row is left alone.
class DatasetRows : public RowSource {
public:
    explicit DatasetRows(const data::Dataset& ds) : ds_(ds) {}
    QStringList columns() const override;
    bool next() override;
    QVariant value(int column) const override;

private:
    const data::Dataset& ds_;
    int row_ = -1;
};

} // namespace report
