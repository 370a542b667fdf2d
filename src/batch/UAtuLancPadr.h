#pragma once
#include "batch/Lote.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace data {
class Connection;
class Dataset;
}
namespace widgets {
class DateEdit;
class MoneyEdit;
class DBGrid;
class DBNavigator;
}

// Posts every standard entry of one account into its statement for a chosen month, in
// one step: all of them and the account's recalculation, or none.
class TFAtuLancPadr : public QDialog {
    Q_OBJECT
public:
    explicit TFAtuLancPadr(data::Connection& conexao, QWidget* parent = nullptr);

    // Set by the statement window before showing: its account list (empty: the list is
    // built from the active accounts) and the refresh of its statement after a posting.
    QStringList contasExtrato;
    std::function<void()> atualizaExtrato;

    QComboBox* GCC;
    widgets::DateEdit* GDta;
    widgets::MoneyEdit *GDeb, *GCre;
    QGroupBox* GPula;
    QRadioButton *RPula, *RConsidera;
    QPushButton* BConf;
    widgets::DBNavigator* DBNavigator1;
    widgets::DBGrid* DBGrid1;
    QPlainTextEdit* M1;  // the entries as they will be posted
    data::Dataset* FDQuery;
    data::Dataset *FDQAgencias, *FDQTpDocum, *FDQDebCred;

    void FormShow();
    void GCCChange();
    bool TemLancam(int ctreduz);
    void CalcSaldo();
    void BConfClick();
    // the rows the month would post, in grid order, and the preview lines
    std::vector<batch::Linha> planejados(QStringList* previa = nullptr) const;
    void Previa();
    int codigoConta() const;
    bool pula() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool jaLancado(int ctreduz, const std::vector<batch::Linha>& linhas) const;
    data::Connection& conexao_;
    bool mostrado_ = false;
};
