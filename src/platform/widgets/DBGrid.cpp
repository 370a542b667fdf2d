/*
 * Implements the grid's in-place editing and navigation over a DatasetModel. A private delegate
 * picks each cell's editor by field kind and records every editor it creates in editor_ through
 * track. The view and the dataset follow each other: moves of the dataset schedule one
 * syncToDataset per event-loop pass, and the user moving the current cell calls setRecNo. Commits
 * go through commitData, which records the editor and text the model refused, and through
 * closeEditor, which keeps such an editor open. Both the dataset's updateRecord and commitTyping
 * reach commitEditor, and keyPressEvent adds the row keys.
 */
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/Contraste.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTimer>

namespace widgets {

namespace {

// Editors by the kind of field: lookups drop down their list, dates open a calendar.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Set by the grid to remember each editor created, so commitEditor can find the one that is
    // open.
    std::function<void(QWidget*)> track;

    // a rule colour the style's background would swallow is drawn as a legible shade of itself
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        auto* grid = qobject_cast<const DBGrid*>(parent());
        // Only cells given a foreground colour are adjusted, and only when the delegate's parent
        // is a DBGrid.
        if (grid && i.data(Qt::ForegroundRole).isValid()) o->palette.setColor(QPalette::Text, grid->shownColors(i).text);
    }

    static data::Field* fieldOf(const QModelIndex& i) {
        auto* m = qobject_cast<const DatasetModel*>(i.model());
        return m ? m->fieldAt(i.column()) : nullptr;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        data::Field* f = fieldOf(index);
        if (f && f->kind() == data::FieldKind::Lookup) {
            auto* c = new QComboBox(parent);
            // The combo lists the field's pick-list texts; setModelData writes the chosen text,
            // not its index.
            c->addItems(f->pickList());
            c->setMaxVisibleItems(20);
            track(c);
            return c;
        }
        if (f && f->dataType() == data::DataType::Date) {
            auto* d = new QDateEdit(parent);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            d->calendarWidget()->setFirstDayOfWeek(Qt::Sunday);
            track(d);
            return d;
        }
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        track(w);
        if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // Text length is limited to the field size for string fields only. The cell's
            // alignment is copied so the text keeps its place when editing starts.
            if (f && f->size() > 0 && f->dataType() == data::DataType::String) e->setMaxLength(f->size());
            if (auto* m = qobject_cast<const DatasetModel*>(index.model()))
                e->setAlignment(Qt::Alignment(m->data(index, Qt::TextAlignmentRole).toInt()));
        }
        return w;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            // findText gives -1 for a value not in the list, which leaves no item chosen.
            c->setCurrentIndex(c->findText(index.data(Qt::EditRole).toString()));
            return;
        }
        if (auto* d = qobject_cast<QDateEdit*>(editor)) {
            const QDate v = index.data(Qt::EditRole).toDate();
            // An empty date opens the editor on today's date instead of an invalid date.
            d->setDate(v.isValid() ? v : QDate::currentDate());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* c = qobject_cast<QComboBox*>(editor)) {
            if (c->currentIndex() >= 0) model->setData(index, c->currentText());
            return;
        }
        if (auto* d = qobject_cast<QDateEdit*>(editor)) {
            model->setData(index, d->date());
            return;
        }
        if (auto* e = qobject_cast<QLineEdit*>(editor)) {
            // text not touched: nothing to write (keeps a row out of edit when only looked at)
            if (!e->isModified()) return;
            model->setData(index, e->text());
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }
};

} // namespace

QString DBGrid::deleteQuestion() { return QStringLiteral("Exclui o registro?"); }

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    // Parented to the grid, which initStyleOption relies on to find the grid.
    auto* delegate = new GridDelegate(this);
    delegate->track = [this](QWidget* editor) { editor_ = editor; };
    setItemDelegate(delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    setTabKeyNavigation(true);
    setAlternatingRowColors(false);
    // uniform rows: large lists open and scroll without measuring every row
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed height is the font height plus 6 pixels; for example, 16 px text gives 22 px rows.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A title click reports nullptr for a column with no field, or when no dataset has been
        // set.
        emit titleClicked(section, model_ ? model_->fieldAt(section) : nullptr);
    });
}

void DBGrid::setDataset(data::Dataset* ds, const QList<GridColumn>& columns) {
    ds_ = ds;
    model_ = new DatasetModel(ds, columns, this);
    model_->setEditable(!readOnly_);
    model_->cellRole = [this](int row, const data::Field& f, int role) -> QVariant {
        if (!cellColors || (role != Qt::ForegroundRole && role != Qt::BackgroundRole)) return QVariant();
        // selected means the cell is the current one and the grid has focus; an unfocused grid
        // shows no cell as selected.
        const bool selected = row == currentIndex().row() && model_->fieldAt(currentIndex().column()) == &f &&
                              hasFocus();
        const Colors c = cellColors(row, f, selected);
        const QColor& col = role == Qt::ForegroundRole ? c.text : c.background;
        return col.isValid() ? QVariant(col) : QVariant();
    };
    setModel(model_);
    model_->applyDisplayWidths(this);
    connect(ds, &data::Dataset::currentRowChanged, this, &DBGrid::scheduleSync);
    // Before a post, the open cell editor gives its text, so a refusal can stop the post.
    connect(ds, &data::Dataset::updateRecord, this, &DBGrid::commitOpenEditor);
    connect(ds, &data::Dataset::reset, this, &DBGrid::scheduleSync);
    syncToDataset();
}

DBGrid::Colors DBGrid::shownColors(const QModelIndex& i) const {
    const QVariant bg = i.data(Qt::BackgroundRole);
    // A cell without its own background is measured against the palette's Base colour.
    const QColor fundo = bg.isValid() ? bg.value<QColor>() : palette().color(QPalette::Base);
    const QVariant fg = i.data(Qt::ForegroundRole);
    // The window's text colour is made legible against that background by legivel; cells with no
    // colour use the palette's Text colour.
    return {fg.isValid() ? legivel(fg.value<QColor>(), fundo) : palette().color(QPalette::Text), fundo};
}

void DBGrid::setReadOnly(bool on) {
    readOnly_ = on;
    if (model_) model_->setEditable(!on);
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
}

void DBGrid::setRowSelect(bool on) {
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

data::Field* DBGrid::selectedField() const { return model_ ? model_->fieldAt(currentIndex().column()) : nullptr; }

void DBGrid::selectColumn(const QString& fieldName) {
    if (!model_) return;
    const int c = model_->columnOf(fieldName);
    if (c < 0) return;
    // With no current cell, the dataset's row is used, or 0 when there is no dataset; a negative
    // row becomes 0.
    const int row = currentIndex().isValid() ? currentIndex().row() : (ds_ ? ds_->recNo() : 0);
    setCurrentIndex(model_->index(std::max(0, row), c));
}

bool DBGrid::editable() const { return !readOnly_ && ds_ && ds_->isActive() && ds_->canModify(); }

// Moves of the dataset reach the view once the code that made them is done.
void DBGrid::scheduleSync() {
    // Starts one timer per event-loop pass, however many moves or resets arrive.
    if (syncPending_) return;
    syncPending_ = true;
    QTimer::singleShot(0, this, &DBGrid::syncToDataset);
}

void DBGrid::syncToDataset() {
    syncPending_ = false;
    if (!ds_ || !model_ || !ds_->isActive()) return;
    const int row = ds_->recNo();
    if (row < 0 || row >= model_->rowCount()) return;
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.row() == row) return;
    // syncing_ stops currentChanged from sending this move back to the dataset.
    syncing_ = true;
    // The current column is kept; without a current cell, the first column is used.
    setCurrentIndex(model_->index(row, cur.isValid() ? cur.column() : 0));
    syncing_ = false;
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Column signals fire only when the column changes; moving down within a column sends none.
    if (previous.column() != current.column()) {
        if (previous.isValid()) emit columnExited(previous.column());
        if (current.isValid()) emit columnEntered(current.column());
    }
    // Nothing is done for a move made by syncToDataset, a closed dataset, or a cell already on the
    // dataset's row.
    if (syncing_ || !ds_ || !ds_->isActive() || !current.isValid() || current.row() == ds_->recNo()) return;
    // the view placing its first current cell on its own (focus, reset) never moves the dataset
    if (!previous.isValid()) {
        scheduleSync();
        return;
    }
    if (!guard([&] { ds_->setRecNo(current.row()); })) scheduleSync();  // back to the row that stays
}

namespace {
// Reads the editor's USER property, such as text for a QLineEdit, so a refused value can be
// compared whatever the editor type.
QVariant editorText(const QWidget* e) { return e->metaObject()->userProperty().read(e); }
} // namespace

bool DBGrid::stillRefused(QWidget* editor) const {
    return editor && editor == refused_ && editorText(editor) == refusedText_;
}

void DBGrid::commitData(QWidget* editor) {
    // the message of a refused text takes the focus from the editor, which commits again
    if (committing_ || stillRefused(editor)) return;
    // committing_ is restored whenever the function leaves.
    const QScopedValueRollback<bool> busy(committing_, true);
    refused_ = nullptr;
    if (model_) model_->forgetLastEdit();
    QTableView::commitData(editor);
    if (model_ && !model_->lastEditAccepted()) {
        // Remembered so that closeEditor keeps this editor open and an unchanged retry is skipped
        // without a second message.
        refused_ = editor;
        refusedText_ = editorText(editor);
    }
}

void DBGrid::commitEditor(bool* refused, bool retry) {
    // There is nothing to commit unless an editor is open and the view is in editing state.
    if (!editor_ || state() != QAbstractItemView::EditingState) return;
    QWidget* e = editor_;
    // An explicit request forgets the refusal, so even unchanged text is tried again and its
    // refusal is said again.
    if (retry) refused_ = nullptr;
    commitData(e);
    if (e == refused_) {   // the editor stays, with the text and the focus
        *refused = true;
        // The focus returns to the editor only while its window is active.
        if (window()->isActiveWindow()) e->setFocus();
        return;
    }
    editor_ = nullptr;
    // Calls the base closeEditor directly, bypassing this class's override and its refusal checks.
    QTableView::closeEditor(e, QAbstractItemDelegate::NoHint);
}

void DBGrid::nextCell() {
    if (!model_) return;
    QModelIndex i = currentIndex();
    if (!i.isValid()) {
        if (model_->rowCount() > 0 && model_->columnCount() > 0) setCurrentIndex(model_->index(0, 0));
        return;
    }
    int row = i.row(), col = i.column() + 1;
    if (col >= model_->columnCount()) {
        col = 0;
        // Example: with 3 columns and 5 rows, (2,2) goes to (3,0); on the last row, (4,2) goes to
        // (4,0) and stays on that row.
        if (row + 1 < model_->rowCount()) ++row;
    }
    setCurrentIndex(model_->index(row, col));
}

void DBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (committing_) return;   // the focus went to the message about the text
    if (hint != QAbstractItemDelegate::RevertModelCache && editor == refused_) {
        // a refused text stays in its editor for correction (Esc gives it up)
        if (hint != QAbstractItemDelegate::NoHint) editor->setFocus();
        return;
    }
    refused_ = nullptr;
    // Enter in a cell: the value is written, then the next column
    const bool enter = hint == QAbstractItemDelegate::SubmitModelCache;
    // Submit becomes NoHint so the base view does not move on its own; the move comes from
    // nextCell, and only after an accepted edit.
    QTableView::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
    if (enter && model_ && model_->lastEditAccepted()) nextCell();
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so keypad Enter counts the same as Return.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    // Tab and Shift+Tab move between the columns; Ctrl+Tab leaves the grid
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) {
        FocusKeys::moveFocus(this, key == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return;
    }
    if (ds_ && ds_->isActive() && state() != QAbstractItemView::EditingState) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
            nextCell();
            return;
        }
        if (key == Qt::Key_Insert && mods == Qt::NoModifier && editable()) {
            guard([&] { ds_->insert(); });
            return;
        }
        if (key == Qt::Key_Delete && mods == Qt::ControlModifier && editable()) {
            // Nothing is asked on an empty dataset; the row is removed only after a yes.
            if (!ds_->isEmpty() && askYesNo(deleteQuestion(), QString(), false)) guard([&] { ds_->remove(); });
            return;
        }
        if (key == Qt::Key_Escape && mods == Qt::NoModifier && ds_->isEditing()) {
            guard([&] { ds_->cancel(); });
            return;
        }
        const bool lastRow = currentIndex().isValid() && currentIndex().row() == model_->rowCount() - 1;
        if (key == Qt::Key_Down && mods == Qt::NoModifier && editable() && (lastRow || ds_->isEmpty())) {
            // a new row that nothing was typed into yet stays the one new row
            if (!(ds_->state() == data::DsState::Insert && !ds_->isModified())) guard([&] { ds_->append(); });
            return;
        }
        if (key == Qt::Key_Up && mods == Qt::NoModifier && ds_->state() == data::DsState::Insert && !ds_->isModified()) {
            // Up from an untouched new row cancels that row instead of moving, which drops the
            // empty row.
            guard([&] { ds_->cancel(); });
            return;
        }
    }
    // All other keys, and any key while a cell is being edited, get the table view's own handling.
    QTableView::keyPressEvent(event);
}

} // namespace widgets
