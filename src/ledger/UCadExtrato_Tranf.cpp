/*
 * Shows every account of the statement window's list except the one selected there, presets the
 * side opposite to the statement's current entry, and on confirmation hands the chosen account and
 * side to the statement's movement object, which writes the transfer. FormShow runs once, on the
 * first show. GCCClick keeps codigoEscolhido in step with the chosen text. BConfTransfClick checks
 * the choice and then closes the dialog: accept after the transfer, or reject when there is no
 * current entry.
 */
#include "ledger/UCadExtrato_Tranf.h"
#include "ledger/ExtratoRegras.h"
#include "ledger/Movimentacao.h"
#include "ledger/UCadExtrato.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Converts UTF-8 literals so the accented captions and messages display correctly.
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

TFCadExtrato_Tranf::TFCadExtrato_Tranf(TFCadExtrato& extrato, QWidget* parent) : QDialog(parent), extrato_(extrato) {
    setObjectName(QStringLiteral("FCadExtrato_Tranf"));
    setWindowTitle(S("Transferência"));
    GCC = new QComboBox(this);
    GCC->setObjectName(QStringLiteral("GCC"));
    GCC->setMaxVisibleItems(40);
    GCC->setEditable(true);   // typing opens and narrows the list
    GCC->setInsertPolicy(QComboBox::NoInsert);
    GCC->setMinimumContentsLength(46);
    GDC = new QGroupBox(QStringLiteral("Tipo"), this);
    GDC->setObjectName(QStringLiteral("GDC"));
    GDCDebito = new QRadioButton(S("Débito"), GDC);
    GDCCredito = new QRadioButton(S("Crédito"), GDC);
    auto* lt = new QHBoxLayout(GDC);
    lt->addWidget(GDCDebito);
    lt->addWidget(GDCCredito);
    BConfTransf = new QPushButton(QStringLiteral("&Transfere"), this);
    BConfTransf->setObjectName(QStringLiteral("BConfTransf"));
    BConfTransf->setAutoDefault(false);
    auto* l = new QVBoxLayout(this);
    auto* rotulo = new QLabel(QStringLiteral("Transfere para a conta:"), this);
    rotulo->setBuddy(GCC);
    l->addWidget(rotulo);
    l->addWidget(GCC);
    l->addWidget(GDC);
    l->addWidget(BConfTransf, 0, Qt::AlignRight);
    widgets::installFocusKeys(this);
    connect(GCC, &QComboBox::activated, this, [this] { GCCClick(); });
    connect(BConfTransf, &QPushButton::clicked, this, widgets::guarded([this] { BConfTransfClick(); }));
}

void TFCadExtrato_Tranf::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    widgets::centraSobre(*this, parentWidget());
    widgets::guard([this] { FormShow(); });
}

void TFCadExtrato_Tranf::FormShow() {
    GCC->clear();
    const QComboBox* contas = extrato_.GCC;
    // The account selected in the statement window is left out, so it cannot be picked from the
    // list.
    for (int i = 0; i < contas->count(); ++i)
        if (i != contas->currentIndex()) GCC->addItem(contas->itemText(i));
    GCC->setCurrentIndex(GCC->count() > 0 ? 0 : -1);
    // setCurrentIndex does not emit activated, so GCCClick is called directly to keep
    // codigoEscolhido matching the preselected item.
    GCCClick();
    const data::Dataset& q = *extrato_.FDQuery;
    // The preset is the opposite side: a current entry with TIPO_DC "D" checks Crédito. A closed
    // or empty dataset counts as not a debit, so Débito is checked.
    const bool debito = q.isActive() && !q.isEmpty() && q[QStringLiteral("TIPO_DC")].asString() == QLatin1String("D");
    (debito ? GDCCredito : GDCDebito)->setChecked(true);
    BConfTransf->setEnabled(true);
}

void TFCadExtrato_Tranf::GCCClick() { codigoEscolhido = ledger::codigoDoItem(GCC->currentText()); }

void TFCadExtrato_Tranf::BConfTransfClick() {
    if (GCC->count() == 0) return;
    // findText gives -1 for text typed into the editable box that matches no item, and the click
    // is then ignored without a message.
    if (GCC->findText(GCC->currentText()) < 0) return;   // a typed text that is no account
    const int destino = ledger::codigoDoItem(GCC->currentText());
    ledger::Movimentacao& mov = *extrato_.mov;
    // The chosen code is compared with the movement's own account, so typed text naming that
    // account is refused too.
    if (destino == mov.CCC) {
        widgets::showMessage(S("Atenção: É a mesma conta..."));
        return;
    }
    const data::Dataset& q = *mov.FDQuery;
    // With no entry to mirror, the dialog closes as rejected and nothing is written.
    if (!q.isActive() || q.isEmpty()) {
        reject();
        return;
    }
    // the entry (stored, or still being typed), its mirror and both recalculations
    // (a row being typed that is incomplete: its reason is said, nothing stored)
    mov.transfere(destino, GDCDebito->isChecked() ? QStringLiteral("D") : QStringLiteral("C"));
    accept();
}
