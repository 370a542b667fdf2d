/*
 * Edits the single parameter row, Numero1=1, in a dialog whose bound controls sit in a grid, each
 * caption over its control. On the first show the row is read, created with defaults when missing,
 * and kept in edit while the dialog is open. Leaving one of thirteen fields by keyboard, mouse or
 * shortcut runs that field's check through eventFilter and saidas_; a failure shows a message and
 * sends the focus back. Grava flushes the editors, checks the whole row, stores it whatever the
 * checks find, reads it again, and closes only when every check passed. Any other close cancels
 * typing not yet stored.
 */
#include "masterdata/UCadParam.h"
#include "masterdata/DigitosVerificadores.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/DBControls.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Turns this file's UTF-8 literals, which carry accented letters, into QString.
QString s(const char* texto) { return QString::fromUtf8(texto); }

} // namespace

TFCadParam::TFCadParam(data::Connection& conexao, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FCadParam"));
    setWindowTitle(s("Manutenção de Parâmetros"));
    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->afterPost = [this](data::Dataset& ds) { FDQueryAfterPost(ds); };

    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(10);
    grade->setVerticalSpacing(2);
    QList<QWidget*> ordem;
    // the caption (bold) above its control
    auto poe = [&](QWidget* w, const char* nome, const char* legenda, int linha, int coluna, int largura = 1) {
        w->setObjectName(QLatin1String(nome));
        auto* l = new QLabel(s(legenda), this);
        l->setObjectName(QStringLiteral("L") + QLatin1String(nome));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setBuddy(w);
        // Logical row n takes grid rows 2n (caption) and 2n+1 (control); for example, linha 9
        // gives rows 18 and 19.
        grade->addWidget(l, 2 * linha, coluna, 1, largura);
        grade->addWidget(w, 2 * linha + 1, coluna, 1, largura);
        // ordem keeps creation order, which becomes the tab order below.
        ordem << w;
    };
    auto edit = [&](widgets::DBEdit*& e, const char* nome, const char* legenda, const char* coluna, int linha,
                    int col, int largura = 1, const char* mascara = nullptr) {
        e = new widgets::DBEdit(this);
        if (mascara) e->setMask(QLatin1String(mascara));
        e->bind(FDQuery, QLatin1String(coluna));
        poe(e, nome, legenda, linha, col, largura);
    };
    edit(GNome, "GNome", "Razão Social ou Nome", "RAZAOSOC", 0, 0, 3);
    edit(GFan, "GFan", "FANTASIA", "FANTASIA", 0, 3);
    edit(GEnd, "GEnd", "Endereço", "ENDERECO", 1, 0, 2);
    edit(GBai, "GBai", "Bairro", "BAIRRO", 1, 2);
    edit(GCid, "GCid", "Cidade", "CIDADE", 1, 3);
    edit(GUF, "GUF", "UF", "UF", 2, 0);
    edit(GCEP, "GCEP", "CEP", "CEP", 2, 1, 1, "99.999-999;_");
    edit(GFone1, "GFone1", "FONE1", "FONE1", 2, 2, 1, "(99)9999-9999;_");
    edit(GFone2, "GFone2", "FONE2", "FONE2", 2, 3, 1, "(99)9999-9999;_");
    edit(GCelular, "GCelular", "CELULAR", "CELULAR", 3, 0, 1, "(99)99999-9999;_");
    edit(GCPF, "GCPF", "CPF", "CPF", 3, 1);
    // letters allowed in the first 12 places (alphanumeric CNPJ), digits in the last two
    edit(GCNPJ, "GCNPJ", "CNPJ", "CNPJ", 3, 2, 1, ">NN.NNN.NNN/NNNN-99;_");
    edit(GInscr, "GInscr", "Inscrição Estadual", "INSCR_EST", 3, 3);
    edit(GEMail, "GEMail", "E_Mail de Contato", "E_MAIL", 4, 0, 2);
    edit(GPasta, "GPasta", "Pasta do arquivo Conecta", "PASTA_CONECTA", 4, 2, 2);
    // Shows "Sim" and "Não" and stores "S" and "N" in TROCA_CHQ, pairing the two lists by
    // position.
    GTroca = new widgets::DBComboBox({s("Sim"), s("Não")}, {QStringLiteral("S"), QStringLiteral("N")}, this);
    GTroca->bind(FDQuery, QStringLiteral("TROCA_CHQ"));
    poe(GTroca, "GTroca", "Troca Cheques", 5, 0);
    GTrocaPerc = new widgets::DBMoneyEdit(this);
    GTrocaPerc->bind(FDQuery, QStringLiteral("TROCA_PERC"));
    poe(GTrocaPerc, "GTrocaPerc", "% de Troca", 5, 1);
    edit(GDias, "GDias", "Dias de Troca", "TROCA_DIAS", 5, 2);
    edit(GEMailRemet, "GEMailRemet", "Nome do Remetente do E-Mail", "SERVEMAIL_NOMEREMET", 6, 0, 2);
    edit(GEMailEnder, "GEMailEnder", "Endereço do E-Mail", "SERVEMAIL_EMAIL", 6, 2, 2);
    edit(GEMailUsu, "GEMailUsu", "Usuário da conta de E-Mail", "SERVEMAIL_USERNAME", 7, 0, 2);
    edit(GEMailSenha, "GEMailSenha", "Senha do E-Mail", "SERVEMAIL_SENHA", 7, 2, 2);  // shown in clear
    edit(GEMailSMTP, "GEMailSMTP", "SMTP do Servidor de E-Mail", "SERVEMAIL_SMTP", 8, 0, 2);
    edit(GEMailPorta, "GEMailPorta", "Porta de envio de E-Mail", "SERVEMAIL_PORTA", 8, 2);
    GEMailCorpo = new widgets::DBMemo(this);
    GEMailCorpo->bind(FDQuery, QStringLiteral("EMAIL_TEXTO"));
    {
        QFont f = GEMailCorpo->font();
        f.setBold(true);
        GEMailCorpo->setFont(f);
        QPalette p = GEMailCorpo->palette();
        p.setColor(QPalette::Text, QColor(0, 0, 128));  // navy, on white whatever the style
        p.setColor(QPalette::Base, Qt::white);
        GEMailCorpo->setPalette(p);
        GEMailCorpo->setTabChangesFocus(true);
    }
    poe(GEMailCorpo, "GEMailCorpo", "Corpo do E-Mail", 9, 0, 4);
    // Row 19 is the control row of linha 9, the e-mail body, so the body is what grows with the
    // dialog.
    grade->setRowStretch(19, 1);
    for (int c = 0; c < 4; ++c) grade->setColumnStretch(c, 1);

    BSalva = widgets::botao(this, QStringLiteral("BSalva"), QStringLiteral("Grava"));
    ordem << BSalva;
    connect(BSalva, &QPushButton::clicked, this, widgets::guarded([this] { BSalvaClick(); }));

    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(grade, 1);
    coluna->addLayout(widgets::botoesADireita({BSalva}));
    // Chains each widget to the next in ordem, ending with BSalva.
    for (int i = 1; i < ordem.size(); ++i) setTabOrder(ordem[i - 1], ordem[i]);

    // Maps each field that has a check on leaving to its check; eventFilter looks up here the
    // widget that lost focus.
    saidas_ = {{GNome, &TFCadParam::GNomeExit},       {GFan, &TFCadParam::GFanExit},
               {GEnd, &TFCadParam::GEndExit},         {GBai, &TFCadParam::GBaiExit},
               {GCid, &TFCadParam::GCidExit},         {GUF, &TFCadParam::GUFExit},
               {GCEP, &TFCadParam::GCEPExit},         {GFone1, &TFCadParam::GFone1Exit},
               {GFone2, &TFCadParam::GFone2Exit},     {GCelular, &TFCadParam::GCelularExit},
               {GCPF, &TFCadParam::GCPFExit},         {GCNPJ, &TFCadParam::GCNPJExit},
               {GEMail, &TFCadParam::GEMailExit}};
    // Only these widgets are filtered, so the other fields are never checked on leaving.
    for (QObject* o : saidas_.keys()) o->installEventFilter(this);
    // Enter and the arrows move between the fields; the e-mail body keeps them for its text
    widgets::installFocusKeys(this, true);
    resize(760, 620);
}

void TFCadParam::registroPadrao(data::Dataset& ds) {
    const QString vazio = QStringLiteral("");
    // NUMERO1 = 1 is the key FormShow reads the row by.
    ds[QStringLiteral("NUMERO1")].setValue(1);
    for (const char* c : {"RAZAOSOC", "FANTASIA", "ENDERECO", "BAIRRO", "CIDADE", "CEP", "CNPJ", "INSCR_EST",
                          "PASTA_CONECTA", "SERVEMAIL_NOMEREMET", "SERVEMAIL_EMAIL", "SERVEMAIL_USERNAME",
                          "SERVEMAIL_SENHA", "SERVEMAIL_SMTP", "EMAIL_TEXTO", "FONE1", "FONE2", "CELULAR", "CPF",
                          "E_MAIL", "RODAPE_EXTR"})
        ds[QLatin1String(c)].setValue(vazio);
    ds[QStringLiteral("UF")].setValue(QStringLiteral("SP"));
    for (const char* c : {"COD_BANCO", "COD_AGENCIA", "COD_CTREDUZ", "TROCA_DIAS"}) ds[QLatin1String(c)].setValue(0);
    ds[QStringLiteral("TROCA_CHQ")].setValue(QStringLiteral("N"));
    ds[QStringLiteral("TROCA_PERC")].setValue(QVariant::fromValue(data::Money::fromCents(0)));
    ds[QStringLiteral("LANCA_CHQ_EXTRATO")].setValue(QStringLiteral("S"));
    ds[QStringLiteral("SERVEMAIL_PORTA")].setValue(587);
}

void TFCadParam::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show not sent by the window system loads the row; a window restored later
    // keeps what is being typed.
    if (shown_ || e->spontaneous()) return;
    shown_ = true;
    widgets::centraSobre(*this, parentWidget());
    widgets::guard([this] { FormShow(); });
    GNome->setFocus(Qt::OtherFocusReason);
}

void TFCadParam::FormShow() {
    data::Dataset& q = *FDQuery;
    q.setSql(QStringLiteral("SELECT * FROM Parametros Where Numero1=1"));
    q.open();
    // An empty table gets its row here, posted at once, so the edit below has a row to work on.
    if (q.isEmpty()) {
        q.append();
        registroPadrao(q);
        q.post();
    }
    // The row stays in edit while the dialog is open. The bound controls write into it, and
    // BSalvaClick and done end the edit.
    q.edit();
    // These six columns are given empty text when they are read as null.
    for (const char* c : {"FONE1", "FONE2", "CELULAR", "CPF", "E_MAIL", "RODAPE_EXTR"})
        if (q[QLatin1String(c)].isNull()) q[QLatin1String(c)].setValue(QStringLiteral(""));
}

void TFCadParam::FDQueryAfterPost(data::Dataset& ds) { ds.refresh(); }

// ---------------------------------------------------------------- leaving a field

bool TFCadParam::eventFilter(QObject* watched, QEvent* event) {
    // verificando_ is set while a check runs and while the dialog closes. This keeps the focus
    // moves caused by a check's message box, or by closing, from being checked again.
    if (event->type() == QEvent::FocusOut && !verificando_) {
        const auto it = saidas_.constFind(watched);
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        // the user moved on (keys, mouse, shortcut); not a message box or another window
        const bool saiu = r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
                          r == Qt::ShortcutFocusReason;
        // No check runs while the query is not open.
        if (it != saidas_.constEnd() && saiu && FDQuery->isActive()) {
            verificando_ = true;
            widgets::guard([&] { (this->*it.value())(); });
            verificando_ = false;
        }
    }
    // The event always goes on to the base filter, so the normal focus handling is not changed.
    return QDialog::eventFilter(watched, event);
}

QString TFCadParam::valor(widgets::DBEdit* campo, const char* coluna) {
    // flush is called first, so the field read below holds what the editor has.
    campo->flush();
    return (*FDQuery)[QLatin1String(coluna)].asString();
}

void TFCadParam::volta(QWidget* campo) {
    // after the focus change under way has ended
    QTimer::singleShot(0, campo, [campo] { campo->setFocus(Qt::OtherFocusReason); });
}

void TFCadParam::erro(QWidget* campo, const QString& texto) {
    widgets::showError(texto);
    volta(campo);
}

void TFCadParam::GNomeExit() {
    const QString nome = valor(GNome, "RAZAOSOC");
    // The name needs more than 6 characters; for example, "ABC LT" (6) is refused.
    if (nome.size() <= 6) {
        erro(GNome, s("Razão Social e ou Nome não informada !!!"));
        return;
    }
    data::Field& fantasia = (*FDQuery)[QStringLiteral("FANTASIA")];
    // An empty fantasy name is filled with the first 20 characters of the name.
    if (fantasia.asString().isEmpty()) {
        FDQuery->edit();
        fantasia.setValue(nome.left(20));
    }
}

void TFCadParam::GFanExit() {
    if (valor(GFan, "FANTASIA").size() <= 1) erro(GFan, s("Nome Fantasia ou Apelido não informado !!!"));
}

void TFCadParam::GEndExit() {
    if (valor(GEnd, "ENDERECO").size() <= 1) erro(GEnd, s("Endereço não informado !!!"));
}

void TFCadParam::GBaiExit() {
    if (valor(GBai, "BAIRRO").size() <= 1) erro(GBai, s("BAIRRO não informado !!!"));
}

void TFCadParam::GCidExit() {
    if (valor(GCid, "CIDADE").size() <= 1) erro(GCid, s("CIDADE não informada !!!"));
}

void TFCadParam::GUFExit() {
    // UF must be exactly two characters, and CEP below must be exactly eight.
    if (valor(GUF, "UF").size() != 2) erro(GUF, s("UF não informado !!!"));
}

void TFCadParam::GCEPExit() {
    if (valor(GCEP, "CEP").size() != 8) erro(GCEP, s("CEP não informado !!!"));
}

void TFCadParam::GFone1Exit() {
    // The phones need more than 8 characters, and the mobile below more than 10.
    if (valor(GFone1, "FONE1").size() <= 8) erro(GFone1, s("Fone1 não informado !!!"));
}

void TFCadParam::GFone2Exit() {
    if (valor(GFone2, "FONE2").size() <= 8) erro(GFone2, s("Fone2 não informado !!!"));
}

void TFCadParam::GCelularExit() {
    if (valor(GCelular, "CELULAR").size() <= 10) erro(GCelular, s("CELULAR não informado !!!"));
}

void TFCadParam::GCPFExit() {
    // An empty reason from motivoCPF means the CPF passes. Otherwise the reason and then a short
    // message are shown before the focus goes back; GCNPJExit works the same way.
    const QString motivo = documentos::motivoCPF(valor(GCPF, "CPF"));
    if (motivo.isEmpty()) return;
    widgets::showError(motivo, documentos::tituloDoErro());
    widgets::showMessage(s("CPF inválido!!!"));
    volta(GCPF);
}

void TFCadParam::GCNPJExit() {
    const QString motivo = documentos::motivoCNPJ(valor(GCNPJ, "CNPJ"));
    if (motivo.isEmpty()) return;
    widgets::showError(motivo, documentos::tituloDoErro());
    widgets::showMessage(s("C.N.P.J. inválido!!!"));
    volta(GCNPJ);
}

void TFCadParam::GEMailExit() {
    const QString email = valor(GEMail, "E_MAIL");
    if (email.size() <= 10 || !email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.')))
        erro(GEMail, s("E_MAIL inválido !!!"));
}

// ---------------------------------------------------------------- saving and closing

bool TFCadParam::gravaDigitado() {
    // The first editor whose flush fails stops the loop, and BSalvaClick then does nothing
    // further.
    for (widgets::DBEdit* e : findChildren<widgets::DBEdit*>())
        if (!e->flush()) return false;
    return GEMailCorpo->flush() && GTrocaPerc->flush();
}

void TFCadParam::BSalvaClick() {
    if (!gravaDigitado()) return;
    data::Dataset& q = *FDQuery;
    const auto tamanho = [&](const char* coluna) { return q[QLatin1String(coluna)].asString().size(); };
    QString falha;
    QWidget* foco = nullptr;
    // Only the first failing check is reported, and its limits are set here on their own. For
    // example, an address of 5 characters passes on leaving the field (more than 1) but is refused
    // here (more than 6).
    if (tamanho("RAZAOSOC") <= 6) falha = s("Razão Social e ou Nome não informada !!!");
    else if (tamanho("FANTASIA") <= 1) falha = s("Nome Fantasia ou Apelido não informado !!!");
    else if (tamanho("ENDERECO") <= 6) falha = s("Endereço não informado !!!");
    else if (tamanho("BAIRRO") <= 1) falha = s("Bairro não informado !!!");
    else if (tamanho("CIDADE") <= 2) falha = s("Cidade não informada !!!");
    else if (tamanho("UF") != 2) falha = s("UF não informada !!!");
    else if (q[QStringLiteral("CNPJ")].isNull()) {
        q.edit();
        q[QStringLiteral("CNPJ")].setValue(QStringLiteral(""));
        if (q[QStringLiteral("CPF")].isNull()) q[QStringLiteral("CPF")].setValue(QStringLiteral(""));
        q.post();
        falha = s("CNPJ não informado !!!");
        foco = GCPF;
    } else if (tamanho("CNPJ") == 0 && tamanho("CPF") == 0) {
        falha = s("CPF ou CNPJ não informado !!!");
        foco = GCPF;
    } else if (tamanho("E_MAIL") <= 10) falha = s("E_MAIL não informado !!!");
    else if (tamanho("CELULAR") <= 10) falha = s("CELULAR não informado !!!");
    else if (tamanho("CEP") <= 7) falha = s("CEP não informado !!!");
    if (!falha.isEmpty()) {
        widgets::showError(falha);
        if (foco) foco->setFocus(Qt::OtherFocusReason);
    }
    // stored whatever the outcome; the window stays on the row read back
    q.post();
    // Closing and reopening reads the row as the database holds it, and edit puts it back into
    // edit for further typing.
    q.close();
    q.open();
    q.edit();
    // The dialog closes only when every check passed.
    if (falha.isEmpty()) accept();
}

void TFCadParam::done(int r) {
    // the close box (and "Grava", which has stored the row) leave what was last stored
    verificando_ = true;
    // Any typing not yet stored is discarded by cancel, run inside guard.
    if (FDQuery->isEditing()) widgets::guard([this] { FDQuery->cancel(); });
    QDialog::done(r);
    verificando_ = false;
}
