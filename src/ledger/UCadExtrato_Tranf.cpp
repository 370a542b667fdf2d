#include "ledger/UCadExtrato_Tranf.h"
#include "ledger/ExtratoRegras.h"
#include "ledger/Saldos.h"
#include "ledger/UCadExtrato.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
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
    for (int i = 0; i < contas->count(); ++i)
        if (i != contas->currentIndex()) GCC->addItem(contas->itemText(i));
    GCC->setCurrentIndex(GCC->count() > 0 ? 0 : -1);
    GCCClick();
    const data::Dataset& q = *extrato_.FDQuery;
    const bool debito = q.isActive() && !q.isEmpty() && q[QStringLiteral("TIPO_DC")].asString() == QLatin1String("D");
    (debito ? GDCCredito : GDCDebito)->setChecked(true);
    BConfTransf->setEnabled(true);
}

void TFCadExtrato_Tranf::GCCClick() { codigoEscolhido = ledger::codigoDoItem(GCC->currentText()); }

void TFCadExtrato_Tranf::BConfTransfClick() {
    if (GCC->count() == 0) return;
    if (GCC->findText(GCC->currentText()) < 0) return;   // a typed text that is no account
    const int destino = ledger::codigoDoItem(GCC->currentText());
    if (destino == extrato_.CCC) {
        widgets::showMessage(S("Atenção: É a mesma conta..."));
        return;
    }
    data::Connection& c = extrato_.conexao;
    data::Query conta(c, QStringLiteral("SELECT * FROM Agencias Where COD_CTREDUZ = :CRed"));
    conta.setParam(QStringLiteral("CRed"), destino);
    conta.open();
    if (conta.eof()) return;
    const int banco = conta.asInt(QStringLiteral("COD_BANCO")), agencia = conta.asInt(QStringLiteral("COD_AGENCIA"));
    conta.close();

    data::Dataset& q = *extrato_.FDQuery;
    if (!q.isActive() || q.isEmpty() || q.state() == data::DsState::Insert) {
        reject();
        return;
    }
    data::Query origem(c, QStringLiteral("SELECT * FROM Extrato Where SEQUENCIA = :Seq"));
    origem.setParam(QStringLiteral("Seq"), q[QStringLiteral("SEQUENCIA")].asInt());
    origem.open();
    if (origem.eof()) {
        reject();
        return;
    }
    const QDate dia = origem.asDate(QStringLiteral("DATA"));
    const QVariant tipo = origem.value(QStringLiteral("COD_TPDOCUM"));
    const QVariant documento = origem.value(QStringLiteral("DOCUMENTO"));
    const QString historico = origem.asString(QStringLiteral("HISTORICO"));
    const QVariant valor = origem.value(QStringLiteral("VALOR"));
    origem.close();

    q.close();
    q.open();
    q.append();
    extrato_.protegeColunas(false);
    struct Protege {
        TFCadExtrato& e;
        ~Protege() { e.protegeColunas(true); }
    } protege{extrato_};
    q[QStringLiteral("SEQUENCIA")].setValue(0);
    q[QStringLiteral("DATA")].setValue(dia);
    q[QStringLiteral("COD_CTREDUZ")].setValue(destino);
    q[QStringLiteral("COD_BANCO")].setValue(banco);
    q[QStringLiteral("COD_AGENCIA")].setValue(agencia);
    q[QStringLiteral("COD_TPDOCUM")].setValue(tipo);
    q[QStringLiteral("IDENTIFICACAO")].setValue(0);
    q[QStringLiteral("HISTORICO")].setValue(historico);
    q[QStringLiteral("TIPO_DC")].setValue(GDCDebito->isChecked() ? QStringLiteral("D") : QStringLiteral("C"));
    q[QStringLiteral("BAIXADO")].setValue(QStringLiteral("N"));
    q[QStringLiteral("DT_BAIXA")].clear();
    q[QStringLiteral("VALOR")].setValue(valor);
    q[QStringLiteral("SALDO_PREV")].setValue(QVariant::fromValue(data::Money()));
    q[QStringLiteral("SALDO_REAL")].setValue(QVariant::fromValue(data::Money()));
    // the source's number, unless the receiving account already uses numbers that day
    const QVariant maior = c.scalar(QStringLiteral("select Max(DOCUMENTO) from Extrato Where COD_CTREDUZ = :CRed and Data = :Dta"),
                                    {{QStringLiteral("CRed"), destino}, {QStringLiteral("Dta"), dia}});
    q[QStringLiteral("DOCUMENTO")].setValue(maior.isNull() ? documento : QVariant(ledger::documentoSeguinte(maior)));
    q.post();
    if (q.isEditing()) return;   // refused by the completeness check: nothing stored
    ledger::CalculaSaldos(c, banco, agencia, dia.addDays(-1));
    accept();
}
