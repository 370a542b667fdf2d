/*
 * Builds the instalment dialog and runs every check through one routine, Verifica. On the first
 * show, FormShow fills the account and document-type lists with their signals blocked, then calls
 * GCCChange and GTpChange itself to take the codes and a first history. Each later edit calls
 * Verifica again: it splits the value or the total into instalments, dates them, shows them in M1
 * and enables Confirme only when the inputs pass. BConfClick runs Verifica with writing on, which
 * hands the lines to batch::gravaLote. The flag valorDoTotal_, shared by GValEditado, BZerClick
 * and Verifica, records whether the shown instalment value was worked out from the total.
 */
#include "batch/UAtuLancParcelas.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Foco.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Returns a titled group holding two radio buttons side by side, handing them back through the
// reference parameters; the first starts checked, so Débito and Pula are the defaults.
QGroupBox* grupo(QWidget* dono, const char* nome, const QString& titulo, QRadioButton*& a, const QString& ta,
                 QRadioButton*& b, const QString& tb) {
    auto* g = new QGroupBox(titulo, dono);
    g->setObjectName(QLatin1String(nome));
    a = new QRadioButton(ta, g);
    b = new QRadioButton(tb, g);
    a->setChecked(true);
    auto* l = new QHBoxLayout(g);
    l->addWidget(a);
    l->addWidget(b);
    return g;
}
} // namespace

TFAtuLancParcelas::TFAtuLancParcelas(data::Connection& conexao, QWidget* parent)
    : QDialog(parent), conexao_(conexao) {
    setObjectName(QStringLiteral("FAtuLancParcelas"));
    setWindowTitle(QStringLiteral("Lançamento em Parcelas"));
    GCC = new QComboBox(this);
    GCC->setObjectName(QStringLiteral("GCC"));
    GCC->setMaxVisibleItems(40);
    GCC->setMinimumContentsLength(40);
    GDta = new widgets::DateEdit(this);
    GDta->setObjectName(QStringLiteral("GDta"));
    GTp = new QComboBox(this);
    GTp->setObjectName(QStringLiteral("GTp"));
    GTp->setMaxVisibleItems(30);
    GTp->setFont(QFont(QStringLiteral("Monospace")));
    GHis = new QLineEdit(this);
    GHis->setObjectName(QStringLiteral("GHis"));
    GHis->setMaxLength(40);
    GTip = grupo(this, "GTip", QStringLiteral("Tipo"), RDebito, QStringLiteral("Débito"), RCredito,
                 QStringLiteral("Crédito"));
    GPula = grupo(this, "GPula", QStringLiteral("Sábados/Domingos"), RPula, QStringLiteral("Pula"), RConsidera,
                  QStringLiteral("Considera"));
    GQtd = new QSpinBox(this);
    GQtd->setObjectName(QStringLiteral("GQtd"));
    GQtd->setRange(0, 240);
    GQtd->setValue(2);
    GVal = new widgets::MoneyEdit(this);
    GVal->setObjectName(QStringLiteral("GVal"));
    BZer = new QPushButton(QStringLiteral("&Zera"), this);
    BZer->setObjectName(QStringLiteral("BZer"));
    GTot = new widgets::MoneyEdit(this);
    GTot->setObjectName(QStringLiteral("GTot"));
    BConf = new QPushButton(QStringLiteral("&Confirme"), this);
    BConf->setObjectName(QStringLiteral("BConf"));
    BSair = new QPushButton(QStringLiteral("&Sair"), this);
    BSair->setObjectName(QStringLiteral("BSair"));
    // With auto-default off, a focused button does not become the dialog's default, so Enter in a
    // field does not press it.
    for (auto* b : {BZer, BConf, BSair}) b->setAutoDefault(false);
    // out of the typing path: Enter after the value goes on to the total, never clears it
    BZer->setFocusPolicy(Qt::NoFocus);
    BZer->setToolTip(QStringLiteral("Zera o valor da parcela e o total (Alt+Z)"));
    widgets::passEnterOn(BSair);   // Enter never closes the window with what was typed
    M1 = new QPlainTextEdit(this);
    M1->setObjectName(QStringLiteral("M1"));
    M1->setReadOnly(true);
    M1->setFocusPolicy(Qt::NoFocus);
    // a light background of its own, so its text is dark in every style
    M1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffe1; color: black; }"));
    M1->setFont(QFont(QStringLiteral("Monospace"), 9));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Agência/Conta"), GCC);
    form->addRow(QStringLiteral("Dt.1o Lançamento"), GDta);
    form->addRow(QStringLiteral("Tipo de Despesa"), GTp);
    form->addRow(QStringLiteral("Histórico"), GHis);
    form->addRow(GTip);
    form->addRow(GPula);
    form->addRow(QStringLiteral("Quant.Parcelas"), GQtd);
    auto* val = new QHBoxLayout;
    val->addWidget(GVal, 1);
    val->addWidget(BZer);
    form->addRow(QStringLiteral("Vr.da Parcela"), val);
    form->addRow(QStringLiteral("Vr.Total"), GTot);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BConf);
    botoes->addWidget(BSair);
    form->addRow(botoes);
    auto* raiz = new QHBoxLayout(this);
    raiz->addLayout(form);
    raiz->addWidget(M1, 1);
    widgets::installFocusKeys(this, true);

    // The value edit's change only clears valorDoTotal_, so a value typed by hand wins over the
    // total at the next Verifica; the other signals re-run the checks through widgets::guarded.
    connect(GCC, &QComboBox::currentIndexChanged, this, widgets::guarded([this] { GCCChange(); }));
    connect(GTp, &QComboBox::currentIndexChanged, this, widgets::guarded([this] { GTpChange(); }));
    connect(GQtd, &QSpinBox::editingFinished, this, widgets::guarded([this] { Verifica(); }));
    connect(GVal, &widgets::MoneyEdit::valueChanged, this, [this] { GValEditado(); });
    connect(GVal, &QLineEdit::editingFinished, this, widgets::guarded([this] { Verifica(); }));
    connect(GTot, &QLineEdit::editingFinished, this, widgets::guarded([this] { Verifica(); }));
    connect(GHis, &QLineEdit::textEdited, this, widgets::guarded([this] { Verifica(); }));
    connect(GDta, &widgets::DateEdit::dateChanged, this, widgets::guarded([this] { Verifica(); }));
    connect(RPula, &QRadioButton::toggled, this, widgets::guarded([this] { Verifica(); }));
    connect(RDebito, &QRadioButton::toggled, this, widgets::guarded([this] { Verifica(); }));
    connect(BZer, &QPushButton::clicked, this, widgets::guarded([this] { BZerClick(); }));
    connect(BConf, &QPushButton::clicked, this, widgets::guarded([this] { BConfClick(); }));
    connect(BSair, &QPushButton::clicked, this, &QDialog::reject);
    resize(860, 430);
}

void TFAtuLancParcelas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Centring and FormShow run only on the first show, so showing the dialog again keeps what was
    // typed.
    if (mostrado_) return;
    mostrado_ = true;
    widgets::centraSobre(*this, parentWidget());
    widgets::guard([this] { FormShow(); });
}

void TFAtuLancParcelas::FormShow() {
    BConf->setEnabled(false);
    GDta->setDate(QDate::currentDate());
    {
        // Blocking signals keeps GCCChange from firing once per added item; it is called a single
        // time, directly, after both lists are filled.
        QSignalBlocker b(GCC);
        GCC->clear();
        GCC->addItems(contasExtrato.isEmpty() ? batch::itensContas(conexao_) : contasExtrato);
        GCC->setCurrentIndex(GCC->count() > 0 ? 0 : -1);
    }
    {
        QSignalBlocker b(GTp);
        GTp->clear();
        data::Query q(conexao_, QStringLiteral(" select COD_TPDOCUM,DESCRICAO from TP_DOCUM Order by DESCRICAO"));
        for (q.open(); !q.eof(); q.next())
            GTp->addItem(q.asString(QStringLiteral("DESCRICAO")).leftJustified(17, QLatin1Char(' '), true) +
                         formato::zeros(q.asInt(QStringLiteral("COD_TPDOCUM")), 4));
        GTp->setCurrentIndex(GTp->count() > 0 ? 0 : -1);
    }
    GCCChange();
    GTpChange();
}

// CodConta follows the chosen item; BConfClick and Verifica read the account by this code again at
// writing time.
void TFAtuLancParcelas::GCCChange() { CodConta = batch::codigoDoItem(GCC->currentText()); }

void TFAtuLancParcelas::GTpChange() {
    const QString item = GTp->currentText();
    // Only the first 15 characters of the padded description become the default history, so a 16-
    // or 17-character description is cut to 15.
    CodTp = item.mid(17, 4).trimmed().toInt();
    GHis->setText(item.left(15).trimmed());
    Verifica();
}

// A value typed by hand is no longer one derived from the total.
void TFAtuLancParcelas::GValEditado() { valorDoTotal_ = false; }

void TFAtuLancParcelas::BZerClick() {
    GVal->setValue(data::Money());
    GTot->setValue(data::Money());
    valorDoTotal_ = false;
    Verifica();
}

int TFAtuLancParcelas::Verifica(bool grava) {
    M1->clear();
    BConf->setEnabled(true);
    // Each run starts from a cleared preview and a not-yet-valid state; only a full pass sets
    // valido_ back to true.
    valido_ = false;
    const int n = GQtd->value();
    // a value worked out from the total is worked out again (quantity or total changed)
    const data::Money valor = valorDoTotal_ ? data::Money() : GVal->value();
    const data::Money total = GTot->value();
    const QString historico = GHis->text().trimmed();
    std::vector<data::Money> valores;
    // The split is asked for only with a history, at least one instalment and a positive value or
    // total; otherwise valores stays empty and the checks below fail.
    if (!historico.isEmpty() && n > 0 && (valor > data::Money() || total > data::Money()))
        valores = batch::valoresParcelas(n, valor, total);
    if (valores.empty() || !GDta->date().isValid()) {
        BConf->setEnabled(false);
        // a total that cannot be divided is said where the series would be, not refused in silence
        if (!historico.isEmpty() && n > 0 && valor <= data::Money() && total > data::Money() && valores.empty())
            M1->setPlainText(QStringLiteral("O total não chega a um centavo por parcela."));
        return 0;
    }
    valido_ = true;
    // A typed value sets the total to value times quantity in cents: 150.00 for 3 instalments is
    // 15000 × 3 = 45000 cents, shown as 450.00.
    if (valor > data::Money()) {
        valorDoTotal_ = false;
        GTot->setValue(data::Money::fromCents(valor.cents() * n));
    } else {
        valorDoTotal_ = true;  // the total stays as typed; the last instalment carries the rest
        // Shows the first instalment of the split while valorDoTotal_ keeps the next run dividing
        // the total again instead of reading this value.
        GVal->setValue(valores.front());
    }
    // The loop indexes datas and valores by 0 to n-1, so both helpers are relied on to return n
    // entries; RPula chooses whether weekend days are skipped.
    const std::vector<QDate> datas = batch::datasParcelas(GDta->date(), n, RPula->isChecked());
    std::vector<batch::Linha> linhas;
    QStringList previa;
    for (int i = 0; i < n; ++i) {
        // Each line gets the history numbered 1-based as instalment i+1 of n and the side D or C
        // from the radio buttons.
        batch::Linha l{datas[size_t(i)], CodTp, batch::historicoParcela(historico, i + 1, n),
                       RDebito->isChecked() ? QStringLiteral("D") : QStringLiteral("C"), valores[size_t(i)]};
        previa << formato::date(l.data) + QLatin1Char(' ') + l.historico + QStringLiteral(" R$") +
                      formato::formatFloat(QStringLiteral("###,##0.00"), l.valor);
        linhas.push_back(l);
    }
    M1->setPlainText(previa.join(QLatin1Char('\n')));
    // A preview returns 0; with writing on, an account that cannot be read also returns 0,
    // otherwise the count gravaLote reports.
    if (!grava) return 0;
    const std::optional<batch::Conta> conta = batch::leConta(conexao_, CodConta);
    if (!conta) return 0;
    return batch::gravaLote(conexao_, *conta, linhas);
}

void TFAtuLancParcelas::BConfClick() {
    // Disabled while writing, so a second click cannot write twice; the scope guard restores it
    // from valido_ on every way out, the early return included.
    BConf->setEnabled(false);
    auto reabilita = qScopeGuard([this] { BConf->setEnabled(valido_); });
    // Nothing is written when the chosen code reads no account.
    if (!batch::leConta(conexao_, CodConta)) return;
    const int gravadas = Verifica(true);
    // The statement is refreshed and the message shown only when at least one instalment was
    // written.
    if (gravadas > 0) {
        if (atualizaExtrato) atualizaExtrato();
        widgets::showMessage(QStringLiteral("Lançamentos Efetuados com Sucesso!!!"));
    }
}
