/*
 * Provides the account and document-type combo boxes and the base report dialog that subclasses
 * fill with selection lines. The dialog makes its output buttons in the constructor; subclasses
 * then add selectors, date fields and default periods. On first show, the frame sets the tab order
 * and the dates and fills the selectors from the database. A click disables its button, builds the
 * report through PreparaImpressao under a wait cursor, and sends it to the preview or an
 * interactive export. The reading helpers show a message and throw data::Abort on bad input.
 */
#include "reports/FrameRelatorio.h"
#include "platform/data/Error.h"
#include "platform/data/Query.h"
#include "platform/report/Preview.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace reports {

// ---- selectors

SeletorConta::SeletorConta(FormatoConta formato, Ponta ponta, QWidget* parent)
    : QComboBox(parent), formato_(formato), ponta_(ponta) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(30);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Every text change, typed or chosen, makes leCodigo read the code again.
    connect(this, &QComboBox::currentTextChanged, this, &SeletorConta::leCodigo);
}

bool SeletorConta::preenche(data::Connection& c) {
    clear();
    data::Query q(c, QStringLiteral("SELECT * FROM Agencias Where CC_Ativa='S' Order By COD_BANCO,Nome_BanAge"));
    QStringList textos;
    for (q.open(); !q.eof(); q.next())
        textos << textoConta(formato_, q.asInt(QStringLiteral("COD_CTREDUZ")), q.asString(QStringLiteral("NOME_BANAGE")),
                             q.asInt(QStringLiteral("COD_BANCO")), q.asInt(QStringLiteral("COD_AGENCIA")));
    q.close();
    addItems(textos);
    // Primeira selects index 0; any other ponta selects the last entry, e.g. index 29 of 30.
    if (!textos.isEmpty()) setCurrentIndex(ponta_ == Ponta::Primeira ? 0 : count() - 1);
    // Called directly as well, so the code is read even when filling raised no text change, as
    // with an empty list.
    leCodigo();
    // false tells FormShow there is no active account.
    return !textos.isEmpty();
}

SeletorTipoDocumento::SeletorTipoDocumento(Ponta ponta, QWidget* parent) : QComboBox(parent), ponta_(ponta) {
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

bool SeletorTipoDocumento::preenche(data::Connection& c) {
    clear();
    data::Query q(c, QStringLiteral(" select COD_TPDOCUM,DESCRICAO from TP_DOCUM Order by COD_TPDOCUM"));
    QStringList textos;
    for (q.open(); !q.eof(); q.next())
        textos << textoTipoDocumento(q.asInt(QStringLiteral("COD_TPDOCUM")), q.asString(QStringLiteral("DESCRICAO")));
    q.close();
    addItems(textos);
    if (!textos.isEmpty()) setCurrentIndex(ponta_ == Ponta::Primeira ? 0 : count() - 1);
    // Unlike the account selector, this one is not editable and has no leCodigo step.
    return !textos.isEmpty();
}

// ---- the frame

namespace {

// Keeps a button disabled while the action it started runs, whatever way it ends.
class Desligado {
public:
    explicit Desligado(QPushButton* b) : b_(b) {
        if (b_) b_->setEnabled(false);
    }
    ~Desligado() {
        if (b_) b_->setEnabled(true);
    }
    Desligado(const Desligado&) = delete;
    Desligado& operator=(const Desligado&) = delete;

private:
    // A QPointer becomes null if the button is deleted while the action runs, so the destructor
    // then touches nothing.
    QPointer<QPushButton> b_;
};

// The wait cursor while the report is laid out.
class Ampulheta {
public:
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // Restored in the destructor, so the cursor comes back even when preparing throws.
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
};

// Drops mnemonic markers, so "&PDF" becomes "PDF" for use in messages.
QString semAtalho(QString rotulo) { return rotulo.remove(QLatin1Char('&')); }

} // namespace

FrameRelatorio::FrameRelatorio(data::Connection& c, const QString& dirAplic, QWidget* parent, const Configuracao& cfg)
    : QDialog(parent), FDConnection(c), cfg_(cfg), dirAplic_(dirAplic) {
    setWindowTitle(cfg.caption);
    auto* v = new QVBoxLayout(this);
    corpo_ = new QVBoxLayout;
    corpo_->setSpacing(6);
    v->addLayout(corpo_);
    v->addStretch();
    auto* botoes = new QHBoxLayout;
    const auto poe = [&](int saida, const char* nome, const QString& texto, void (FrameRelatorio::*handler)()) {
        // A destination not set in cfg.saidas gets no button; its member stays null, and the later
        // code checks for that.
        if (!(cfg.saidas & saida)) return static_cast<QPushButton*>(nullptr);
        QPushButton* b = widgets::botao(this, QString::fromLatin1(nome), texto);
        // The handler is called through a member pointer, so one lambda serves all four buttons.
        connect(b, &QPushButton::clicked, this, widgets::guarded([this, handler] { (this->*handler)(); }));
        botoes->addWidget(b);
        return b;
    };
    BImpr = poe(Impressora, "BImpr", cfg.botaoImpressora, &FrameRelatorio::BImprClick);
    BPDF = poe(Pdf, "BPDF", QStringLiteral("&PDF"), &FrameRelatorio::BPDFClick);
    BExcel = poe(Excel, "BExcel", QStringLiteral("&EXCEL"), &FrameRelatorio::BExcelClick);
    BJPG = poe(Jpg, "BJPG", QStringLiteral("&JPG"), &FrameRelatorio::BJPGClick);
    botoes->addStretch();
    v->addLayout(botoes);
    widgets::installFocusKeys(this);
}

SeletorConta* FrameRelatorio::seletorConta(const QString& nome, FormatoConta formato, Ponta ponta) {
    auto* s = new SeletorConta(formato, ponta, this);
    s->setObjectName(nome);
    contas_ << s;
    return s;
}

SeletorTipoDocumento* FrameRelatorio::seletorTipoDocumento(const QString& nome, Ponta ponta) {
    auto* s = new SeletorTipoDocumento(ponta, this);
    s->setObjectName(nome);
    tipos_ << s;
    return s;
}

widgets::DateEdit* FrameRelatorio::campoData(const QString& nome) {
    auto* d = new widgets::DateEdit(this);
    d->setObjectName(nome);
    return d;
}

void FrameRelatorio::periodo(Periodo p, widgets::DateEdit* inicial, widgets::DateEdit* fim) {
    periodos_.append({p, inicial, fim});
}

void FrameRelatorio::linha(std::initializer_list<std::pair<QString, QWidget*>> campos) {
    auto* h = new QHBoxLayout;
    for (const auto& [rotulo, w] : campos) {
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        auto* l = new QLabel(rotulo, this);
        l->setBuddy(w);
        col->addWidget(l);
        col->addWidget(w);
        h->addLayout(col);
        // Labels are kept per widget without '&', so data() can name the field in its message.
        rotulos_.insert(w, semAtalho(rotulo));
        campos_ << w;
    }
    h->addStretch();
    corpo_->addLayout(h);
}

void FrameRelatorio::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show the program itself causes does the set-up; shows from the window system
    // and later shows are skipped.
    if (mostrada_ || e->spontaneous()) return;
    mostrada_ = true;
    widgets::centraSobre(*this, parentWidget());
    // the selections line by line, then the buttons (made first, by the frame)
    QList<QWidget*> ordem = campos_;
    for (QPushButton* b : {BImpr, BPDF, BExcel, BJPG})
        if (b) ordem << b;
    // Chains focus in pairs: the fields in the order linha added them, then whichever buttons
    // exist.
    for (qsizetype i = 1; i < ordem.size(); ++i) setTabOrder(ordem[i - 1], ordem[i]);
    if (!campos_.isEmpty()) campos_.first()->setFocus(Qt::OtherFocusReason);
    // a window whose selectors could not be filled has nothing to offer
    if (!widgets::guard([this] { FormShow(); })) fecha_ = true;
    // closing from inside the show would leave the modal loop waiting for a window
    // already gone: close once the loop runs
    if (fecha_) QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

void FrameRelatorio::FormShow() {
    const QDate hoje = QDate::currentDate();
    // Each registered period sets its dates from today; a null field is skipped, so a period may
    // fill only one of its dates.
    for (const DatasPadrao& p : periodos_) {
        const Datas d = periodoPadrao(p.periodo, hoje);
        if (p.inicial) p.inicial->setDate(d.inicial);
        if (p.fim) p.fim->setDate(d.fim);
    }
    // Type selectors are filled before account selectors; an empty type list does not close the
    // window, only an empty account list does.
    for (SeletorTipoDocumento* s : tipos_) s->preenche(FDConnection);
    bool semConta = false;
    // preenche sits on the left of ||, so every selector is still filled after one comes back
    // empty.
    for (SeletorConta* s : contas_) semConta = !s->preenche(FDConnection) || semConta;
    if (semConta) {
        fecha_ = true;
        widgets::showError(QStringLiteral("Nenhuma conta ativa cadastrada."));
    }
}

void FrameRelatorio::recusa(const QString& texto) {
    widgets::showError(texto);
    // Throwing stops the caller's report at the first bad value, after the message has been shown.
    throw data::Abort();
}

int FrameRelatorio::conta(const SeletorConta* s) {
    // Refused only when the list is empty and nothing was typed; a typed code with an empty list
    // goes on to conversion.
    if (s->count() == 0 && s->currentText().trimmed().isEmpty()) recusa(QStringLiteral("Nenhuma conta ativa cadastrada."));
    const auto cod = s->codigo();
    if (!cod) recusa(erroConversao(s->currentText()));
    return *cod;
}

BancoAgencia FrameRelatorio::bancoAgencia(const SeletorConta* s) {
    const auto ba = resolveConta(FDConnection, conta(s));
    // A code that converts but matches no AGENCIAS row is refused here.
    if (!ba) recusa(QStringLiteral("Conta não encontrada."));
    return *ba;
}

int FrameRelatorio::tipoDocumento(const SeletorTipoDocumento* s) {
    if (s->count() == 0) recusa(QStringLiteral("Nenhum tipo de documento cadastrado."));
    const auto cod = s->codigo();
    if (!cod) recusa(erroConversao(s->currentText()));
    return *cod;
}

QDate FrameRelatorio::data(const widgets::DateEdit* d) {
    // With the label "Data Final" the message reads "Informe a Data Final."; a field not added
    // through linha falls back to "data".
    if (d->date().isNull()) recusa(QStringLiteral("Informe a %1.").arg(rotulos_.value(d, QStringLiteral("data"))));
    return d->date();
}

report::PrepareOptions FrameRelatorio::opcoes() const {
    report::PrepareOptions o;
    o.printDate = QDate::currentDate();
    // variaveis is copied as it stands at the moment of the click.
    o.variables = variaveis;
    return o;
}

void FrameRelatorio::emExecucao(QPushButton* botao, const std::function<void()>& trabalho) {
    const Desligado desligado(botao);
    trabalho();
}

void FrameRelatorio::executa(QPushButton* botao, Destino destino) {
    emExecucao(botao, [this, destino] { saida(destino); });
}

void FrameRelatorio::saida(Destino destino) {
    // The optional lets the report be built inside the cursor's scope and used after it.
    std::optional<report::Prepared> p;
    {
        const Ampulheta ampulheta;
        // The block ends before the preview or export opens, so the wait cursor is gone while the
        // user works in those dialogs.
        p.emplace(PreparaImpressao());
    }
    switch (destino) {
    case Destino::Preview:
        report::showPreview(*p, this, dirAplic_, cfg_.arquivo);
        break;
    case Destino::Pdf:
        report::exportInteractive(this, report::ExportKind::Pdf, *p, dirAplic_, cfg_.arquivo, cfg_.tituloPdf);
        break;
    case Destino::Csv:
        report::exportInteractive(this, report::ExportKind::Csv, *p, dirAplic_, cfg_.arquivo);
        break;
    case Destino::Jpeg:
        report::exportInteractive(this, report::ExportKind::Jpeg, *p, dirAplic_, cfg_.arquivo);
        break;
    }
}

// The printer button opens the preview, not the printer directly.
void FrameRelatorio::BImprClick() { executa(BImpr, Destino::Preview); }
void FrameRelatorio::BPDFClick() { executa(BPDF, Destino::Pdf); }
void FrameRelatorio::BExcelClick() { executa(BExcel, Destino::Csv); }
void FrameRelatorio::BJPGClick() { executa(BJPG, Destino::Jpeg); }

} // namespace reports
