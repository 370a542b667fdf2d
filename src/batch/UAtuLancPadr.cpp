/*
 * A dialog that posts one account's standard entries from LANC_PADRAO into EXTRATO for a chosen
 * month. On first show it lists only accounts that have standard entries. Changing the account
 * reloads FDQuery, totals it and redraws the preview, while changing the month or the weekend
 * choice only redraws the preview. Confirm rebuilds the same planned rows, asks before repeating a
 * month already found in EXTRATO, writes through batch::gravaLote and calls atualizaExtrato when
 * set. FDQuery is shared state: TemLancam reloads it, and CalcSaldo and planejados read whatever
 * it last loaded.
 */
#include "batch/UAtuLancPadr.h"
#include "platform/data/Dataset.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/widgets/DBGrid.h"
#include "platform/widgets/DBNavigator.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/Posicao.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Each dataset is read-only and owned by dono, so it is deleted with the dialog. Its SQL is set
// here but the dataset is not opened.
data::Dataset* lista(data::Connection& conexao, QObject* dono, const char* nome, const QString& sql) {
    auto* ds = new data::Dataset(&conexao, dono);
    ds->setObjectName(QLatin1String(nome));
    ds->readOnly = true;
    ds->setSql(sql);
    return ds;
}
} // namespace

TFAtuLancPadr::TFAtuLancPadr(data::Connection& conexao, QWidget* parent) : QDialog(parent), conexao_(conexao) {
    setObjectName(QStringLiteral("FAtuLancPadr"));
    setWindowTitle(QStringLiteral("Atualiza Lançamentos Padrões"));
    FDQAgencias = lista(conexao, this, "FDQAgencias", QStringLiteral("SELECT * FROM Agencias"));
    FDQTpDocum = lista(conexao, this, "FDQTpDocum", QStringLiteral("SELECT * FROM TP_DOCUM\nOrder By DESCRICAO"));
    FDQDebCred = lista(conexao, this, "FDQDebCred", QStringLiteral("SELECT * FROM Z_DEB_CRED\nOrder By DESCRICAO"));
    // FDQuery starts with no SQL, and TemLancam sets it per account. Its three lookup fields take
    // their names from the datasets FormShow opens before the first load.
    FDQuery = lista(conexao, this, "FDQuery", QString());
    FDQuery->addLookupField(QStringLiteral("Conta"), QStringLiteral("COD_CTREDUZ"), FDQAgencias,
                            QStringLiteral("COD_CTREDUZ"), QStringLiteral("NOME_BANAGE"), 36);
    FDQuery->addLookupField(QStringLiteral("TDocum"), QStringLiteral("COD_TPDOCUM"), FDQTpDocum,
                            QStringLiteral("COD_TPDOCUM"), QStringLiteral("DESCRICAO"), 15);
    FDQuery->addLookupField(QStringLiteral("DebCred"), QStringLiteral("TIPO_DC"), FDQDebCred,
                            QStringLiteral("TIPO_DC"), QStringLiteral("DESCRICAO"), 15);

    GCC = new QComboBox(this);
    GCC->setObjectName(QStringLiteral("GCC"));
    GCC->setMaxVisibleItems(40);
    GCC->setMinimumContentsLength(40);
    GDta = new widgets::DateEdit(this);
    GDta->setObjectName(QStringLiteral("GDta"));
    GDeb = new widgets::MoneyEdit(this);
    GDeb->setObjectName(QStringLiteral("GDeb"));
    GCre = new widgets::MoneyEdit(this);
    GCre->setObjectName(QStringLiteral("GCre"));
    // The two totals are display only and are filled by CalcSaldo.
    for (auto* m : {GDeb, GCre}) {
        m->setReadOnly(true);
        m->setFocusPolicy(Qt::NoFocus);
    }
    GPula = new QGroupBox(QStringLiteral("Sábados/Domingos"), this);
    GPula->setObjectName(QStringLiteral("GPula"));
    RPula = new QRadioButton(QStringLiteral("Pula"), GPula);
    RConsidera = new QRadioButton(QStringLiteral("Considera"), GPula);
    // Pula is the default, so weekend dates move to Monday unless Considera is chosen.
    RPula->setChecked(true);
    auto* lp = new QHBoxLayout(GPula);
    lp->addWidget(RPula);
    lp->addWidget(RConsidera);
    BConf = new QPushButton(QStringLiteral("&Confirme"), this);
    BConf->setObjectName(QStringLiteral("BConf"));
    BConf->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Agência/Conta"), GCC);
    form->addRow(QStringLiteral("Mês a Lançar"), GDta);
    form->addRow(QStringLiteral("Total Dédito"), GDeb);
    form->addRow(QStringLiteral("Total Crédito"), GCre);
    auto* direita = new QVBoxLayout;
    direita->addWidget(GPula);
    direita->addWidget(BConf);
    direita->addStretch(1);
    M1 = new QPlainTextEdit(this);
    M1->setObjectName(QStringLiteral("M1"));
    M1->setReadOnly(true);
    M1->setFocusPolicy(Qt::NoFocus);
    // a light background of its own, so its text is dark in every style
    M1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: #ffffe1; color: black; }"));
    M1->setFont(QFont(QStringLiteral("Monospace"), 9));
    M1->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* topo = new QHBoxLayout;
    topo->addLayout(form);
    topo->addLayout(direita);
    topo->addWidget(M1, 1);

    DBNavigator1 = new widgets::DBNavigator(this, widgets::DBNavigator::Moves | (1u << widgets::DBNavigator::Refresh));
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Conta, TDocum and DebCred in the grid are the lookup fields defined above, not table
    // columns.
    DBGrid1->setReadOnly(true);
    DBGrid1->setDataset(FDQuery, {{QStringLiteral("SEQUENCIA"), QStringLiteral("Sequ"), 4, QStringLiteral("0000"), true},
                                  {QStringLiteral("Conta"), QStringLiteral("Conta"), 22, QString(), true},
                                  {QStringLiteral("DIA"), QStringLiteral("Dia"), 3, QStringLiteral("00"), true},
                                  {QStringLiteral("TDocum"), QStringLiteral("TDocum"), 15, QString(), true},
                                  {QStringLiteral("HISTORICO"), QStringLiteral("Histórico"), 30, QString(), true},
                                  {QStringLiteral("DebCred"), QStringLiteral("DebCred"), 8, QString(), true},
                                  {QStringLiteral("VALOR"), QStringLiteral("Valor"), 12,
                                   QStringLiteral("###,###,##0.00"), true}});
    DBNavigator1->setDataset(FDQuery);

    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(topo);
    raiz->addWidget(DBNavigator1);
    raiz->addWidget(DBGrid1, 1);
    widgets::installFocusKeys(this, true);
    setTabOrder(GCC, GDta);
    setTabOrder(GDta, RPula);
    setTabOrder(RPula, BConf);

    // Each handler goes through guarded, so a query error is shown instead of passing into the
    // signal.
    connect(GCC, &QComboBox::currentIndexChanged, this, widgets::guarded([this] { GCCChange(); }));
    connect(GDta, &widgets::DateEdit::dateChanged, this, widgets::guarded([this] { Previa(); }));
    connect(RPula, &QRadioButton::toggled, this, widgets::guarded([this] { Previa(); }));
    connect(BConf, &QPushButton::clicked, this, widgets::guarded([this] { BConfClick(); }));
    resize(980, 560);
}

void TFAtuLancPadr::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // mostrado_ limits the centring and the data load to the first show, so the chosen account and
    // month survive later show events.
    if (mostrado_) return;
    mostrado_ = true;
    widgets::centraNaTela(*this);
    widgets::guard([this] { FormShow(); });
}

int TFAtuLancPadr::codigoConta() const { return batch::codigoDoItem(GCC->currentText()); }
bool TFAtuLancPadr::pula() const { return RPula->isChecked(); }

void TFAtuLancPadr::FormShow() {
    // The default month is the first day of the month after today.
    GDta->setDate(batch::primeiroDoMesSeguinte(QDate::currentDate()));
    FDQAgencias->open();
    FDQTpDocum->open();
    FDQDebCred->open();
    // A non-empty contasExtrato replaces the database list. Either way, items must start with the
    // four-digit code that codigoDoItem reads.
    const QStringList itens = contasExtrato.isEmpty() ? batch::itensContas(conexao_) : contasExtrato;
    {
        // Signals are blocked while the list fills, so GCCChange runs once at the end and not on
        // every addItem.
        QSignalBlocker b(GCC);
        GCC->clear();
        for (const QString& item : itens)
            if (TemLancam(batch::codigoDoItem(item))) GCC->addItem(item);
        GCC->setCurrentIndex(GCC->count() > 0 ? 0 : -1);
    }
    GCCChange();
}

bool TFAtuLancPadr::TemLancam(int ctreduz) {
    // Rows come ordered by DIA and SEQUENCIA, and both the preview and the batch keep that order.
    FDQuery->close();
    FDQuery->setSql(QStringLiteral(" SELECT * FROM LANC_PADRAO Where COD_CTREDUZ=:CRed Order By COD_CTREDUZ,DIA,SEQUENCIA"));
    FDQuery->setParam(QStringLiteral("CRed"), ctreduz);
    FDQuery->open();
    return !FDQuery->isEmpty();
}

void TFAtuLancPadr::GCCChange() {
    TemLancam(codigoConta());
    CalcSaldo();
    Previa();
}

void TFAtuLancPadr::CalcSaldo() {
    data::Money deb, cre;
    // Controls are disabled so the grid does not follow each move, and the scope guard re-enables
    // them even if a field read throws.
    FDQuery->disableControls();
    auto volta = qScopeGuard([this] { FDQuery->enableControls(); });
    for (FDQuery->first(); !FDQuery->eof(); FDQuery->next()) {
        const QString dc = FDQuery->field(QStringLiteral("TIPO_DC")).asString();
        const data::Money v = FDQuery->field(QStringLiteral("VALOR")).asMoney();
        // A TIPO_DC other than "D" or "C" counts in neither total.
        if (dc == QLatin1String("D")) deb += v;
        else if (dc == QLatin1String("C")) cre += v;
    }
    FDQuery->first();
    GDeb->setValue(deb);
    GCre->setValue(cre);
}

std::vector<batch::Linha> TFAtuLancPadr::planejados(QStringList* previa) const {
    std::vector<batch::Linha> r;
    const QDate mes = GDta->date();
    // The result is empty when the month is invalid or no account has been loaded.
    if (!mes.isValid() || !FDQuery->isActive()) return r;
    // Rows are read by index with valueAt, so the cursor and the grid position do not move.
    for (int row = 0; row < FDQuery->recordCount(); ++row) {
        const auto val = [&](const char* f) { return FDQuery->field(QLatin1String(f)).valueAt(row); };
        const int dia = val("DIA").toInt();
        const QDate doMes = batch::diaDoMes(mes, dia);
        // DIA 31 in June 2024 becomes 30 June, a Sunday, and with Pula it becomes 1 July.
        const QDate data = pula() ? batch::pulaFimDeSemana(doMes) : doMes;
        batch::Linha l{data, val("COD_TPDOCUM").toInt(), val("HISTORICO").toString(), val("TIPO_DC").toString(),
                       data::toMoney(val("VALOR"))};
        r.push_back(l);
        if (previa) {
            QString linha = formato::date(data) + QLatin1Char(' ') + l.historico.leftJustified(40) + QLatin1Char(' ') +
                            l.tipoDc + QStringLiteral(" R$") + formato::formatFloat(QStringLiteral("###,##0.00"), l.valor);
            // A note is added only when the day was clamped; a weekend move alone gets no note.
            if (dia != doMes.day())
                linha += QStringLiteral("  (dia %1 não existe em %2: último dia do mês)")
                             .arg(dia)
                             .arg(formato::monthName(mes.month()));
            *previa << linha;
        }
    }
    return r;
}

void TFAtuLancPadr::Previa() {
    QStringList linhas;
    // The planned rows are discarded here; only the preview text is kept.
    planejados(&linhas);
    M1->setPlainText(linhas.join(QLatin1Char('\n')));
}

bool TFAtuLancPadr::jaLancado(int ctreduz, const std::vector<batch::Linha>& linhas) const {
    if (linhas.empty()) return false;
    // how many times each (day, history, value) is to be posted, against what is there
    QHash<QString, int> precisa;
    QHash<QString, batch::Linha> exemplo;
    for (const batch::Linha& l : linhas) {
        // The key joins date, history and value. Two planned rows on one day with the same history
        // and value need a count(*) of at least 2 for that key.
        const QString k = l.data.toString(Qt::ISODate) + QLatin1Char('|') + l.historico + QLatin1Char('|') +
                          l.valor.toPlainString();
        ++precisa[k];
        exemplo.insert(k, l);
    }
    for (auto it = precisa.cbegin(); it != precisa.cend(); ++it) {
        const batch::Linha& l = exemplo.value(it.key());
        const int ha = conexao_
                           .scalar(QStringLiteral("select count(*) from EXTRATO where COD_CTREDUZ=:c and DATA=:d "
                                                  "and HISTORICO=:h and VALOR=:v"),
                                   {{QStringLiteral("c"), ctreduz},
                                    {QStringLiteral("d"), l.data},
                                    {QStringLiteral("h"), l.historico},
                                    {QStringLiteral("v"), QVariant::fromValue(l.valor)}})
                           .toInt();
        // Any key with fewer EXTRATO rows than planned means the month is not fully posted, so
        // nothing is asked. True comes only when every key is covered.
        if (ha < it.value()) return false;
    }
    return true;
}

void TFAtuLancPadr::BConfClick() {
    // The button stays disabled during the write, so a second click cannot post the batch twice.
    // The guard re-enables it on every return and on exceptions.
    BConf->setEnabled(false);
    auto reabilita = qScopeGuard([this] { BConf->setEnabled(true); });
    const int codigo = codigoConta();
    // Code 0 or below means no account is selected, and the method returns silently.
    if (codigo <= 0) return;
    const std::optional<batch::Conta> conta = batch::leConta(conexao_, codigo);
    if (!conta) return;
    const std::vector<batch::Linha> linhas = planejados();
    if (linhas.empty()) return;
    if (jaLancado(codigo, linhas) &&
        !widgets::askYesNo(QStringLiteral("Este mês já foi lançado para esta conta. Lançar novamente?"), QString(),
                           false))
        return;
    // gravaLote throws on failure, which skips the refresh and the success message; the guarded
    // slot then shows the error.
    batch::gravaLote(conexao_, *conta, linhas);
    // atualizaExtrato, when the opener sets it, lets the opener refresh after the write.
    if (atualizaExtrato) atualizaExtrato();
    widgets::showMessage(QStringLiteral("Lançamentos efetuados com Sucesso!!!"));
}
