#include "platform/widgets/DatasetModel.h"
#include "platform/data/Dataset.h"
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace widgets {

DatasetModel::DatasetModel(data::Dataset* ds, QObject* parent) : DatasetModel(ds, QStringList(), parent) {}

DatasetModel::DatasetModel(data::Dataset* ds, const QStringList& fieldNames, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds), names_(fieldNames) {
    rebuild();
    connect(ds, &data::Dataset::reset, this, [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    });
    connect(ds, &data::Dataset::rowChanged, this, [this](int row) {
        if (row < 0 || row >= rows_ || cols_.isEmpty()) return;
        emit dataChanged(index(row, 0), index(row, int(cols_.size()) - 1));
    });
    connect(ds, &data::Dataset::rowInserted, this, [this](int row) {
        beginInsertRows(QModelIndex(), row, row);
        ++rows_;
        endInsertRows();
    });
    connect(ds, &data::Dataset::rowRemoved, this, [this](int row) {
        if (row < 0 || row >= rows_) return;
        beginRemoveRows(QModelIndex(), row, row);
        --rows_;
        endRemoveRows();
    });
}

void DatasetModel::rebuild() {
    cols_.clear();
    rows_ = 0;
    if (!ds_ || !ds_->isActive()) return;
    if (names_.isEmpty()) {
        for (int i = 0; i < ds_->fieldCount(); ++i)
            if (ds_->field(i).visible) cols_ << &ds_->field(i);
    } else {
        for (const QString& n : names_)
            if (data::Field* f = ds_->findField(n)) cols_ << f;
    }
    rows_ = ds_->recordCount();
}

data::Field* DatasetModel::fieldAt(int column) const {
    return column >= 0 && column < cols_.size() ? cols_[column] : nullptr;
}

int DatasetModel::columnOf(const QString& fieldName) const {
    for (int i = 0; i < cols_.size(); ++i)
        if (cols_[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    data::Field* f = fieldAt(index.column());
    if (!f || !index.isValid() || index.row() >= rows_) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return f->displayTextAt(index.row());
    case Qt::TextAlignmentRole:
        switch (f->dataType()) {
        case data::DataType::Integer:
        case data::DataType::BigInt:
        case data::DataType::Money:
        case data::DataType::Float:
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return cellRole ? cellRole(index.row(), *f, role) : QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical) return section + 1;
    data::Field* f = fieldAt(section);
    return f ? QVariant(f->displayLabel) : QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void DatasetModel::followCurrentRow(QAbstractItemView* view) {
    view->setModel(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (ds_ && current.isValid() && ds_->isActive() && current.row() != ds_->recNo())
                    ds_->setRecNo(current.row());
            });
    QPointer<QAbstractItemView> v(view);
    connect(ds_, &data::Dataset::currentRowChanged, view, [this, v](int row) {
        if (!v || row < 0 || row >= rows_) return;
        const QModelIndex cur = v->currentIndex();
        if (cur.isValid() && cur.row() == row) return;
        v->setCurrentIndex(index(row, cur.isValid() ? cur.column() : 0));
    });
    if (ds_ && ds_->recNo() >= 0 && ds_->recNo() < rows_) view->setCurrentIndex(index(ds_->recNo(), 0));
}

void DatasetModel::applyDisplayWidths(QTableView* view) {
    QPointer<QTableView> v(view);
    const auto apply = [this, v] {
        if (!v) return;
        const QFontMetrics fm(v->font());
        for (int c = 0; c < cols_.size(); ++c)
            if (cols_[c]->displayWidth > 0)
                v->setColumnWidth(c, cols_[c]->displayWidth * fm.averageCharWidth() + 2 * fm.horizontalAdvance(QLatin1Char(' ')));
    };
    apply();
    // a reset brings the view's default widths back
    connect(this, &QAbstractItemModel::modelReset, view, apply);
}

} // namespace widgets
