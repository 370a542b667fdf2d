#pragma once
#include "platform/data/Dataset.h"
#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QTableView;

namespace widgets {

// One column of a grid: the field it shows and how. Caption, width (in characters)
// and display format, when given, are put on the field each time the dataset opens.
struct GridColumn {
    GridColumn(QString f, QString cap = QString(), int w = 0, QString fmt = QString(), bool ro = false,
               Qt::Alignment al = {})
        : field(std::move(f)), caption(std::move(cap)), width(w), displayFormat(std::move(fmt)), readOnly(ro),
          alignment(al) {}
    QString field;
    QString caption;
    int width = 0;
    QString displayFormat;
    bool readOnly = false;
    Qt::Alignment alignment = {};  // none: numbers right, texts left
};

// A table model over a data::Dataset: one column per declared column (or per visible
// field), the field's display text in each cell, its label as the header. It follows
// the dataset: rows read again, changed, inserted or removed show at once.
//
// Editable when asked: a cell edited puts the row in edit and writes through the
// field's setText (validate / change / set-text rules run); errors go through the guard.
//
// Per-cell colours and fonts: set cellRole, asked for every role other than the
// display/edit text and the alignment; an invalid QVariant means "the grid's default".
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(data::Dataset* ds, QObject* parent = nullptr);
    DatasetModel(data::Dataset* ds, const QStringList& fieldNames, QObject* parent = nullptr);
    DatasetModel(data::Dataset* ds, const QList<GridColumn>& columns, QObject* parent = nullptr);

    data::Dataset* dataset() const { return ds_; }
    // the field shown in a column, or nullptr when the dataset has no such field (closed)
    data::Field* fieldAt(int column) const;
    int columnOf(const QString& fieldName) const;  // -1 when not shown
    const GridColumn* columnSpec(int column) const;

    void setEditable(bool on) { editable_ = on; }
    bool isEditable() const { return editable_; }
    bool isColumnEditable(int column) const;
    // false when the last edit was refused (error shown or cancelled silently)
    bool lastEditAccepted() const { return lastEditOk_; }
    void forgetLastEdit() { lastEditOk_ = true; }

    std::function<QVariant(int row, const data::Field& field, int role)> cellRole;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Keeps the view's current row and the dataset's current row together, both ways
    // (for plain views; the data grid does this itself).
    void followCurrentRow(QAbstractItemView* view);
    // Column widths from the fields' display widths (in characters), now and after
    // every reset; fields without one keep the view's default width.
    void applyDisplayWidths(QTableView* view);

private:
    void rebuild();
    QPointer<data::Dataset> ds_;
    QStringList names_;        // empty with no declared columns: every visible field
    QList<GridColumn> declaradas_;
    QList<data::Field*> cols_;
    QList<int> colSpec_;       // index into declaradas_ per shown column, -1 for none
    int rows_ = 0;
    bool editable_ = false;
    bool lastEditOk_ = true;
};

} // namespace widgets
