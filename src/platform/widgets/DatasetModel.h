#pragma once
#include "platform/data/Dataset.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QTableView;

namespace data {
class Dataset;
class Field;
}

namespace widgets {

// A read-only table model over a data::Dataset, for the grids of the windows: one
// column per field (the visible ones in dataset order, or the fields named), the
// field's display text in each cell and its display label as the header. It follows
// the dataset: rows read again, changed, inserted or removed show at once.
//
// Per-cell colours and fonts: set cellRole, asked for every role other than the
// display text and the alignment; an invalid QVariant means "the grid's default".
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(data::Dataset* ds, QObject* parent = nullptr);
    DatasetModel(data::Dataset* ds, const QStringList& fieldNames, QObject* parent = nullptr);

    data::Dataset* dataset() const { return ds_; }
    // the field shown in a column, or nullptr when the dataset has no such field (closed)
    data::Field* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;  // -1 when not shown

    std::function<QVariant(int row, const data::Field& field, int role)> cellRole;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Keeps the view's current row and the dataset's current row together, both ways.
    void followCurrentRow(QAbstractItemView* view);
    // Column widths from the fields' display widths (in characters), now and after
    // every reset; fields without one keep the view's default width.
    void applyDisplayWidths(QTableView* view);

private:
    void rebuild();
    QPointer<data::Dataset> ds_;
    QStringList names_;      // empty: every visible field
    QList<data::Field*> cols_;
    int rows_ = 0;
};

} // namespace widgets
