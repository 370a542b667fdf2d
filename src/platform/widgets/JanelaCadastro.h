#pragma once
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include <QDialog>

class QHBoxLayout;
class QVBoxLayout;

namespace widgets {

// The base of the register windows: an optional top bar, the record navigator, the
// grid filling the rest; Enter moves between controls; centred on the window that
// opened it; FormShow() runs when it is first shown (tests call it directly). A row
// still in edit when the window closes is saved (or, where the window says so,
// discarded); one that cannot be saved keeps the window open unless the user lets it go.
class JanelaCadastro : public QDialog {
    Q_OBJECT
public:
    JanelaCadastro(QWidget* parent, const QString& caption, DBNavigator::Buttons buttons = DBNavigator::All);

    DBNavigator* DBNavigator1;
    DBGrid* DBGrid1;

    virtual void FormShow() {}
    // the bar above the navigator (made on first use)
    QHBoxLayout* barra();
    void addBar(QWidget* bar);  // a ready-made bar (search bar) above the navigator
    void setDataset(data::Dataset* ds, const QList<GridColumn>& columns);

    enum class Pendente { Grava, Descarta };
    Pendente aoFechar = Pendente::Grava;
    // what closing does with a row in edit; false keeps the window open
    bool resolvePendente();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ajustaLargura();
    QVBoxLayout* layout_;
    QHBoxLayout* barra_ = nullptr;
    bool shown_ = false;
};

// Places a window over the middle of the window that opened it (or of the screen).
void centraSobre(QWidget& janela, const QWidget* dono);

} // namespace widgets
