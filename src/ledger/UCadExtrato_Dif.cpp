/*
 * Shows the forecast balance of the statement's current row beside a bank balance the user types,
 * keeps their difference and the record button in step with each edit, and on recording appends
 * one entry for the absolute difference to the statement dataset. contas, CCC and CDta are read by
 * FormShow on the first show; CTDc and protegeColunas are read when recording. BTransfClick picks
 * a document type, checks the entry with ledger::faltas, looks up the account's bank and agency,
 * numbers the document after that day's highest, and posts. The dialog accepts only when the post
 * leaves the dataset out of editing.
 */
#include "ledger/UCadExtrato_Dif.h"
#include "ledger/ExtratoRegras.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TFCadExtrato_Dif::TFCadExtrato_Dif(data::Connection& conexao, data::Dataset& extrato, QWidget* parent)
    : QDialog(parent), conexao_(conexao), extrato_(extrato) {
    setObjectName(QStringLiteral("FCadExtrato_Dif"));
    setWindowTitle(QStringLiteral("Lança a Diferença de Saldo"));
    GCC = new QComboBox(this);
    GCC->setObjectName(QStringLiteral("GCC"));
    // The account is shown, not chosen: FormShow selects it from CCC.
    GCC->setEnabled(false);
    GCC->setMinimumContentsLength(36);
    GDta = new widgets::DateEdit(this);
    GDta->setObjectName(QStringLiteral("GDta"));
    GVrExt = new widgets::MoneyEdit(this);
    GVrExt->setObjectName(QStringLiteral("GVrExt"));
    GVrSis = new widgets::MoneyEdit(this);
    GVrSis->setObjectName(QStringLiteral("GVrSis"));
    GVrDif = new widgets::MoneyEdit(this);
    GVrDif->setObjectName(QStringLiteral("GVrDif"));
    // The system balance and the difference are computed values, so they take no typing and no
    // focus.
    for (auto* m : {GVrSis, GVrDif}) {
        m->setReadOnly(true);
        m->setFocusPolicy(Qt::NoFocus);
    }
    BTransf = new QPushButton(QStringLiteral("&Grava Registro"), this);
    BTransf->setObjectName(QStringLiteral("BTransf"));
    BTransf->setAutoDefault(false);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Agência e Conta no Sistema"), GCC);
    form->addRow(QStringLiteral("Data"), GDta);
    form->addRow(QStringLiteral("Saldo do Banco (Real)"), GVrExt);
    form->addRow(QStringLiteral("Saldo do Banco no Sistema"), GVrSis);
    form->addRow(QStringLiteral("Diferença"), GVrDif);
    form->addRow(BTransf);
    widgets::installFocusKeys(this);
    // the difference follows every key typed, so the button is right before leaving the field
    connect(GVrExt, &QLineEdit::textEdited, this, [this] { GVrExtChange(); });
    // valueChanged covers value changes that do not come from typing, so the difference follows
    // those too.
    connect(GVrExt, &widgets::MoneyEdit::valueChanged, this, [this] { GVrExtChange(); });
    connect(BTransf, &QPushButton::clicked, this, widgets::guarded([this] { BTransfClick(); }));
}

void TFCadExtrato_Dif::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event each time the dialog is shown again; mostrado_ limits the centring and
    // the filling of the fields to the first one.
    if (mostrado_) return;
    mostrado_ = true;
    widgets::centraSobre(*this, parentWidget());
    widgets::guard([this] { FormShow(); });
}

void TFCadExtrato_Dif::FormShow() {
    // Starts off; only GVrExtChange turns it on, and only for a non-zero difference.
    BTransf->setEnabled(false);
    const QDate hoje = QDate::currentDate();
    // A working date that is invalid or in the future falls back to today: with CDta a week ahead,
    // the field shows today's date.
    GDta->setDate(CDta.isValid() && CDta <= hoje ? CDta : hoje);
    GCC->clear();
    GCC->addItems(contas);
    for (int i = 0; i < GCC->count(); ++i)
        if (GCC->itemText(i).left(4).trimmed().toInt() == CCC) GCC->setCurrentIndex(i);
    const bool temLinha = extrato_.isActive() && !extrato_.isEmpty();
    // With no open statement, or an empty one, the forecast is a zero Money.
    GVrSis->setValue(temLinha ? extrato_.field(QStringLiteral("SALDO_PREV")).asMoney() : data::Money());
    GVrDif->setValue(saldoBanco() - GVrSis->value());  // the button waits for a balance typed
}

// the bank's balance as typed so far (the field writes its value only on leaving)
data::Money TFCadExtrato_Dif::saldoBanco() const {
    // Text that does not parse, such as an empty field, falls back to the field's last committed
    // value.
    return data::Money::parse(GVrExt->text()).value_or(GVrExt->value());
}

void TFCadExtrato_Dif::GVrExtChange() {
    const data::Money dif = saldoBanco() - GVrSis->value();
    GVrDif->setValue(dif);
    // A zero difference leaves nothing to book, so the button stays off.
    BTransf->setEnabled(!dif.isZero());
}

void TFCadExtrato_Dif::BTransfClick() {
    // The typed text is committed first so that value() holds it; a commit that fails ends the
    // click without recording.
    if (!GVrExt->commit()) return;
    // Recomputed from the committed value rather than read from GVrDif; a zero result returns
    // silently.
    const data::Money dif = GVrExt->value() - GVrSis->value();
    if (dif.isZero()) return;
    // document type and history: an interest type when there is one
    int tipo = CTDc;
    QString historico = QStringLiteral("Aplicação");
    {
        data::Query q(conexao_, QStringLiteral("SELECT * FROM TP_DOCUM Where (upper(Descricao) like '%JUR%')"));
        q.open();
        // Only the first row returned is used; with none, the type stays CTDc and the history
        // stays "Aplicação".
        if (!q.eof()) {
            tipo = q.asInt(QStringLiteral("COD_TPDOCUM"));
            historico = q.asString(QStringLiteral("DESCRICAO"));
        }
    }
    // The account code again comes from the first four characters of the combo text, as in
    // FormShow.
    const int codigo = GCC->currentText().left(4).trimmed().toInt();
    // A bank balance above the system's is a credit: bank 1,500.00 against system 1,200.00 gives
    // +300.00, "C"; the reverse gives -300.00, "D". VALOR stores 300.00 either way.
    const QString lado = dif > data::Money() ? QStringLiteral("C") : QStringLiteral("D");
    // an entry the statement's rules would refuse is not attempted: the reason is said
    if (const QStringList falta = ledger::faltas({codigo, tipo, true, historico, lado}); !falta.isEmpty()) {
        widgets::showMessage(QStringLiteral("A diferença não foi lançada: falta %1.").arg(falta.join(QStringLiteral(", "))),
                             QStringLiteral("ATENÇÃO:"));
        return;
    }
    data::Query conta(conexao_, QStringLiteral("SELECT * FROM Agencias Where COD_CTREDUZ=:CRed"));
    conta.setParam(QStringLiteral("CRed"), codigo);
    conta.open();
    // An account code not found in Agencias ends the click with no message.
    if (conta.eof()) return;
    const int banco = conta.asInt(QStringLiteral("COD_BANCO")), agencia = conta.asInt(QStringLiteral("COD_AGENCIA"));
    const QDate dia = GDta->date();
    // Documents are numbered per account and day: if the highest for that account and date is 3,
    // the new entry gets 4; with none yet, it gets 1.
    const QVariant maior = conexao_.scalar(
        QStringLiteral(" select Max(DOCUMENTO) from Extrato Where COD_CTREDUZ=:CRed   and Data=:Dta"),
        {{QStringLiteral("CRed"), codigo}, {QStringLiteral("Dta"), dia}});

    // Closing and reopening rereads the statement before the new row is appended.
    extrato_.close();
    extrato_.open();
    extrato_.append();
    // whatever happens from here, the statement is not left holding a half-made row
    // or open columns
    auto arruma = qScopeGuard([this] {
        if (protegeColunas) protegeColunas(true);
        if (extrato_.isEditing()) extrato_.cancel();
    });
    // The protected columns are writable only while the fields below are set.
    if (protegeColunas) protegeColunas(false);
    auto f = [this](const char* nome) -> data::Field& { return extrato_.field(QLatin1String(nome)); };
    f("SEQUENCIA").setValue(0);
    f("DATA").setValue(dia);
    f("COD_CTREDUZ").setValue(codigo);
    f("COD_BANCO").setValue(banco);
    f("COD_AGENCIA").setValue(agencia);
    f("COD_TPDOCUM").setValue(tipo);
    f("HISTORICO").setValue(historico);
    f("IDENTIFICACAO").setValue(0);
    f("TIPO_DC").setValue(lado);
    f("VALOR").setValue(QVariant::fromValue(dif.abs()));
    f("BAIXADO").setValue(QStringLiteral("N"));
    f("SALDO_PREV").setValue(QVariant::fromValue(data::Money()));
    f("SALDO_REAL").setValue(QVariant::fromValue(data::Money()));
    f("DOCUMENTO").setValue(maior.isNull() ? 1 : maior.toInt() + 1);
    // Protected again before post, so the post runs with the switches set; the scope guard does
    // the same if anything throws before this point.
    if (protegeColunas) protegeColunas(true);
    extrato_.post();
    if (extrato_.isEditing()) return;  // refused by the statement's rules: nothing stored, the dialog stays
    accept();
}
