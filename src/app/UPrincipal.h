#pragma once
#include "platform/data/Connection.h"
#include <QDate>
#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QToolButton;
class QTreeWidget;

// The main window: lives for the whole run, holds the values every window reads
// (the connection, the folders, the signed-in user), the main menu and the tool bar.
class TFPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFPrincipal(data::Connection& conexao, QWidget* parent = nullptr);
    ~TFPrincipal() override;

    // --- application-wide values
    data::Connection& FDConnection;
    QString Sistema;
    QString DirAplic;   // ends with "/"
    QString DirHist;    // DirAplic + "Historico/"
    QString Estilo;
    int CodigoDoUsuario = 0;
    QString VNomeDoOperador;
    int Perfil = 0;
    bool Master = false;
    bool SaidaAcesso = false;
    QString IP, NomeNetHost, NomeNetUser;
    int Ver = 0;
    QString Versao;
    QString Dono;
    QString TSer;
    QString VEMPRESA;   // empty until the window has been shown once
    int WHeight = 0, WWidth = 0;
    Qt::WindowStates WTela;
    bool Chq_Novo = false;
    int Chq_Seq = 0;
    QDate Dt_TrabSy, Dt_Chk_Empr;

    // Company name shown while the company record has none.
    static QString donoPadrao();

    // Ends the program (no connection, sign-in abandoned). By default it leaves the
    // event loop with the code given; tests put their own here. Nothing else of the
    // sequence that called it runs afterwards.
    std::function<void(int)> endProgram;
    bool programaEncerrado() const { return encerrado_; }

    // --- handlers
    void FormCreate();
    void FormShow();
    void FormClose();
    void ControlaAcesso();
    void ImLogOffClick();
    void RegEntrada();
    void RegSaida();
    void CarregaEstilo();
    void cbxVclStylesChange();
    void ImCalcClick();
    void ImNotasClick();
    void ImCalendClick();
    void ImSobreClick();
    void ImSaidaClick();
    void rocadeUsurio1Click();
    void WebTeste1Click();
    void ManutenodeFeriados1Click();
    void ManutenodeCheques1Click();
    void Parmetros1Click();
    void MovimentaoBancria1Click();  // also the tool icon BMovBanc
    // The company record is complete enough to work with (messages say what is missing);
    // once it passed, not read again on the same working date.
    bool VerCadEmpresa();
    // the company record window, modal
    void CadastroDeEmpresa();
    void ControledeUsurios1Click();   // privileged users only
    void CopiadeSeguranca1Click();    // privileged users only

    // --- main menu (the entries' object names are these names)
    QAction *Cadastros1, *Bancos1, *Agncias1, *iposdeDocumento1, *LanamentosPadres1, *Histricos1,
        *ResumodasMovimentaes1, *Parmetros1;
    QAction *Movimentao1, *MovimentaoBancria1, *AtualizaLanamentosPadres1, *LanamentoemParcelas1,
        *ChequesRecebidos1, *ManutenodeCheques1, *ManutenodeFeriados1;
    QAction *Relatrios1, *Extrato1, *ExtratoporContas1, *Disponibilidades1, *RelaodeBancos1,
        *otaispTDocumento1, *RelEvoluoDespesasResumido1, *RelEvoluoDespesasDetalhado1;
    QAction *Administrao1, *ControledeUsurios1, *rocadeUsurio1, *WebTeste1;
    QAction* CopiadeSeguranca1;

    // --- tool bar
    QWidget* Panel1;
    QWidget* ImBranco;
    QToolButton *ImCalc, *ImNotas, *ImCalend, *BMovBanc, *ImLogOff, *ImSobre, *ImSaida;
    QLabel* LEstilo;
    QComboBox* cbxVclStyles;
    QLabel* Logo;

    // --- client area and status bar
    QWidget* Image1;
    QStatusBar* StatusBar1;
    std::array<QLabel*, 6> Panels{};   // Panels[0] is the first panel
    QPlainTextEdit* M1;       // menu listing (hidden)
    QTreeWidget* TreeView1;   // menu tree (hidden)

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaMenu();
    void ligaJanelas();  // menu entries that open the register windows
    void confereEmpresa();  // the company check; the company window when it fails
    void criaBarra();
    void criaStatus();
    void terminaPrograma(int codigo);
    // ControlaAcesso; false when the program was ended there (also by a database error)
    bool acessoControlado();
    // The password change a user signed in with a well-known password must complete;
    // false when he left it without changing
    bool trocaSenhaConhecida(int codigo);
    void gravaLog(const QString& situacao);
    void mostraUsuario();
    void ajustaPaineis();
    bool encerrado_ = false;
};

// The one main window, for the windows that read the application-wide values.
extern TFPrincipal* FPrincipal;
