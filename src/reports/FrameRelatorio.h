#pragma once
// The frame every report window of the system is built on: account and document-type
// selectors, date fields with their starting period, the output buttons (preview,
// PDF, EXCEL, JPG), the export folder. A report window adds its selectors in its
// constructor, says how its report is prepared (PreparaImpressao) and has its layout
// beside it; the frame runs the buttons. URelExtrato is the example:
//
//   TFRelExtrato::TFRelExtrato(data::Connection& c, const QString& dirAplic, QWidget* parent)
//       : FrameRelatorio(c, dirAplic, parent, {"Relatório do Extrato", "&Impresora", Todas, "Extrato", "EXTRATO"}) {
//       GCC = seletorConta("GCC", FormatoConta::A);
//       GDti = campoData("GDti");
//       GDtf = campoData("GDtf");
//       periodo(Periodo::Mes, GDti, GDtf);
//       linha({{"Agência/Conta", GCC}});
//       linha({{"Data Inicial", GDti}, {"Data Final", GDtf}});
//   }
//   report::Prepared TFRelExtrato::PreparaImpressao() {
//       return prepararExtrato(FDConnection, bancoAgencia(GCC), data(GDti), data(GDtf), opcoes());
//   }
//
// A button with a meaning of its own overrides its handler and runs its work through
// emExecucao(button, work), which keeps the button disabled meanwhile.
#include "platform/data/Connection.h"
#include "platform/report/Engine.h"
#include "platform/report/Prepared.h"
#include "platform/widgets/Edits.h"
#include "reports/Conta.h"
#include "reports/Selecao.h"
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

class QPushButton;
class QVBoxLayout;

namespace reports {

// Which entry a selector shows after it is filled: the first (a single selector, the
// first of a range) or the last (the last of a range).
enum class Ponta { Primeira, Ultima };

// An editable drop-down list of the active accounts, in bank and name order; the
// user picks an entry or types. codigo() is the account code of the text shown: the
// selector reads it again on every change of its text (the windows' GCCChange,
// GCFChange, GCCFChange), so that what runs is always the account the user sees.
class SeletorConta : public QComboBox {
    Q_OBJECT
public:
    SeletorConta(FormatoConta formato, Ponta ponta, QWidget* parent = nullptr);
    FormatoConta formato() const { return formato_; }
    // Clears and fills the list; false when there is no active account.
    bool preenche(data::Connection& c);
    void leCodigo() { codigo_ = codigoConta(formato_, currentText()); }
    std::optional<int> codigo() const { return codigo_; }

private:
    FormatoConta formato_;
    Ponta ponta_;
    std::optional<int> codigo_;
};

// A drop-down list of the document types ("0002-DEPÓSITO         ").
class SeletorTipoDocumento : public QComboBox {
    Q_OBJECT
public:
    explicit SeletorTipoDocumento(Ponta ponta, QWidget* parent = nullptr);
    bool preenche(data::Connection& c);  // false when there is no document type
    std::optional<int> codigo() const { return codigoTipoDocumento(currentText()); }

private:
    Ponta ponta_;
};

class FrameRelatorio : public QDialog {
    Q_OBJECT
public:
    // The outputs a window offers, as buttons left to right.
    enum Saida { Impressora = 1, Pdf = 2, Excel = 4, Jpg = 8, Todas = 15 };
    struct Configuracao {
        QString caption;                                // the window's title
        QString botaoImpressora = QStringLiteral("&Impresora");  // or "&Imprime"
        int saidas = Todas;
        QString arquivo = QStringLiteral("Relatorio");  // name suggested for the exported files
        QString tituloPdf;                              // the PDF's document title
    };

    // the output buttons (nullptr for those the window does not offer)
    QPushButton* BImpr = nullptr;
    QPushButton* BPDF = nullptr;
    QPushButton* BExcel = nullptr;
    QPushButton* BJPG = nullptr;

    // Fills the selectors and puts the dates at their starting period. With no active
    // account to choose, says so and closes the window (see fechaAoMostrar()).
    virtual void FormShow();
    // The buttons: the clicked button stays disabled while its action runs.
    virtual void BImprClick();   // prepares the report and opens the preview
    virtual void BPDFClick();    // prepares the report and exports it to a file
    virtual void BExcelClick();
    virtual void BJPGClick();

    // Reads the selections (an unreadable code, an unknown account, an empty date stop
    // here with a message), runs the report's data source and lays the report out.
    virtual report::Prepared PreparaImpressao() = 0;

    // the folder the exports start in (the program's folder)
    const QString& DirAplic() const { return dirAplic_; }
    // FormShow found nothing to report on: the window closes as soon as it is shown
    bool fechaAoMostrar() const { return fecha_; }

protected:
    FrameRelatorio(data::Connection& c, const QString& dirAplic, QWidget* parent, const Configuracao& cfg);

    // --- building the window (constructor of the report window)
    SeletorConta* seletorConta(const QString& nome, FormatoConta formato, Ponta ponta = Ponta::Primeira);
    SeletorTipoDocumento* seletorTipoDocumento(const QString& nome, Ponta ponta = Ponta::Primeira);
    widgets::DateEdit* campoData(const QString& nome);
    // the dates FormShow sets: start and end of the period (end null for Periodo::Dia)
    void periodo(Periodo p, widgets::DateEdit* inicial, widgets::DateEdit* fim = nullptr);
    // the next line of the window: each control with its label above, side by side
    void linha(std::initializer_list<std::pair<QString, QWidget*>> campos);

    // --- reading the selections (PreparaImpressao)
    // The bank and branch of the account a selector shows. "Conta não encontrada." when
    // no account has its code: nothing is printed for a code nobody has.
    BancoAgencia bancoAgencia(const SeletorConta* s);
    int conta(const SeletorConta* s);             // the code, or the conversion error
    int tipoDocumento(const SeletorTipoDocumento* s);
    QDate data(const widgets::DateEdit* d);       // "Informe a <label>." when empty
    // print date and the report's named variables
    report::PrepareOptions opcoes() const;
    QVariantMap variaveis;

    // Runs the work of a button with the button disabled until it ends (also by an error).
    void emExecucao(QPushButton* botao, const std::function<void()>& trabalho);

    // Shows the text in the error box and stops the action (nothing printed).
    [[noreturn]] static void recusa(const QString& texto);

    data::Connection& FDConnection;

    void showEvent(QShowEvent* e) override;

private:
    enum class Destino { Preview, Pdf, Csv, Jpeg };
    void executa(QPushButton* botao, Destino destino);
    void saida(Destino destino);
    Configuracao cfg_;
    QString dirAplic_;
    QVBoxLayout* corpo_;
    QList<SeletorConta*> contas_;
    QList<SeletorTipoDocumento*> tipos_;
    struct DatasPadrao {
        Periodo periodo;
        widgets::DateEdit *inicial, *fim;
    };
    QList<DatasPadrao> periodos_;
    QHash<const QWidget*, QString> rotulos_;
    QList<QWidget*> campos_;  // in the order the lines show them
    bool mostrada_ = false;
    bool fecha_ = false;
};

} // namespace reports
