#pragma once
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TFCadExtrato;

namespace data {
class Dataset;
}
namespace widgets {
class DBDateEdit;
class DBEdit;
class DBLookupCombo;
class DBMoneyEdit;
class DBRadioGroup;
}

struct LancamentoAnterior {
    bool tem = false;
    QDate data;
    int ctreduz = 0, banco = 0, agencia = 0, tpdocum = 0;
    QString historico, tipoDc;
};

// Typing entries one after the other: each confirmation stores the row through the
// statement's query (its rules apply) and opens the next one with the same date,
// account, type and side.
class TFCadExtrato_Dig : public QDialog {
    Q_OBJECT
public:
    TFCadExtrato_Dig(TFCadExtrato& extrato, QWidget* parent = nullptr);
    ~TFCadExtrato_Dig() override;

    // the values of the last entry confirmed, kept while the program runs
    using Anterior = LancamentoAnterior;
    static inline Anterior anterior{};

    QLineEdit* GAgeConta;
    widgets::DBEdit* GDoc;
    widgets::DBDateEdit* GDta;
    widgets::DBLookupCombo* GTp;
    QToolButton* CTDoc;
    widgets::DBEdit* GHis;
    QToolButton* BHist;
    widgets::DBRadioGroup* GTip;
    widgets::DBMoneyEdit* GVal;
    widgets::DBRadioGroup* Gsit;
    QLabel* LDtB;
    widgets::DBDateEdit* GDtB;
    QPushButton *BConf, *BCancel, *BHis;
    QCalendarWidget* GCalendar;
    data::Dataset* FDQTipos;   // the list of GTp

    void FormShow();
    void Novo();
    void GTpExit();
    void GTipChange();
    void GsitChange();
    void GCalendarClick(const QDate& dia);
    void CTDocClick();
    void BHistClick();
    void BHisClick();
    void BConfClick();
    void BCancelClick();

    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void encerra();
    TFCadExtrato& extrato_;
    data::Dataset& q_;
    bool mostrado_ = false;
    bool encerrado_ = false;
};
