/*
 * Lets the user type statement entries one after another into the statement window's own dataset
 * q_, whose fields are bound to the controls, with a calendar that follows the entry date and can
 * set it. Each confirmation posts the row, keeps its date, account, bank, agency, type, history
 * and side in the static anterior, and appends a new row filled from it with an empty history; F8
 * then copies the type, history and side back and clears the value. The settlement columns BAIXADO
 * and DT_BAIXA are opened for each new row and protected again by encerra, which runs once, from
 * done or the destructor, after cancelling any row still being edited.
 */
#include "ledger/UCadExtrato_Dig.h"
#include "ledger/ExtratoRegras.h"
#include "ledger/Movimentacao.h"
#include "ledger/UCadExtrato.h"
#include "masterdata/UConsHistor.h"
#include "masterdata/UConsTipDocum.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/Contraste.h"
#include "platform/widgets/DBControls.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Foco.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

namespace {
// Turns the UTF-8 literals with accented letters into QString.
QString S(const char* s) { return QString::fromUtf8(s); }
const QString kData = QStringLiteral("DATA");
} // namespace

TFCadExtrato_Dig::TFCadExtrato_Dig(TFCadExtrato& extrato, QWidget* parent)
    : QDialog(parent), extrato_(extrato), q_(*extrato.FDQuery) {
    setObjectName(QStringLiteral("FCadExtrato_Dig"));
    setWindowTitle(S("Digitação da Movimentação Bancária"));

    FDQTipos = new data::Dataset(&extrato.conexao, this);
    FDQTipos->setSql(QStringLiteral(" select COD_TPDOCUM,DESCRICAO from TP_DOCUM Order by DESCRICAO"));
    FDQTipos->readOnly = true;
    FDQTipos->addCalculatedField(QStringLiteral("ITEM"), data::DataType::String, 21);
    // Each row of the type list gets a calculated ITEM, built from its description and code; ITEM
    // is the text the combo shows.
    FDQTipos->onCalcFields = [](data::Dataset& t) {
        t[QStringLiteral("ITEM")].setValue(
            ledger::itemTipoDocumento(t[QStringLiteral("DESCRICAO")].asString(), t[QStringLiteral("COD_TPDOCUM")].asInt()));
    };

    GAgeConta = new QLineEdit(this);
    GAgeConta->setObjectName(QStringLiteral("GAgeConta"));
    GAgeConta->setEnabled(false);
    GDoc = new widgets::DBEdit(this);
    GDoc->setObjectName(QStringLiteral("GDoc"));
    GDta = new widgets::DBDateEdit(this);
    GDta->setObjectName(QStringLiteral("GDta"));
    GTp = new widgets::DBLookupCombo(this);
    GTp->setObjectName(QStringLiteral("GTp"));
    GTp->setMaxVisibleItems(40);
    // A typewriter-style font gives every character the same width in the type list.
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    GTp->setFont(fixa);
    CTDoc = new QToolButton(this);
    CTDoc->setObjectName(QStringLiteral("CTDoc"));
    CTDoc->setText(QStringLiteral("..."));
    CTDoc->setToolTip(QStringLiteral("Consulta Tipos de Documentos (F3)"));
    CTDoc->setFocusPolicy(Qt::NoFocus);
    GHis = new widgets::DBEdit(this);
    GHis->setObjectName(QStringLiteral("GHis"));
    BHist = new QToolButton(this);
    BHist->setObjectName(QStringLiteral("BHist"));
    BHist->setText(QStringLiteral("..."));
    BHist->setToolTip(S("Consulta Históricos já Digitados (F6)"));
    BHist->setFocusPolicy(Qt::NoFocus);
    // The labels Débito and Crédito store "D" and "C" in TIPO_DC; GTipChange colours the group by
    // that value.
    GTip = new widgets::DBRadioGroup(QStringLiteral("Tipo"), {S("Débito"), S("Crédito")}, {QStringLiteral("D"), QStringLiteral("C")}, this);
    GTip->setObjectName(QStringLiteral("GTip"));
    GTip->setAutoFillBackground(true);
    GVal = new widgets::DBMoneyEdit(this);
    GVal->setObjectName(QStringLiteral("GVal"));
    Gsit = new widgets::DBRadioGroup(S("Situação"), {QStringLiteral("Em Aberto"), QStringLiteral("Baixado")},
                                     {QStringLiteral("N"), QStringLiteral("S")}, this);
    Gsit->setObjectName(QStringLiteral("Gsit"));
    LDtB = new QLabel(QStringLiteral("Data da Baixa"), this);
    LDtB->setObjectName(QStringLiteral("LDtB"));
    GDtB = new widgets::DBDateEdit(this);
    GDtB->setObjectName(QStringLiteral("GDtB"));
    BConf = new QPushButton(QStringLiteral("&Confirma"), this);
    BConf->setObjectName(QStringLiteral("BConf"));
    BCancel = new QPushButton(QStringLiteral("C&ancela"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    BHis = new QPushButton(QStringLiteral("F8-His.Ant."), this);
    BHis->setObjectName(QStringLiteral("BHis"));
    for (QPushButton* b : {BConf, BCancel, BHis}) b->setAutoDefault(false);
    widgets::passEnterOn(BHis);
    GCalendar = new QCalendarWidget(this);
    GCalendar->setObjectName(QStringLiteral("GCalendar"));
    GCalendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    GCalendar->setFirstDayOfWeek(Qt::Sunday);
    GCalendar->setGridVisible(true);

    auto* g = new QGridLayout(this);
    auto rotulo = [this](const QString& t, QWidget* buddy) {
        auto* l = new QLabel(t, this);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(rotulo(S("Agência/Conta"), GAgeConta), 0, 0);
    g->addWidget(GAgeConta, 0, 1, 1, 3);
    g->addWidget(rotulo(QStringLiteral("Documento"), GDoc), 1, 0);
    g->addWidget(GDoc, 1, 1);
    g->addWidget(rotulo(S("Data Lançamento"), GDta), 2, 0);
    g->addWidget(GDta, 2, 1);
    g->addWidget(rotulo(QStringLiteral("Tipo de Despesa"), GTp), 3, 0);
    g->addWidget(GTp, 3, 1, 1, 2);
    g->addWidget(CTDoc, 3, 3);
    g->addWidget(rotulo(S("Histórico"), GHis), 4, 0);
    g->addWidget(GHis, 4, 1, 1, 2);
    g->addWidget(BHist, 4, 3);
    g->addWidget(GTip, 5, 0, 1, 2);
    g->addWidget(rotulo(QStringLiteral("Valor"), GVal), 6, 0);
    g->addWidget(GVal, 6, 1);
    g->addWidget(Gsit, 7, 0, 1, 2);
    g->addWidget(LDtB, 8, 0);
    g->addWidget(GDtB, 8, 1);
    g->addWidget(GCalendar, 1, 4, 7, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BHis);
    botoes->addStretch();
    botoes->addWidget(BConf);
    botoes->addWidget(BCancel);
    g->addLayout(botoes, 9, 0, 1, 5);

    // room for what each control shows: nothing cut
    const QFontMetrics fm(font());
    GAgeConta->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("0000-")) + fm.horizontalAdvance(QLatin1Char('X')) * 44);
    GDta->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/00000")) + 40);
    GDtB->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00/00/00000")) + 40);
    GTp->setMinimumContentsLength(22);
    GHis->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('X')) * 36);
    GVal->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000.000.000.000,00")));

    // Tab runs through the fields in typing order, then the buttons and the calendar; GAgeConta is
    // left out because it is disabled.
    QWidget* ordem[] = {GDoc, GDta, GTp, GHis, GTip, GVal, Gsit, GDtB, BConf, BCancel, BHis, GCalendar};
    for (size_t i = 0; i + 1 < std::size(ordem); ++i) setTabOrder(ordem[i], ordem[i + 1]);
    widgets::installFocusKeys(this, true);
    // GTp's focus-out is handled in eventFilter, which fills the side from the chosen type.
    GTp->installEventFilter(this);
    BHis->installEventFilter(this);

    GDoc->bind(&q_, QStringLiteral("DOCUMENTO"));
    GDta->bind(&q_, kData);
    GTp->bind(&q_, QStringLiteral("COD_TPDOCUM"));
    GHis->bind(&q_, QStringLiteral("HISTORICO"));
    GTip->bind(&q_, QStringLiteral("TIPO_DC"));
    GVal->bind(&q_, QStringLiteral("VALOR"));
    Gsit->bind(&q_, QStringLiteral("BAIXADO"));
    GDtB->bind(&q_, QStringLiteral("DT_BAIXA"));

    // Field changes drive the screen: a new side recolours the type group, a new situation shows
    // or hides the settlement date, and a valid date moves the calendar. A null field is ignored.
    connect(&q_, &data::Dataset::fieldChanged, this, [this](data::Field* f) {
        if (!f) return;
        if (f->fieldName() == QLatin1String("TIPO_DC")) GTipChange();
        else if (f->fieldName() == QLatin1String("BAIXADO")) GsitChange();
        else if (f->fieldName() == kData && f->asDate().isValid()) GCalendar->setSelectedDate(f->asDate());
    });
    connect(GCalendar, &QCalendarWidget::clicked, this, [this](const QDate& d) { GCalendarClick(d); });
    connect(CTDoc, &QToolButton::clicked, this, widgets::guarded([this] { CTDocClick(); }));
    connect(BHist, &QToolButton::clicked, this, widgets::guarded([this] { BHistClick(); }));
    connect(BHis, &QPushButton::clicked, this, widgets::guarded([this] { BHisClick(); }));
    connect(BConf, &QPushButton::clicked, this, widgets::guarded([this] { BConfClick(); }));
    connect(BCancel, &QPushButton::clicked, this, [this] { BCancelClick(); });
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, widgets::guarded([this] { BHisClick(); }));
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(f3, &QShortcut::activated, this, widgets::guarded([this] { CTDocClick(); }));
    auto* f6 = new QShortcut(QKeySequence(Qt::Key_F6), this);
    connect(f6, &QShortcut::activated, this, widgets::guarded([this] { BHistClick(); }));
    // Paints the type group once before any row exists; while q_ is not active, it gets the debit
    // colour.
    GTipChange();
}

TFCadExtrato_Dig::~TFCadExtrato_Dig() { encerra(); }

void TFCadExtrato_Dig::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    widgets::centraSobre(*this, parentWidget());
    // If the guarded FormShow fails, reject is queued rather than called, so the dialog closes
    // only after this show event has finished.
    if (!widgets::guard([this] { FormShow(); })) QMetaObject::invokeMethod(this, "reject", Qt::QueuedConnection);
}

bool TFCadExtrato_Dig::eventFilter(QObject* o, QEvent* e) {
    // Returning the base result still lets GTp receive its own focus-out.
    if (o == GTp && e->type() == QEvent::FocusOut) widgets::guard([this] { GTpExit(); });
    return QDialog::eventFilter(o, e);
}

void TFCadExtrato_Dig::FormShow() {
    GAgeConta->setText(extrato_.GCC->currentText());
    // Closed and reopened so the type list is read afresh before it feeds GTp.
    FDQTipos->close();
    FDQTipos->open();
    GTp->setList(FDQTipos, QStringLiteral("COD_TPDOCUM"), QStringLiteral("ITEM"));
    // Novo appends the first row; if that row already has a valid date, the calendar is moved to
    // it.
    Novo();
    if (q_[kData].asDate().isValid()) GCalendar->setSelectedDate(q_[kData].asDate());
    GDta->lineEdit()->setFocus();
}

void TFCadExtrato_Dig::Novo() {
    q_.append();
    // Only the two settlement columns are opened, because the user sets the situation and
    // settlement date here; encerra protects them again.
    extrato_.mov->protegeColunas(false, {QStringLiteral("BAIXADO"), QStringLiteral("DT_BAIXA")});
    q_[QStringLiteral("BAIXADO")].setValue(QStringLiteral("N"));
    q_[QStringLiteral("DT_BAIXA")].clear();
    // Called directly so the settlement label and date match the new open row.
    GsitChange();
}

void TFCadExtrato_Dig::GTpExit() {
    // Nothing is looked up unless a row is being edited, so leaving the combo while browsing
    // changes no side.
    if (!q_.isEditing()) return;
    const QVariant lado = extrato_.conexao.scalar(QStringLiteral("select TIPO_DC from TP_DOCUM where COD_TPDOCUM = :Cod"),
                                                  {{QStringLiteral("Cod"), q_[QStringLiteral("COD_TPDOCUM")].asInt()}});
    // A type with no TIPO_DC, or a code that is not found, leaves the side as it was.
    if (!lado.isNull()) q_[QStringLiteral("TIPO_DC")].setValue(lado.toString());
}

void TFCadExtrato_Dig::GTipChange() {
    const bool credito = q_.isActive() && q_[QStringLiteral("TIPO_DC")].asString() == QLatin1String("C");
    // Credit is blue and debit red; any value other than "C", empty included, counts as debit.
    const QColor fundo = credito ? QColor(0, 0, 255) : QColor(255, 0, 0);
    widgets::pintaFundo(*GTip, fundo, widgets::textoSobre(fundo));
}

void TFCadExtrato_Dig::GsitChange() {
    if (!q_.isEditing()) return;
    // Any value other than "N" counts as settled, empty included.
    const bool baixado = q_[QStringLiteral("BAIXADO")].asString() != QLatin1String("N");
    LDtB->setVisible(baixado);
    GDtB->setVisible(baixado);
    // Settling a row that has no settlement date fills in today's date; a date already there is
    // kept.
    if (baixado && q_[QStringLiteral("DT_BAIXA")].isNull()) q_[QStringLiteral("DT_BAIXA")].setValue(QDate::currentDate());
}

void TFCadExtrato_Dig::GCalendarClick(const QDate& dia) {
    // The row is switched to editing before the date is written; a failure goes to widgets::guard
    // instead of out of the signal.
    widgets::guard([&] {
        q_.edit();
        q_[kData].setValue(dia);
    });
}

void TFCadExtrato_Dig::CTDocClick() {
    std::optional<int> escolhido;
    {
        TFConsTipDocum consulta(extrato_.conexao, this);
        widgets::showModal(consulta);
        escolhido = consulta.codigoEscolhido();
    }
    // Closing the query without a choice changes nothing.
    if (!escolhido) return;
    q_.edit();
    q_[QStringLiteral("COD_TPDOCUM")].setValue(*escolhido);
    GTp->setFocus();
}

void TFCadExtrato_Dig::BHistClick() {
    std::optional<QString> escolhido;
    {
        TFConsHistor consulta(extrato_.conexao, this);
        widgets::showModal(consulta);
        escolhido = consulta.historicoEscolhido();
    }
    if (!escolhido) return;
    q_.edit();
    q_[QStringLiteral("HISTORICO")].setValue(*escolhido);
    GTp->setFocus();   // back to the type: Enter then goes through the history chosen
}

void TFCadExtrato_Dig::BHisClick() {
    // Does nothing when extrato_.mov->CHis is "*" or no row is being edited. With no confirmed
    // entry yet, only the value is cleared.
    if (extrato_.mov->CHis == QLatin1String("*") || !q_.isEditing()) return;
    if (anterior.tem) {
        q_[QStringLiteral("COD_TPDOCUM")].setValue(anterior.tpdocum);
        q_[QStringLiteral("HISTORICO")].setValue(anterior.historico);
        q_[QStringLiteral("TIPO_DC")].setValue(anterior.tipoDc);
    }
    // The value always restarts at zero and receives the focus.
    q_[QStringLiteral("VALOR")].setValue(QVariant::fromValue(data::Money()));
    GVal->setFocus();
}

void TFCadExtrato_Dig::BConfClick() {
    if (!q_.isActive()) return;
    Anterior a;
    // The values to carry over are read before post, while the row still holds them; a negative
    // recNo() leaves a.tem false, so nothing is kept.
    if (q_.recNo() >= 0) {
        a.tem = true;
        a.data = q_[kData].asDate();
        a.ctreduz = q_[QStringLiteral("COD_CTREDUZ")].asInt();
        a.banco = q_[QStringLiteral("COD_BANCO")].asInt();
        a.agencia = q_[QStringLiteral("COD_AGENCIA")].asInt();
        a.tpdocum = q_[QStringLiteral("COD_TPDOCUM")].asInt();
        a.historico = q_[QStringLiteral("HISTORICO")].asString();
        a.tipoDc = q_[QStringLiteral("TIPO_DC")].asString();
    }
    q_.post();
    if (q_.isEditing()) return;  // refused by the completeness check: the row stays
    // anterior is replaced only after a post that left editing, so a refused row never becomes the
    // model for the next one.
    if (a.tem) anterior = a;
    Novo();
    if (anterior.tem) {
        q_[kData].setValue(anterior.data);
        q_[QStringLiteral("COD_CTREDUZ")].setValue(anterior.ctreduz);
        q_[QStringLiteral("COD_BANCO")].setValue(anterior.banco);
        q_[QStringLiteral("COD_AGENCIA")].setValue(anterior.agencia);
        q_[QStringLiteral("COD_TPDOCUM")].setValue(anterior.tpdocum);
        // History starts empty on each new row; F8 brings back the previous one.
        q_[QStringLiteral("HISTORICO")].setValue(QString());
        q_[QStringLiteral("TIPO_DC")].setValue(anterior.tipoDc);
    }
    GDta->lineEdit()->setFocus();
}

void TFCadExtrato_Dig::BCancelClick() { reject(); }

// the row not confirmed goes away; the two settlement columns are protected again
void TFCadExtrato_Dig::encerra() {
    // encerrado_ makes the second call, from the destructor after done, do nothing.
    if (encerrado_) return;
    encerrado_ = true;
    widgets::guard([this] {
        // Guarded so that a failing cancel still lets the columns be protected again.
        if (q_.isActive() && q_.isEditing()) q_.cancel();
    });
    extrato_.mov->protegeColunas(true, {QStringLiteral("BAIXADO"), QStringLiteral("DT_BAIXA")});
}

void TFCadExtrato_Dig::done(int r) {
    // accept and reject both end in done, so the unconfirmed row is cancelled before the dialog
    // closes.
    encerra();
    QDialog::done(r);
}
