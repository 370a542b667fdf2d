#pragma once
#include "cheques/LayoutCheques.h"
#include "cheques/ValoresPrincipal.h"
#include "platform/report/Prepared.h"
#include "platform/widgets/JanelaCadastro.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace data {
class Connection;
class Dataset;
class EventListener;
}
namespace widgets {
class DateEdit;
class MoneyEdit;
}

// The register of received cheques: the cheques matching the filters of the top bar,
// a new cheque or the one double-clicked opened in the capture window, and the list
// printed. It never changes a row itself.
class TFCadCheques : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    TFCadCheques(data::Connection& conexao, cheques::ValoresPrincipal principal, QWidget* parent = nullptr);

    data::Dataset* FDQuery;

    QComboBox* GOrd;
    QLineEdit *GCodi, *GCodf;
    widgets::DateEdit *GDti, *GDtf;
    QComboBox *GAbe, *GDev;
    QLineEdit *GBan, *GAge, *GNom, *GRNo;
    widgets::MoneyEdit* GVal;
    QPushButton *BBusca, *BNovo, *BImpr;

    enum Ordem { Sequencia, BanAgeCCCheque, BaixaDtBanAge, BaixaBanAgeDt, NomeBanAgeCCCheque, PreBanAgeCCCheque };

    // --- handlers
    void FormShow() override;
    void BBuscaClick();
    void BNovoClick();
    void DBGrid1DblClick();
    void BImprClick();
    // the report's named variables
    QVariant frxReport1GetValue(const QString& nome) const;

    // the list the printing uses with the current "Devolvidos" choice
    cheques::ListaCheques listaEscolhida() const;
    // the current list laid out for printing (the preview shows it)
    report::Prepared preparaImpressao(const QDate& dataImpressao = QDate::currentDate()) const;

    // another workstation's cheques: the list is read again where the operator is
    QLabel* LAtualizado;  // "Atualizado por outra estação às 14:32"
    data::EventListener* avisos;

private:
    void ligaAoVivo();
    void chequesMudaram(const QHash<QString, quint32>& contagens);
    qint64 conexaoId_ = -1;
    quint32 capturas_ = 0;  // refreshes after this window's own captures not yet announced
    void abreCaptura(bool novo, int sequencia);
    data::Connection& conexao_;
    cheques::ValoresPrincipal principal_;
};
