#pragma once
#include "platform/widgets/Typing.h"
#include "platform/widgets/DatasetModel.h"
#include <QColor>
#include <QMetaMethod>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace widgets {

// The data grid of the windows: a table view over a dataset, editable in place.
//
// - Columns are declared (field, caption, width in characters, display format,
//   read-only, alignment); lookup columns edit with a drop-down of the other list's
//   texts and store the key; date columns with a date editor whose calendar starts on
//   Sunday; other cells with the field's setText, so its rules run.
// - Leaving a row posts it; a refused post keeps the row in edit and the cursor on it;
//   database errors are shown once and the row stays for correction. A text the cell's
//   field refuses keeps its editor open with the text and the focus, the reason said once.
// - Keys: Enter goes to the next column (wrapping to the first column of the next row),
//   Insert starts a new row, Down on the last row appends one, Ctrl+Delete deletes after
//   the confirmation, Escape cancels the edit or the insert, F2 edits the cell.
// - The window answers the colours per cell (cellColors) and hears title clicks.
// - While code walks the dataset the grid keeps still and catches up once afterwards.
class DBGrid : public QTableView, public HoldsTyping {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);

    void setDataset(data::Dataset* ds, const QList<GridColumn>& columns = {});
    data::Dataset* dataset() const { return ds_; }
    DatasetModel* gridModel() const { return model_; }

    // read-only grids select whole rows (search lists)
    void setReadOnly(bool on);
    bool isReadOnly() const { return readOnly_; }
    void setRowSelect(bool on);
    // a double click on a row chooses it (the window listens): Enter chooses too
    bool choosesByDoubleClick() const {
        return isSignalConnected(QMetaMethod::fromSignal(&QAbstractItemView::doubleClicked));
    }

    struct Colors {
        QColor text, background;  // invalid: the grid's default
    };
    // asked for every cell drawn; `selected` is true for the grid's current cell
    std::function<Colors(int row, const data::Field& field, bool selected)> cellColors;
    // The colours a cell that is not selected is drawn in: the window's colours, the text
    // made legible on the background where the style's palette would swallow it (a dark
    // style under blue or red text), the palette's own colours where the window has none.
    Colors shownColors(const QModelIndex& index) const;

    data::Field* selectedField() const;  // the field of the current column
    int selectedIndex() const { return currentIndex().column(); }
    void selectColumn(const QString& fieldName);

    // the confirmation asked before Ctrl+Delete and the navigator's delete
    static QString deleteQuestion();

signals:
    void titleClicked(int column, data::Field* field);
    void columnEntered(int column);
    void columnExited(int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void commitData(QWidget* editor) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void scheduleSync();
    void syncToDataset();
    void nextCell();
    bool editable() const;
    // a cell editor still open when the dataset posts gives its text first; a text
    // already refused and not changed since is refused again without a second message
    void commitOpenEditor(bool* refused) { commitEditor(refused, false); }
    // an action asks: the text is tried again (and its refusal said again)
    bool commitTyping() override {
        bool refused = false;
        commitEditor(&refused, true);
        return !refused;
    }
    void commitEditor(bool* refused, bool retry);
    bool stillRefused(QWidget* editor) const;
    QPointer<QWidget> editor_;
    QPointer<QWidget> refused_;  // the open editor whose text the field refused ...
    QVariant refusedText_;       // ... and that text
    bool committing_ = false;
    data::Dataset* ds_ = nullptr;
    DatasetModel* model_ = nullptr;
    bool readOnly_ = false;
    bool syncPending_ = false;
    bool syncing_ = false;
};

} // namespace widgets
