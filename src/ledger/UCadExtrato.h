#pragma once
#include "platform/widgets/JanelaCadastro.h"
#include <QDate>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace data {
class Connection;
class Dataset;
class Field;
}
namespace widgets {
class MoneyEdit;
}
namespace ledger {
class ExtratoAoVivo;
class Movimentacao;
}

// The statement of one account: every entry in date order with the forecast and real
// balances after it; entries are typed in the grid or in the entry dialog, settled,
// deleted, repeated and transferred from here. The writes and their rules live in
// ledger::Movimentacao (each write one unit with its recalculation); the window shows
// the rows and re-reads the ones a write changed.
class TFCadExtrato : public widgets::JanelaCadastro {
    Q_OBJECT
public:
    explicit TFCadExtrato(data::Connection& conexao, QWidget* parent = nullptr);

    data::Connection& conexao;

    // --- statement query and its lookup lists
    data::Dataset* FDQuery;
    data::Dataset* FDQTpDocum;
    data::Dataset* FDQDebCred;
    data::Dataset* FDQAgencias;
    widgets::DBGrid* GrExt;   // the grid of the base window

    // --- controls
    QLabel* Label3;
    QComboBox* GCC;
    QToolButton *BAnt, *BProx, *BConecta, *ImSaida;
    QLineEdit* GDes;
    widgets::MoneyEdit* GVal;
    QToolButton* SpeedButton1;
    QPushButton *BNovo, *BBaixa, *BExclui, *BRecalc, *BTransf, *BImprime, *BLancSaldo, *BDisponib, *BLancPadr,
        *BParcelas, *BGraf;
    QPushButton* BImportaOfx;   // F9: bank statement file (OFX)

    // --- the statement's writes, its rules and the working state the dialogs share
    ledger::Movimentacao* mov;
    int CCIni = 0;   // the account list's item of the working account

    // Switches the database through the chooser; true when the chooser was shown.
    // Set by the program (the chooser lives with the main window).
    std::function<bool()> trocaBanco;

    // --- operations
    void FormShow() override;
    void Mostra_Agenc_Princ();
    void MudaCC();
    void Pesquisa();
    void CriaSaldoInicial();
    void BNovoClick();
    void BBaixaClick();
    void BExcluiClick();
    void BRecalcClick();
    void BTransfClick();
    void BLancSaldoClick();
    void BDisponibClick();
    void BLancPadrClick();
    void BParcelasClick();
    void BGrafClick();
    void BImportaOfxClick();
    void GravaExtrato();
    // the items of the account list, in its order
    QStringList itensContas() const;
    // where the pasted bank statements are kept (ends with its separator); set by the program
    QString pastaExtratos;
    void BImprimeClick();
    void BAntClick();
    void BProxClick();
    void BConectaClick();
    void SpeedButton1Click();
    void RepeteLancam();
    // false keeps the window open (a pending row that cannot be stored)
    bool FormClose();

    widgets::DBGrid::Colors GrExtDrawColumnCell(int row, const data::Field& field, bool selected) const;

    // moves to the first row of the working date (or the latest date before it)
    void posiciona();
    int primeiraLinhaEm(const QDate& dia) const;
    // reads again the rows from a date on (and from the stored row at `linha`), then
    // positions on the working date unless told to stay
    // `manterDigitacao`: a re-read the operator did not ask for keeps a row being typed
    // (false when a control holds text that is not a value: nothing was read)
    bool releDesde(const QDate& desde, int linha = -1, bool posicionar = true, bool manterDigitacao = false);
    // --- other workstations' changes of the shown account
    ledger::ExtratoAoVivo* aoVivo;
    QLabel* LAtualizado;  // "Atualizado por outra estação às 14:32"
    void acompanhaConta();
    void atualizaDeOutraEstacao(const QDate& desde);
    QString sqlPesquisa(const QString& extra, QVariantMap& params) const;

    void done(int r) override;

private:
    void ligaAoVivo();
    QDate releituraPendente_;      // another workstation's change not read yet
    void leParametros();
    void leDoBanco();
};
