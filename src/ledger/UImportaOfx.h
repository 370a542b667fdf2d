#pragma once
#include "ofx/ImportaOfx.h"
#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

// Imports a bank statement file: lists the bank's transactions with what will become of
// each (settle an open entry, a new settled entry, already imported), lets the operator
// untick a line, pick another open entry or the document type of a new one, shows the
// bank's closing balance against the system's real balance of that day once imported,
// and writes everything in one unit of work.
class TFImportaOfx : public QDialog {
    Q_OBJECT
public:
    TFImportaOfx(data::Connection& conexao, QWidget* parent = nullptr);

    // --- what the statement window gives before showing
    QStringList contas;   // its account list, "0003-ALFA-Centro (1/25)"
    // after a write: the statement reads its rows again
    std::function<void()> aposGravar;
    // the operator wants the difference of an account's balance booked on that day
    std::function<void(int ctreduz, const QDate& dia)> lancaDiferenca;

    QLineEdit* GArquivo;
    QToolButton* BArquivo;
    QComboBox* GExtrato;   // the statements of the file
    QComboBox* GCC;        // the system's account of the statement shown
    QComboBox* GTipo;      // document type of new entries without an earlier history
    QTableWidget* GLinhas;
    QLabel *LSaldoBanco, *LSaldoSistema;
    QPushButton *BConf, *BSai;

    enum Coluna { ColMarca, ColData, ColValor, ColTexto, ColDestino, ColTipo };

    void FormShow();
    void BArquivoClick();
    // reads the file and plans every statement; false (and a message) when it cannot be imported
    bool abreArquivo(const QString& caminho);
    void GExtratoChange();
    void GCCChange();
    void GTipoChange();
    void BConfClick();

    // the plans of the file's statements, as the operator left them
    std::vector<ofx::Plano> planos;
    std::vector<bool> temConta;   // per statement: an account of the system was found or chosen
    ofx::Arquivo arquivo;
    ofx::Resumo gravado;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void planeja(size_t i, const std::optional<ofx::ContaSistema>& conta);
    void mostraLinhas();
    void mostraSaldos();
    void linhaMudou(int linha);
    int tipoDoCombo(const QComboBox* c) const;
    QString impedimento() const;
    data::Connection& conexao_;
    std::vector<std::pair<int, QString>> tipos_;   // TP_DOCUM code and description
    bool mostrado_ = false;
    bool montando_ = false;
    int tipoPadrao_ = 0;
};
