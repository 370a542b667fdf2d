/*
 * Main window of the program. The constructor builds the menu, the tool bar, the client area and
 * six status panels, and FormCreate reads the configuration file and opens the shared connection.
 * Each time the program shows the window, FormShow runs from the event loop: it ends the program
 * when there is no connection, runs the sign-in at the first show and writes its entry row, then
 * fills the version, user, company and database panels and loads the user's style. Sign-in, user
 * switch and closing write rows to ZEL_Log through gravaLog; SaidaAcesso and VEMPRESA decide
 * whether a sign-out row is still owed. terminaPrograma sets encerrado_, which the callers check
 * to stop their sequence once the end is requested.
 */
#include "app/UPrincipal.h"
#include "access/MenuRegistry.h"
#include "access/UZEL_Acesso.h"
#include "access/UZEL_TrocaSenha.h"
#include "app/AvisoAtualizacao.h"
#include "platform/data/Credentials.h"
#include "app/Conexao.h"
#include "app/Configuracao.h"
#include "app/Estilos.h"
#include "app/Figuras.h"
#include "app/UCalendario.h"
#include "periphery/USobre.h"
#include "periphery/UWebTeste.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/os/Programs.h"
#include "platform/os/Workstation.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include <QAction>
#include <QCloseEvent>
#include <QKeySequence>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTime>
#include <QToolButton>
#include <QTreeWidget>


// Set by each constructor and cleared only by the window it still points to.
TFPrincipal* FPrincipal = nullptr;

namespace {
// Text of the first status panel until FormShow writes the computed version.
const QString versaoInicial = QStringLiteral("Versão 1.0 - 01/09/2005");
} // namespace

QString TFPrincipal::donoPadrao() { return QStringLiteral("EMPRESA NÃO CADASTRADA"); }

TFPrincipal::TFPrincipal(data::Connection& conexao, QWidget* parent)
    : QMainWindow(parent), FDConnection(conexao) {
    app::iniciaRecursos();
    setObjectName(QStringLiteral("FPrincipal"));
    FPrincipal = this;  // the window created last
    endProgram = [](int codigo) { QCoreApplication::exit(codigo); };
    Dono = donoPadrao();
    setWindowTitle(QStringLiteral("Velorin"));
    setWindowIcon(QIcon(app::figura(QStringLiteral(":/icons/logo.svg"), QSize(64, 56))));
    resize(980, 620);

    criaMenu();
    // client area: the tool bar on top, the background picture under it
    auto* area = new QWidget(this);
    auto* coluna = new QVBoxLayout(area);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    // criaBarra creates Panel1, so it must run before Panel1 is added to the column.
    criaBarra();
    coluna->addWidget(Panel1);
    Image1 = new app::Figura(app::Figura::Tipo::Fundo, area);
    Image1->setObjectName(QStringLiteral("Image1"));
    coluna->addWidget(Image1, 1);
    // the body holds the focus when no window is open (and gets it back when one closes),
    // so stray keys never reach the style box
    area->setFocusPolicy(Qt::StrongFocus);
    setCentralWidget(area);
    area->setFocus();
    criaStatus();

    // Filled by acesso::CapturaMenu at every sign-in and never shown.
    M1 = new QPlainTextEdit(this);
    M1->setObjectName(QStringLiteral("M1"));
    M1->hide();
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->hide();
}

TFPrincipal::~TFPrincipal() {
    // Cleared only if it still points here, so a window created later is not lost.
    if (FPrincipal == this) FPrincipal = nullptr;
}

void TFPrincipal::criaBarra() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(60);
    ImBranco = new app::Figura(app::Figura::Tipo::Faixa, Panel1);
    ImBranco->setObjectName(QStringLiteral("ImBranco"));
    // Kept under the icons as the band's background.
    ImBranco->lower();
    // No layout manages the band; eventFilter resizes it to the panel on each resize.
    Panel1->installEventFilter(this);

    auto* linha = new QHBoxLayout(Panel1);
    linha->setContentsMargins(2, 3, 4, 3);
    linha->setSpacing(2);
    // The icons take no focus; each has a key of its own, shown in its hint, that
    // clicks it. Ctrl+Shift+letter: the menu answers Alt+letter and the statement
    // window F1 to F8.
    auto icone = [&](QToolButton*& b, const char* nome, const char* figura, const QString& dica,
                     QKeyCombination tecla) {
        b = new QToolButton(Panel1);
        b->setObjectName(QLatin1String(nome));
        b->setFixedSize(60, 53);
        b->setIconSize(QSize(44, 44));
        b->setIcon(QIcon(app::figura(QStringLiteral(":/icons/") + QLatin1String(figura), QSize(44, 44))));
        const QKeySequence atalho(tecla);
        b->setToolTip(dica + QStringLiteral(" (") + atalho.toString(QKeySequence::PortableText) + QStringLiteral(")"));
        b->setAccessibleName(dica);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        linha->addWidget(b);
        auto* acao = new QAction(dica, b);
        acao->setObjectName(QLatin1String(nome) + QStringLiteral("Tecla"));
        acao->setShortcut(atalho);
        // The key works anywhere in this window, but not while another top-level window, such as a
        // modal dialog, is active.
        acao->setShortcutContext(Qt::WindowShortcut);
        addAction(acao);
        // The key calls click(), so the icon's clicked signal runs the same handler as a mouse
        // click.
        connect(acao, &QAction::triggered, b, &QToolButton::click);
    };
    // e.g. ctrlShift(Qt::Key_C) is Ctrl+Shift+C, shown in the hint as "Calculadora
    // (Ctrl+Shift+C)".
    const auto ctrlShift = [](Qt::Key k) { return QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, k); };
    icone(ImCalc, "ImCalc", "calculadora.svg", QStringLiteral("Calculadora"), ctrlShift(Qt::Key_C));
    icone(ImNotas, "ImNotas", "notas.svg", QStringLiteral("Bloco de Notas"), ctrlShift(Qt::Key_N));
    icone(ImCalend, "ImCalend", "calendario.svg", QStringLiteral("Calendário"), ctrlShift(Qt::Key_L));
    icone(BMovBanc, "BMovBanc", "movimentacao.svg", QStringLiteral("Movimentação"), ctrlShift(Qt::Key_M));
    icone(ImLogOff, "ImLogOff", "usuarios.svg", QStringLiteral("Troca de Usuário"), ctrlShift(Qt::Key_U));
    icone(ImSobre, "ImSobre", "sobre.svg", QStringLiteral("Sobre o Sistema"), ctrlShift(Qt::Key_O));
    icone(ImSaida, "ImSaida", "saida.svg", QStringLiteral("Saída"), ctrlShift(Qt::Key_Q));
    linha->addSpacing(12);

    LEstilo = new QLabel(QStringLiteral("Estilo"), Panel1);
    LEstilo->setObjectName(QStringLiteral("LEstilo"));
    linha->addWidget(LEstilo);
    cbxVclStyles = new QComboBox(Panel1);
    cbxVclStyles->setObjectName(QStringLiteral("cbxVclStyles"));
    cbxVclStyles->setMinimumWidth(150);
    cbxVclStyles->setToolTip(QStringLiteral("Estilo"));
    // Tab never lands on the style box; only a click gives it the focus.
    cbxVclStyles->setFocusPolicy(Qt::ClickFocus);
    cbxVclStyles->addItems(app::nomesDosEstilos());
    cbxVclStyles->setCurrentText(app::estiloAtivo());
    linha->addWidget(cbxVclStyles);
    linha->addStretch(1);

    Logo = new QLabel(Panel1);
    Logo->setObjectName(QStringLiteral("Logo"));
    Logo->setPixmap(app::figura(QStringLiteral(":/icons/logo.svg"), QSize(62, 54)));
    Logo->setToolTip(QStringLiteral("Velorin"));
    linha->addWidget(Logo);

    connect(ImCalc, &QToolButton::clicked, this, &TFPrincipal::ImCalcClick);
    connect(ImNotas, &QToolButton::clicked, this, &TFPrincipal::ImNotasClick);
    connect(ImCalend, &QToolButton::clicked, this, &TFPrincipal::ImCalendClick);
    connect(BMovBanc, &QToolButton::clicked, this, &TFPrincipal::MovimentaoBancria1Click);
    connect(ImLogOff, &QToolButton::clicked, this, &TFPrincipal::ImLogOffClick);
    connect(ImSobre, &QToolButton::clicked, this, &TFPrincipal::ImSobreClick);
    connect(ImSaida, &QToolButton::clicked, this, &TFPrincipal::ImSaidaClick);
    // Each index change applies and stores the style; FormCreate and CarregaEstilo block these
    // signals while they set the box themselves.
    connect(cbxVclStyles, &QComboBox::currentIndexChanged, this, &TFPrincipal::cbxVclStylesChange);
    // After a choice the focus goes back to the body, so later keys do not reach the box.
    connect(cbxVclStyles, &QComboBox::activated, this, [this] { centralWidget()->setFocus(); });
}

void TFPrincipal::criaStatus() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // Minimum widths of the six panels; only the last one gets stretch 1 and fills the rest of the
    // bar.
    const int larguras[6] = {250, 150, 150, 200, 100, 10};
    for (int i = 0; i < 6; ++i) {
        auto* p = new QLabel(QStringLiteral("***"), StatusBar1);
        p->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        // the panel's width, or more when its text needs it and the window has room
        p->setMinimumWidth(larguras[i]);
        p->setFrameShape(QFrame::StyledPanel);
        p->setFrameShadow(QFrame::Sunken);
        StatusBar1->addWidget(p, i == 5 ? 1 : 0);
        Panels[size_t(i)] = p;
    }
    // Panels 2 to 4 start empty; panels 5 and 6 keep "***".
    Panels[0]->setText(versaoInicial);
    Panels[1]->setText(QString());
    Panels[2]->setText(QString());
    Panels[3]->setText(QString());
}

bool TFPrincipal::eventFilter(QObject* watched, QEvent* event) {
    // Panel1 is filtered from criaBarra; its rect keeps the band covering the whole panel.
    if (watched == Panel1 && event->type() == QEvent::Resize) ImBranco->setGeometry(Panel1->rect());
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- start-up

void TFPrincipal::FormCreate() {
    // An open connection is closed so the configuration read below decides which database is
    // opened.
    if (FDConnection.isOpen()) {
        widgets::showMessage(QStringLiteral("Atenção !!!!\nComunicação com Banco de Dados Aberta."));
        FDConnection.close();
    }
    {
        // Blocks currentIndexChanged so refilling the list neither applies a style nor writes to
        // ZEL_USUARIO before the connection exists.
        const QSignalBlocker bloqueio(cbxVclStyles);
        cbxVclStyles->clear();
        cbxVclStyles->addItems(app::nomesDosEstilos());
        Estilo = app::estiloAtivo();
        cbxVclStyles->setCurrentText(Estilo);
    }
    Sistema = QStringLiteral("Quelto");

    // DirHist is created when missing; a failure only shows an error and start-up goes on.
    DirAplic = app::pastaDoPrograma(QCoreApplication::applicationFilePath(), qEnvironmentVariable("QUELTO_HOME"));
    DirHist = app::pastaDoHistorico(DirAplic);
    if (!QDir().mkpath(DirHist))
        widgets::showError(QStringLiteral("Não foi possível criar a pasta ") + DirHist + QStringLiteral(" !!!"));

    const QString ini = app::escolheConfiguracao(app::locaisDaConfiguracao(Sistema),
                                                 DirAplic + Sistema + QStringLiteral(".ini"));
    QFile arquivo(ini);
    // Each failure from here returns with the connection closed, and FormShow then ends the
    // program with code 1.
    if (!arquivo.exists()) {
        widgets::showError(QStringLiteral("Não Existe o Arquivo ") + ini + QStringLiteral(" !!!"));
        return;
    }
    if (!arquivo.open(QIODevice::ReadOnly)) {
        widgets::showError(QStringLiteral("Não foi possível ler o arquivo ") + ini + QStringLiteral(": ") +
                           arquivo.errorString());
        return;
    }
    const app::ConfiguracaoDoBanco cfg = app::leConfiguracao(app::linhasDoTexto(arquivo.readAll()), ini);
    if (!cfg.ok) {
        widgets::showError(cfg.erro);
        return;
    }
    // Built-in account, replaced when the configuration names a user, then passed to
    // data::applyEnvironmentAccount.
    FDConnection.params.driver = QStringLiteral("FB");
    FDConnection.params.userName = QStringLiteral("SYSDBA");
    FDConnection.params.password = QStringLiteral("bluefinch");
    if (!cfg.usuario.isEmpty()) {
        FDConnection.params.userName = cfg.usuario;
        FDConnection.params.password = cfg.senha;
    }
    data::applyEnvironmentAccount(FDConnection.params);
    FDConnection.params.server = cfg.servidor;
    // The database is the configured folder plus <Sistema>.GDB, e.g. folder /dados/ gives
    // /dados/<Sistema>.GDB.
    FDConnection.params.database = cfg.pasta + Sistema + QStringLiteral(".GDB");
    try {
        app::abreConexao(FDConnection);
    } catch (const data::DbError& e) {
        qWarning("%s", qPrintable(e.text()));
        widgets::showError(app::mensagemNaoConectou(cfg.servidor + QStringLiteral(":") + FDConnection.params.database, e));
    }
}

// ---------------------------------------------------------------- showing

void TFPrincipal::showEvent(QShowEvent* event) {
    // Only a show requested by the program queues FormShow; a spontaneous show from the window
    // system, such as restoring a minimized window, does not run it again.
    QMainWindow::showEvent(event);
    // run from the event loop, so that ending the program there really ends it
    if (!event->spontaneous())
        QMetaObject::invokeMethod(this, &TFPrincipal::FormShow, Qt::QueuedConnection);
}

void TFPrincipal::terminaPrograma(int codigo) {
    // Set before endProgram, so a replaced endProgram that returns still leaves the program marked
    // as ended.
    encerrado_ = true;
    if (endProgram) endProgram(codigo);
}

void TFPrincipal::FormShow() {
    // A FormShow queued before the end does nothing.
    if (encerrado_) return;
    if (!FDConnection.isOpen()) {
        terminaPrograma(1);
        return;
    }
    // Sign-in runs only while VEMPRESA is empty. SaidaAcesso is reset before it, and the entry row
    // is written only when the sign-in did not set it.
    if (VEMPRESA.isEmpty()) {
        SaidaAcesso = false;
        if (!acessoControlado()) return;
        if (!SaidaAcesso) RegEntrada();
        VEMPRESA = QStringLiteral("S");
    }
    // e.g. 404 padded to three digits is "404", so Versao starts "4.04".
    Ver = 404;
    const QString v = formato::zeros(Ver, 3);
    Versao = v.left(1) + QStringLiteral(".") + v.mid(1, 2) + QStringLiteral(" - 16/01/2019");

    // Reset first so a company name emptied in the database does not survive from an earlier show.
    Dono = donoPadrao();
    // a blank name (the default company row stores '') is no name
    const QVariant razao = FDConnection.scalar(QStringLiteral("Select RAZAOSOC from PARAMETROS Where NUMERO1=1"));
    if (!razao.isNull() && !razao.toString().trimmed().isEmpty()) Dono = razao.toString();

    Panels[0]->setText(QStringLiteral("VERSÃO: ") + Versao);
    mostraUsuario();
    // Only the first 50 characters of the database path are shown.
    Panels[3]->setText(FDConnection.params.database.left(50));
    ajustaPaineis();
    // TSer keeps the version panel text for the about window.
    TSer = Panels[0]->text();

    const QRect tela = screen() ? screen()->geometry() : QRect(0, 0, 1024, 768);
    WHeight = tela.height();
    WWidth = tela.width();
    WTela = windowState();
    // 700 px from the right edge; a wider window stays whole on the screen
    const int largura = qMax(700, frameGeometry().width());
    // e.g. screen 1920 wide, window 800 wide: x = 1120; a window wider than the screen goes to x =
    // 0.
    move(qMax(0, WWidth - largura), 0);

    QString titulo = QStringLiteral("Velorin");
    const QVariant fantasia = FDConnection.scalar(QStringLiteral(" select FANTASIA from PARAMETROS"));
    if (!fantasia.isNull() && !fantasia.toString().trimmed().isEmpty()) titulo = QStringLiteral("Velorin (") + fantasia.toString() + QStringLiteral(")");
    setWindowTitle(titulo);

    CarregaEstilo();

    Dt_TrabSy = QDate::currentDate();
    Dt_Chk_Empr = Dt_TrabSy.addDays(-1);

    // an older database keeps working; a privileged user hears once a day that it should be upgraded
    const QString aviso = app::avisoDeAtualizacao(FDConnection, Master, Dt_TrabSy, app::memoriaDosAvisos());
    if (!aviso.isEmpty()) widgets::showMessage(aviso);
}

void TFPrincipal::mostraUsuario() {
    // e.g. code 7 padded to three digits gives "USUARIO: 007 <name>".
    Panels[1]->setText(QStringLiteral("USUARIO: ") + formato::zeros(CodigoDoUsuario, 3) + QStringLiteral(" ") +
                       VNomeDoOperador);
    Panels[2]->setText(Dono);
    ajustaPaineis();
}

// Panels keep their widths as a minimum; when their texts need more, the window
// grows (as far as the screen allows) so that no text is cut. The full text is
// also the panel's hint.
void TFPrincipal::ajustaPaineis() {
    // Each panel counts the larger of its minimum and hinted width plus 8 px; the minimums alone
    // give 860 + 6 × 8 = 908, under the initial 980.
    int necessario = 0;
    for (QLabel* p : Panels) {
        p->setToolTip(p->text());
        necessario += qMax(p->minimumWidth(), p->sizeHint().width()) + 8;
    }
    const int tela = screen() ? screen()->availableGeometry().width() : 1024;
    // The window only grows, never shrinks, and never past the available screen width.
    if (necessario > width()) resize(qMin(necessario, tela), height());
}

// ---------------------------------------------------------------- sign-in

void TFPrincipal::ControlaAcesso() {
    // usuarioAceito is 0 when the window was left without a user, which ends the program with code
    // 0.
    acesso::TFZEL_Acesso FZEL_Acesso(FDConnection, this);
    widgets::showModal(FZEL_Acesso);
    const int codigo = FZEL_Acesso.usuarioAceito();
    if (codigo == 0) {
        SaidaAcesso = true;
        terminaPrograma(0);
        return;
    }
    data::Query q(FDConnection, QStringLiteral(" select * from ZEL_USUARIO  where COD_USUARIO=:Usuario"));
    q.setParam(QStringLiteral("Usuario"), codigo);
    q.open();
    // A code accepted by the sign-in but missing in ZEL_USUARIO ends the program with code 1.
    if (q.eof()) {
        terminaPrograma(1);
        return;
    }
    // a password everybody knows (the first-run accounts) is changed before anything else
    if (FZEL_Acesso.senhaConhecida() && !trocaSenhaConhecida(codigo)) {
        SaidaAcesso = true;
        terminaPrograma(0);
        return;
    }
    // The user's values change only after the password check, so an abandoned change keeps the
    // previous values.
    CodigoDoUsuario = codigo;
    VNomeDoOperador = q.asString(QStringLiteral("NOME"));
    Perfil = q.asInt(QStringLiteral("COD_PERFIL"));
    Master = false;
    // Only exactly "S" in PREVILEGIADO makes the user privileged.
    if (q.asString(QStringLiteral("PREVILEGIADO")) == QLatin1String("S")) Master = true;
    q.close();
    // Run in this order at every sign-in, with the new user's profile, code and privilege.
    acesso::CapturaMenu(menuBar(), FDConnection, M1, TreeView1);
    acesso::LiberaMenu(menuBar(), FDConnection, Perfil, CodigoDoUsuario, Master);
}

bool TFPrincipal::trocaSenhaConhecida(int codigo) {
    widgets::showMessage(QStringLiteral("Atenção: Sua senha é igual ao seu login e qualquer um pode usá-la. "
                                        "Troque a senha agora para continuar !!!"));
    acesso::TFZEL_TrocaSenha FZEL_TrocaSenha(FDConnection, codigo, this);
    FZEL_TrocaSenha.senhaConhecida = true;
    // True only when the change window was accepted.
    return widgets::showModal(FZEL_TrocaSenha) == QDialog::Accepted;
}

// The user leaving signs out (audit row) before the sign-in window opens; the user
// arriving signs in. Leaving the sign-in window without a user ends the program with
// the sign-out already written.
void TFPrincipal::ImLogOffClick() {
    // If the sign-out row cannot be written, the current user stays signed in and nothing else
    // happens.
    if (!widgets::guard([this] { RegSaida(); })) return;
    if (!acessoControlado()) {
        SaidaAcesso = true;  // nobody is signed in any more: no second sign-out row
        return;
    }
    // A failed entry row is only reported; the new user stays signed in.
    widgets::guard([this] { RegEntrada(); });
    mostraUsuario();
}

bool TFPrincipal::acessoControlado() {
    try {
        ControlaAcesso();
    } catch (const data::DbError& e) {
        // a sign-in cut short would leave the menu without the user's grants
        widgets::showError(e.text());
        SaidaAcesso = true;
        terminaPrograma(1);
    }
    // False also when ControlaAcesso ended the program without an error.
    return !encerrado_;
}

// ---------------------------------------------------------------- audit log

void TFPrincipal::gravaLog(const QString& situacao) {
    // Every row gets sequencia 0 and gravado 'N'; the name is cut to 50 characters and host and
    // user to 30.
    FDConnection.execute(
        QStringLiteral(" insert into ZEL_Log (sequencia,data,hora,cod_usuario,nome,ip,situacao,gravado,NomeNetHost,"
                       "NomeNetUser) values (0,current_date,:HORA,:COD_USUARIO,:NOME,:IP,:SITUACAO,'N',"
                       ":NOMENETHOST,:NOMENETUSER)"),
        {{QStringLiteral("HORA"), formato::hhnn(QTime::currentTime())},
         {QStringLiteral("COD_USUARIO"), CodigoDoUsuario},
         {QStringLiteral("NOME"), VNomeDoOperador.left(50)},
         {QStringLiteral("IP"), IP},
         {QStringLiteral("SITUACAO"), situacao},
         {QStringLiteral("NOMENETHOST"), NomeNetHost.left(30)},
         {QStringLiteral("NOMENETUSER"), NomeNetUser.left(30)}});
}

void TFPrincipal::RegEntrada() {
    // The workstation values are read at each entry and reused by the later sign-out rows.
    IP = os::localIpAddress();
    NomeNetHost = os::hostName();
    NomeNetUser = os::userName();
    gravaLog(QStringLiteral("E"));
}

void TFPrincipal::RegSaida() { gravaLog(QStringLiteral("S")); }

void TFPrincipal::closeEvent(QCloseEvent* event) {
    // Runs before the base handler on every close, ImSaidaClick included.
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFPrincipal::FormClose() {
    // only a session that was signed in has a sign-out to record
    if (SaidaAcesso || VEMPRESA.isEmpty() || !FDConnection.isOpen()) return;
    // A failed sign-out row is reported by the guard and the window still closes.
    widgets::guard([this] { RegSaida(); });
}

// ---------------------------------------------------------------- styles

void TFPrincipal::CarregaEstilo() {
    // The box's current style is the fallback when the user has no usable stored one.
    Estilo = cbxVclStyles->currentText();
    data::Query q(FDConnection, QStringLiteral(" select Estilo from ZEL_USUARIO where COD_USUARIO=:COD_USUARIO"));
    q.setParam(QStringLiteral("COD_USUARIO"), CodigoDoUsuario);
    q.open();
    // Without a user row nothing is stored or applied.
    if (q.eof()) return;
    const QVariant guardado = q.value(QStringLiteral("ESTILO"));
    q.close();
    // a name this program does not know is replaced by the style in use
    if (!guardado.isNull() && app::nomesDosEstilos().contains(guardado.toString())) {
        Estilo = guardado.toString();
        const QSignalBlocker bloqueio(cbxVclStyles);
        cbxVclStyles->setCurrentText(Estilo);
    }
    // Written back every time, so an empty or unknown stored name is replaced by the style in use.
    FDConnection.execute(QStringLiteral(" Update ZEL_USUARIO  Set Estilo=:ESTILO where COD_USUARIO=:COD_USUARIO"),
                         {{QStringLiteral("ESTILO"), Estilo}, {QStringLiteral("COD_USUARIO"), CodigoDoUsuario}});
    // Applied only when it differs from the style in use.
    if (Estilo != app::estiloAtivo()) app::aplicaEstilo(Estilo);
}

void TFPrincipal::cbxVclStylesChange() {
    const QString nome = cbxVclStyles->currentText();
    // A style that cannot be applied leaves Estilo and the stored value unchanged.
    if (!app::aplicaEstilo(nome)) return;
    Estilo = nome;
    // Before the connection opens, the choice is applied but not stored.
    if (!FDConnection.isOpen()) return;
    FDConnection.execute(QStringLiteral(" Update ZEL_USUARIO  Set Estilo=:ESTILO where COD_USUARIO=:COD_USUARIO"),
                         {{QStringLiteral("ESTILO"), Estilo}, {QStringLiteral("COD_USUARIO"), CodigoDoUsuario}});
}

// ---------------------------------------------------------------- tool icons and menu

void TFPrincipal::ImCalcClick() {
    const os::Started r = os::startCalculator();
    if (!r.ok) widgets::showMessage(r.message);
}

void TFPrincipal::ImNotasClick() {
    const os::Started r = os::startTextEditor();
    if (!r.ok) {
        widgets::showMessage(r.message);
        return;
    }
    // Only an editor that started is moved, to x 360, y 20, 450 × 550.
    os::placeWindowOf(r.pid, QRect(360, 20, 450, 550));
}

void TFPrincipal::ImCalendClick() {
    TFCalendario FCalendario(this);
    widgets::showModal(FCalendario);
}

void TFPrincipal::ImSobreClick() {
    // Gets the version, the company, the version panel text kept in TSer and the program folder.
    TFSobre FSobre(Versao, Dono, TSer, DirAplic, this);
    FSobre.ImLogo->setPixmap(app::figura(QStringLiteral(":/icons/logo.svg"), QSize(128, 112)));
    widgets::showModal(FSobre);
}

// close() leads to closeEvent and so to FormClose.
void TFPrincipal::ImSaidaClick() { close(); }

void TFPrincipal::rocadeUsurio1Click() {
    acesso::TFZEL_TrocaSenha FZEL_TrocaSenha(FDConnection, CodigoDoUsuario, this);
    widgets::showModal(FZEL_TrocaSenha);
}

void TFPrincipal::WebTeste1Click() {
    TFWebTeste FWebTeste(this);
    widgets::showModal(FWebTeste);
}
