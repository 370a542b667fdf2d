#pragma once
#include "platform/data/Connection.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include <QColor>
#include <QDialog>
#include <QSet>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Dataset;
}

namespace acesso {

// The states of an entry in the permission editors.
QString estadoBloqueado();        // "< Bloqueado >"    no grant
QString estadoLiberadoPerfil();   // "Liberado-Perfil"  a grant of the profile
QString estadoLiberadoUsuario();  // "Liberado-Usuár."  a grant of the user
// text colour of a state in the list: red, blue, green
QColor corDoEstado(const QString& estado);

// The registry's description indented by level: 3 blanks for the second, 6 for the third.
QString descricaoRecuada(const QString& descricao, int nivel2, int nivel3);

// Profile editor: the new state for a double click on the current row, given to the
// row and to its branch (a top-level row: every following row of the same menu; a
// second-level row: its third-level entries). After a branch the current row is the
// first one after it (the last row when the branch ends the list).
void trocaRamo(data::Dataset& lista);

// The window both permission editors are: the code of what is edited with its search
// button and name, the buttons, and the list of every registered menu entry with its
// state in memory (columns COD_PERFIL, COD_USUARIO, COD_MENU, NIVEL1-3, ITEM_MENU,
// Descricao, Acesso, and LIBERA_PERFIL: "S" when the profile grants the entry).
class JanelaAcessos : public QDialog {
    Q_OBJECT
public:
    QWidget* Panel1;
    QLineEdit* GUsu;
    QLabel* LUsu;
    widgets::DBNavigator* DBNavigator1;
    QPushButton* BGrava;
    QPushButton* BSai;
    widgets::DBGrid* DBGrid1;
    data::Dataset* Lista;

    void FormShow();
    virtual void DBGrid1DblClick() = 0;
    // writes the grants shown in the list, all of them or none
    virtual void BGravaClick() = 0;
    void BSaiClick();
    widgets::DBGrid::Colors DBGrid1DrawColumnCell(int row, const data::Field& field, bool selected) const;

protected:
    JanelaAcessos(data::Connection& c, QWidget* parent, const QString& titulo, const QString& rotulo,
                  const QString& nomeBusca);
    // reads again what is being edited (the navigator's refresh)
    virtual void recarrega() = 0;
    QPushButton* botaoBusca;          // BUsu / CTDoc
    QHBoxLayout* botoes;              // where the profile editor puts Libera and Bloqueia
    data::Connection& conn_;

    // empties the list; then, with perfil > 0, one row per registry entry in menu order
    // with the state liberado(item) gives
    void carregaLista(int perfil, int usuario, const QSet<QString>& doPerfil, const QSet<QString>& doUsuario);
    void esvaziaLista();
    // ITEM_MENU of the grants of a profile (usuario 0) or of one user
    QSet<QString> concedidos(int perfil, int usuario);
    // deletes the grants of (perfil, usuario) and inserts one per row in `estado`,
    // in one transaction
    void gravaConcessoes(int perfil, int usuario, const QString& estado);
    // the code typed, 0 when empty or not a number
    int codigoDigitado() const;

    void showEvent(QShowEvent* e) override;

private:
    bool mostrada_ = false;
};

} // namespace acesso
