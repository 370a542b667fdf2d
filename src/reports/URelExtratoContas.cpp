/*
 * Window for the statements of an account range: a single report through PreparaImpressao, or,
 * through BPDFClick, a batch with one PDF per account that can also be e-mailed. FDQParametros
 * holds the company row whose EMAIL_TEXTO and RODAPE_EXTR the two memos edit; FormShow reopens it
 * in edit, and printing and the batch read the footer from it. The batch runs on the UI thread and
 * lets events through in its progress and cancel callbacks. processando_ and cancelar_ are shared
 * by loteDePdfs, the Cancel button and reject, so Escape or closing stops the batch instead of
 * closing the window.
 */
#include "reports/URelExtratoContas.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Messages.h"
#include "reports/EMailExtrato.h"
#include "reports/ExtratoContas.h"
#include "reports/Janelas.h"
#include <QCoreApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

reports::FrameRelatorio::Configuracao configuracao() {
    reports::FrameRelatorio::Configuracao c;
    c.caption = QStringLiteral("Relatório do Extrato por Conta");
    c.saidas = reports::FrameRelatorio::Impressora | reports::FrameRelatorio::Pdf;
    c.arquivo = QStringLiteral("ExtratoContas");
    c.tituloPdf = QStringLiteral("EXTRATO");
    return c;
}

QFont fonteDosTextos() {
    QFont f(QStringLiteral("Times New Roman"), 12);
    f.setBold(true);
    return f;
}

void azulNegrito(QWidget* w) {
    QFont f = w->font();
    f.setBold(true);
    w->setFont(f);
    w->setStyleSheet(QStringLiteral("color: navy;"));
}

} // namespace

TFRelExtratoContas::TFRelExtratoContas(data::Connection& conexao, const QString& dirAplic, const QString& dirHist,
                                       QWidget* parent)
    : FrameRelatorio(conexao, dirAplic, parent, configuracao()), FDQParametros(&conexao), dirHist_(dirHist) {
    setObjectName(QStringLiteral("FRelExtratoContas"));
    GCC = seletorConta(QStringLiteral("GCC"), reports::FormatoConta::C);
    GCCF = seletorConta(QStringLiteral("GCCF"), reports::FormatoConta::C, reports::Ponta::Ultima);
    reports::seletorEmNegrito(GCC, 40);
    reports::seletorEmNegrito(GCCF, 40);
    GDti = campoData(QStringLiteral("GDti"));
    GDtf = campoData(QStringLiteral("GDtf"));
    periodo(reports::Periodo::Semestre, GDti, GDtf);

    FDQParametros.setSql(QStringLiteral("SELECT * FROM Parametros Where NUMERO1=1"));
    RxCorpoEMail = new widgets::DBMemo(this);
    RxCorpoEMail->setObjectName(QStringLiteral("RxCorpoEMail"));
    MRodaPe = new widgets::DBMemo(this);
    MRodaPe->setObjectName(QStringLiteral("MRodaPe"));
    for (widgets::DBMemo* m : {RxCorpoEMail, MRodaPe}) {
        m->setFont(fonteDosTextos());
        m->setStyleSheet(QStringLiteral("color: navy;"));
    }
    // The footer memo is fixed at three text lines plus 12 pixels of margin; the body memo gets at
    // least eight lines below.
    MRodaPe->setFixedHeight(MRodaPe->fontMetrics().lineSpacing() * 3 + 12);
    // Both memos are at least 70 average characters wide in their bold 12-point font.
    for (widgets::DBMemo* m : {RxCorpoEMail, MRodaPe}) m->setMinimumWidth(m->fontMetrics().averageCharWidth() * 70);
    RxCorpoEMail->setMinimumHeight(RxCorpoEMail->fontMetrics().lineSpacing() * 8);
    RxCorpoEMail->bind(&FDQParametros, QStringLiteral("EMAIL_TEXTO"));
    MRodaPe->bind(&FDQParametros, QStringLiteral("RODAPE_EXTR"));

    linha({{QStringLiteral("Agência/Conta Inicial"), GCC}, {QStringLiteral("Agência/Conta Final"), GCCF}});
    linha({{QStringLiteral("Data Inicial"), GDti}, {QStringLiteral("Data Final"), GDtf}});
    linha({{QStringLiteral("Corpo do E-Mail"), RxCorpoEMail}});
    linha({{QStringLiteral("Rodapé do Relatório"), MRodaPe}});
    // Every QLabel made by the linha calls so far turns bold navy; Panel1, created later, gets its
    // own azulNegrito call.
    for (QLabel* l : findChildren<QLabel*>()) azulNegrito(l);

    BCancela = widgets::botao(this, QStringLiteral("BCancela"), QStringLiteral("&Cancelar"));
    BCancela->setToolTip(QStringLiteral("Para o envio antes da próxima conta (Esc)"));
    // Enabled only while loteDePdfs runs; the Fim guard disables it again.
    BCancela->setEnabled(false);
    // beside the frame's output buttons
    for (int i = 0; i < layout()->count(); ++i)
        if (auto* row = qobject_cast<QBoxLayout*>(layout()->itemAt(i)->layout()); row && row->indexOf(BPDF) >= 0) {
            // Placed right after BPDF in the first row that holds it; if no row holds BPDF, the
            // button is created but not added to the layout.
            row->insertWidget(row->indexOf(BPDF) + 1, BCancela);
            break;
        }
    // The flag is only read by the batch's cancel callback, so a click stops the batch before its
    // next account.
    connect(BCancela, &QPushButton::clicked, this, [this] { cancelar_ = true; });
    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    azulNegrito(Panel1);
    Panel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The status line goes at the bottom of the frame's layout, below the output buttons.
    layout()->addWidget(Panel1);
}

void TFRelExtratoContas::FormShow() {
    Panel1->clear();
    FrameRelatorio::FormShow();
    FDQParametros.close();
    FDQParametros.open();
    // Without a company row the dataset is left open but not in edit, and the memos have nothing
    // to edit.
    if (FDQParametros.isEmpty()) return;
    FDQParametros.edit();
    // Null texts become empty strings so that the memos start from an editable value.
    for (const char* c : {"EMAIL_TEXTO", "RODAPE_EXTR"})
        if (FDQParametros[QString::fromLatin1(c)].isNull()) FDQParametros[QString::fromLatin1(c)].setValue(QString(""));
}

// Acts only on an open, non-empty record: it reopens the dataset and puts it back in edit, the
// state FormShow leaves it in.
void TFRelExtratoContas::salvaTextos() {
    if (!FDQParametros.isActive() || FDQParametros.isEmpty()) return;
    FDQParametros.close();
    FDQParametros.open();
    FDQParametros.edit();
}

report::Prepared TFRelExtratoContas::PreparaImpressao() {
    salvaTextos();
    const reports::BancoAgencia inicial = bancoAgencia(GCC), final = bancoAgencia(GCCF);
    const QDate dti = data(GDti), dtf = data(GDtf);
    // The footer reaches the layout through the kRodape variable, read after salvaTextos has
    // reopened the row.
    if (FDQParametros.isActive() && !FDQParametros.isEmpty())
        variaveis.insert(reports::kRodape, FDQParametros[QStringLiteral("RODAPE_EXTR")].asString());
    report::Prepared p = reports::prepararExtratoContas(FDConnection, inicial, final, dti, dtf, opcoes());
    Panel1->setText(QStringLiteral("Final de Processamento..."));
    // Panel1 shows the end text while the message is up and is cleared once the message returns.
    widgets::showMessage(QStringLiteral("Final de Processamento..."));
    Panel1->clear();
    return p;
}

void TFRelExtratoContas::BPDFClick() {
    // both outputs stay disabled while the batch runs: it lets events through for the
    // status line and the cancel button
    emExecucao(BPDF, [this] { emExecucao(BImpr, [this] { loteDePdfs(); }); });
}

void TFRelExtratoContas::loteDePdfs() {
    // The answer defaults to No; it decides both the mail settings sent and which accounts
    // selecionaContas returns.
    EnviaEMail = widgets::askYesNo(QStringLiteral("Envia E-Mail?"), QStringLiteral("ATENÇÃO:"), false);
    salvaTextos();
    bancoAgencia(GCC);  // a text without a code, or the code of no account, stops here and says so
    bancoAgencia(GCCF);
    // The range is compared as selector text: each active account, written in format C, must fall
    // between these two texts.
    const QString inicial = GCC->currentText(), final = GCCF->currentText();
    reports::PedidoLote pedido;
    pedido.dti = data(GDti);
    pedido.dtf = data(GDtf);
    pedido.pasta = dirHist_;
    pedido.enviaEmail = EnviaEMail;
    if (FDQParametros.isActive() && !FDQParametros.isEmpty()) {
        pedido.corpo = FDQParametros[QStringLiteral("EMAIL_TEXTO")].asString();
        pedido.rodape = FDQParametros[QStringLiteral("RODAPE_EXTR")].asString();
        // The mail settings read any column of the company row through this lambda.
        pedido.mail = reports::configuracaoEmail([this](const QString& c) { return FDQParametros[c].value(); });
    }
    // selecionaContas fills this through its pointer with the accounts it sets aside; they are
    // attached to the summary after the run.
    std::vector<reports::ContaLote> semEmail;
    const std::vector<reports::ContaLote> contas = reports::selecionaContas(
        reports::contasAtivas(FDConnection),
        [&](const reports::ContaLote& k) { return reports::naFaixa(reports::entradaFormatoC(k), inicial, final); },
        EnviaEMail, &semEmail);

    // processando_ is set before the run so that reject cancels instead of closing; cancelar_ is
    // reset so that a click from an earlier batch does not stop this one.
    processando_ = true;
    cancelar_ = false;
    BCancela->setEnabled(true);
    reports::Acompanhamento a;
    // Called as each account starts: i of n plus the account go to the status line, and events are
    // processed so it repaints.
    a.inicio = [this](int i, int n, const reports::ContaLote& k) {
        Panel1->setText(reports::linhaStatus(i, n, k));
        QCoreApplication::processEvents();
    };
    // Processing events here lets a pending Cancel click or Escape set cancelar_ before the batch
    // reads it.
    a.cancelar = [this] {
        QCoreApplication::processEvents();
        return cancelar_;
    };
    // The destructor clears processando_ and disables Cancel however the block is left, including
    // when executaLote throws.
    struct Fim {
        TFRelExtratoContas* w;
        ~Fim() {
            w->processando_ = false;
            w->BCancela->setEnabled(false);
        }
    } fim{this};
    ultimoLote = reports::executaLote(FDConnection, contas, pedido, a);
    // The accounts set aside at selection are added to the batch's own summary before its text is
    // shown.
    ultimoLote.semEmail = semEmail;
    Panel1->setText(QStringLiteral("Final de Processamento..."));
    QCoreApplication::processEvents();
    widgets::showMessage(QStringLiteral("Final de Processamento...\n\n") + ultimoLote.texto());
    Panel1->clear();
}

void TFRelExtratoContas::reject() {
    if (processando_) {  // Escape or closing while the batch runs stops the batch, not the window
        cancelar_ = true;
        return;
    }
    // With no batch running, Escape and closing behave as in the frame.
    FrameRelatorio::reject();
}
