#pragma once
#include "platform/data/Connection.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/SearchBar.h"
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace data {
class Dataset;
}

namespace acesso {

class GrupoOrdem;

// The search dialogs of the access control (users, profiles): a search text, the
// order, a read-only list; Enter anywhere searches, a double click on a row chooses
// it and closes the dialog. The caller reads codigoEscolhido() after an accepted close.
class JanelaConsulta : public QDialog {
    Q_OBJECT
public:
    // campoCodigo: the column whose value is the choice
    JanelaConsulta(data::Connection& c, QWidget* parent, const QString& titulo, const QString& rotulo,
                   const QString& campoCodigo);

    widgets::SearchBar* Panel1;
    QLineEdit* GDes;
    QPushButton* BBusca;
    QPushButton* BSai;
    widgets::DBNavigator* DBNavigator1;
    GrupoOrdem* ROrd;
    widgets::DBGrid* DBGrid1;
    data::Dataset* FDQuery;

    void FormShow();
    void BBuscaClick();
    void DBGrid1DblClick();
    void BSaiClick();
    int codigoEscolhido() const { return escolhido_; }

protected:
    // the statement for the search text and the order chosen; :PESQ is bound by the caller
    virtual QString instrucao(bool alfabetica) const = 0;
    void colunas(const QList<widgets::GridColumn>& cols);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void vigia(QWidget* w);
    QString campoCodigo_;
    int escolhido_ = 0;
    bool mostrada_ = false;
};

} // namespace acesso
