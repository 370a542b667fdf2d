#pragma once
#include "platform/data/Dataset.h"
#include "platform/widgets/DBControls.h"
#include "reports/FrameRelatorio.h"
#include "reports/LoteExtratos.h"

class QLabel;

// "Relatório do Extrato por Conta": the statements of a range of accounts in one
// report (preview), or the PDF batch: one PDF per account in the history folder and,
// when asked, each sent to the account's e-mail. Edits the e-mail body and the
// statements' footer of the company record.
class TFRelExtratoContas : public reports::FrameRelatorio {
    Q_OBJECT
public:
    TFRelExtratoContas(data::Connection& conexao, const QString& dirAplic, const QString& dirHist,
                       QWidget* parent = nullptr);

    reports::SeletorConta* GCC;
    reports::SeletorConta* GCCF;
    widgets::DateEdit* GDti;
    widgets::DateEdit* GDtf;
    widgets::DBMemo* RxCorpoEMail;
    widgets::DBMemo* MRodaPe;
    QPushButton* BCancela;  // stops the PDF batch before its next account (Escape too)
    QLabel* Panel1;         // the status line
    // the company record (PARAMETROS, NUMERO1 = 1), in edit while the window is open
    data::Dataset FDQParametros;

    void FormShow() override;
    void BPDFClick() override;  // the PDF batch
    // Print mode: saves the texts and lays out the statements of the range.
    report::Prepared PreparaImpressao() override;

    bool EnviaEMail = false;         // the send-e-mail choice of the running batch
    reports::ResumoLote ultimoLote;  // what the last batch did
    bool processando() const { return processando_; }

protected:
    void reject() override;

private:
    void salvaTextos();
    void loteDePdfs();
    QString dirHist_;
    bool processando_ = false;
    bool cancelar_ = false;
};
