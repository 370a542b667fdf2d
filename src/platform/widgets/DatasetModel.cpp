/*
 * Shows a data::Dataset as a flat Qt table. rebuild picks the shown fields into cols_ and caches
 * the record count in rows_. The dataset's reset, rowChanged, rowInserted and rowRemoved signals
 * become the matching model notifications, so rows_ follows the dataset without a full rebuild.
 * data reads cells straight from the fields by row, and setData moves the dataset to the edited
 * row, puts it in edit and writes through the field under guard. followCurrentRow and
 * applyDisplayWidths tie a view to the dataset's current row and to the fields' display widths.
 */
#include "platform/widgets/DatasetModel.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Guard.h"
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

namespace widgets {

// An empty name list makes rebuild show every visible field.
DatasetModel::DatasetModel(data::Dataset* ds, QObject* parent) : DatasetModel(ds, QStringList(), parent) {}

DatasetModel::DatasetModel(data::Dataset* ds, const QList<GridColumn>& columns, QObject* parent)
    : DatasetModel(ds, QStringList(), parent) {
    declaradas_ = columns;
    beginResetModel();
    rebuild();
    endResetModel();
}

DatasetModel::DatasetModel(data::Dataset* ds, const QStringList& fieldNames, QObject* parent)
    : QAbstractTableModel(parent), ds_(ds), names_(fieldNames) {
    rebuild();
    // A reread can change both the fields and the row count, so only a full model reset covers it.
    connect(ds, &data::Dataset::reset, this, [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    });
    connect(ds, &data::Dataset::rowChanged, this, [this](int row) {
        // Rows outside the cached count are ignored, and so is a model with no columns, where the
        // last column index would be -1.
        if (row < 0 || row >= rows_ || cols_.isEmpty()) return;
        emit dataChanged(index(row, 0), index(row, int(cols_.size()) - 1));
    });
    connect(ds, &data::Dataset::rowInserted, this, [this](int row) {
        // rows_ grows by one for each signal, which keeps it equal to the dataset's record count.
        beginInsertRows(QModelIndex(), row, row);
        ++rows_;
        endInsertRows();
    });
    connect(ds, &data::Dataset::rowRemoved, this, [this](int row) {
        // A removal of a row the model never had is ignored, so rows_ only drops for rows it
        // counted.
        if (row < 0 || row >= rows_) return;
        beginRemoveRows(QModelIndex(), row, row);
        --rows_;
        endRemoveRows();
    });
}

void DatasetModel::rebuild() {
    cols_.clear();
    colSpec_.clear();
    rows_ = 0;
    // A closed or missing dataset leaves zero columns and rows, so fieldAt gives nullptr for every
    // column.
    if (!ds_ || !ds_->isActive()) return;
    if (!declaradas_.isEmpty()) {
        for (int i = 0; i < declaradas_.size(); ++i) {
            data::Field* f = ds_->findField(declaradas_[i].field);
            // Declared columns whose field is missing are skipped, so a shown column's position
            // can differ from its declaradas_ index; colSpec_ keeps that mapping.
            if (!f) continue;
            const GridColumn& s = declaradas_[i];
            // Caption, width and format are written onto the dataset's own Field, so they hold for
            // anything else that shows the same field. A null caption leaves the label, but an
            // empty non-null one replaces it.
            if (!s.caption.isNull()) f->displayLabel = s.caption;
            if (s.width > 0) f->displayWidth = s.width;
            if (!s.displayFormat.isEmpty()) f->displayFormat = s.displayFormat;
            cols_ << f;
            colSpec_ << i;
        }
    } else if (names_.isEmpty()) {
        // No declared columns and no names: every field marked visible, in dataset order.
        for (int i = 0; i < ds_->fieldCount(); ++i)
            if (ds_->field(i).visible) { cols_ << &ds_->field(i); colSpec_ << -1; }
    } else {
        // Given names keep their order, and names the dataset lacks are dropped.
        for (const QString& n : names_)
            if (data::Field* f = ds_->findField(n)) { cols_ << f; colSpec_ << -1; }
    }
    rows_ = ds_->recordCount();
}

data::Field* DatasetModel::fieldAt(int column) const {
    return column >= 0 && column < cols_.size() ? cols_[column] : nullptr;
}

const GridColumn* DatasetModel::columnSpec(int column) const {
    if (column < 0 || column >= colSpec_.size() || colSpec_[column] < 0) return nullptr;
    return &declaradas_[colSpec_[column]];
}

int DatasetModel::columnOf(const QString& fieldName) const {
    // Case-insensitive match on the field name; the first matching column wins.
    for (int i = 0; i < cols_.size(); ++i)
        if (cols_[i]->fieldName().compare(fieldName, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

namespace {
bool isNumber(data::DataType t) {
    return t == data::DataType::Integer || t == data::DataType::BigInt || t == data::DataType::Money ||
           t == data::DataType::Float;
}
} // namespace

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    data::Field* f = fieldAt(index.column());
    // An unknown column or a row past the cached count gives an invalid QVariant.
    if (!f || !index.isValid() || index.row() >= rows_) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return f->displayTextAt(index.row());
    case Qt::EditRole: {
        // Lookup fields edit their shown text, and dates come back as QDate or null. Only the
        // current record uses the field's editText; other rows fall back to the display text.
        if (f->kind() == data::FieldKind::Lookup) return f->displayTextAt(index.row());
        const QVariant v = f->valueAt(index.row());
        if (f->dataType() == data::DataType::Date) return v.isNull() ? QVariant() : QVariant(v.toDate());
        if (index.row() == ds_->recNo()) return f->editText();
        return f->displayTextAt(index.row());
    }
    case Qt::TextAlignmentRole: {
        const GridColumn* s = columnSpec(index.column());
        // A declared alignment wins, with vertical centring added. Without one, a Money column
        // gives AlignRight | AlignVCenter and a text column AlignLeft | AlignVCenter.
        if (s && s->alignment) return QVariant::fromValue(s->alignment | Qt::AlignVCenter);
        return QVariant::fromValue((isNumber(f->dataType()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    default:
        // Every other role goes to cellRole when it is set, and otherwise to the view's default.
        return cellRole ? cellRole(index.row(), *f, role) : QVariant();
    }
}

bool DatasetModel::isColumnEditable(int column) const {
    data::Field* f = fieldAt(column);
    // Editable only after setEditable(true), with a dataset present, neither dataset nor field
    // read-only, a field that is not Calculated, and a declared column that is not read-only.
    if (!editable_ || !f || !ds_ || ds_->readOnly || f->readOnly || f->kind() == data::FieldKind::Calculated) return false;
    const GridColumn* s = columnSpec(column);
    return !(s && s->readOnly);
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !isColumnEditable(index.column())) return false;
    data::Field* f = fieldAt(index.column());
    lastEditOk_ = guard([&] {
        // Field writes go to the current record, so the edited row is made current first.
        if (ds_->recNo() != index.row()) ds_->setRecNo(index.row());
        // nothing typed into a row that is not being edited: nothing to do
        if (!ds_->isEditing() && value.toString() == data(index, Qt::EditRole).toString()) return;
        ds_->edit();
        // A QDate is set as a value; anything else goes through setText, so the field's text
        // parsing and validation run.
        if (value.metaType().id() == QMetaType::QDate) f->setValue(value);
        else f->setText(value.toString());
    });
    // guard's outcome is kept so a caller can ask lastEditAccepted after the view has closed its
    // editor.
    return lastEditOk_;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QVariant();
    // The vertical header shows 1-based row numbers: row 0 is labelled 1.
    if (orientation == Qt::Vertical) return section + 1;
    data::Field* f = fieldAt(section);
    return f ? QVariant(f->displayLabel) : QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (isColumnEditable(index.column())) fl |= Qt::ItemIsEditable;
    return fl;
}

void DatasetModel::followCurrentRow(QAbstractItemView* view) {
    // The view only has a selection model after setModel, so this must come before the connect
    // below.
    view->setModel(this);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The dataset moves only when the view's row differs from recNo, which stops the
                // two connections from feeding each other.
                if (ds_ && current.isValid() && ds_->isActive() && current.row() != ds_->recNo())
                    guard([&] { ds_->setRecNo(current.row()); });
            });
    QPointer<QAbstractItemView> v(view);
    connect(ds_, &data::Dataset::currentRowChanged, view, [this, v](int row) {
        if (!v || row < 0 || row >= rows_) return;
        const QModelIndex cur = v->currentIndex();
        // The current column is kept when the row follows the dataset: a view at (2, 3) moves to
        // (5, 3) when the dataset moves to row 5.
        if (cur.isValid() && cur.row() == row) return;
        v->setCurrentIndex(index(row, cur.isValid() ? cur.column() : 0));
    });
    // Initial alignment, only when recNo lies within the model's rows.
    if (ds_ && ds_->recNo() >= 0 && ds_->recNo() < rows_) view->setCurrentIndex(index(ds_->recNo(), 0));
}

void DatasetModel::applyDisplayWidths(QTableView* view) {
    QPointer<QTableView> v(view);
    const auto apply = [this, v] {
        if (!v) return;
        // a width in characters: that many digits (the widest usual ones), never narrower
        // than the column's title
        const QFontMetrics fm(v->font());
        const QFontMetrics hm(v->horizontalHeader()->font());
        for (int c = 0; c < cols_.size(); ++c)
            if (cols_[c]->displayWidth > 0)
                v->setColumnWidth(c, std::max(fm.horizontalAdvance(QString(cols_[c]->displayWidth, QLatin1Char('0'))) + 12,
                                              hm.horizontalAdvance(cols_[c]->displayLabel) + 16));
    };
    apply();
    // a reset brings the view's default widths back
    connect(this, &QAbstractItemModel::modelReset, view, apply);
}

} // namespace widgets
