/*
 * Imports a bank's OFX file into the ledger. abreArquivo reads the file and builds one plan per
 * account statement in it. Each plan line is to be added as a new entry, reconciled with an open
 * entry of the system, or marked as already imported. planos and temConta are parallel vectors
 * indexed by the statement's position in GExtrato and hold the system account, default document
 * type and per-line choices the operator makes. The table is rebuilt from the plan whenever the
 * statement or account changes, and every edit is written back to the plan before the balances are
 * shown again. BConfClick checks the plan with impedimento, writes it through ofx::grava, then
 * offers to post the difference for each account whose balance disagrees with the bank's.
 */
#include "ledger/UImportaOfx.h"
#include "ledger/ExtratoRegras.h"
#include "ofx/EsquemaOfx.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include "platform/widgets/Messages.h"
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both as the window title and as the caption of every message box.
const QString kTitulo = QStringLiteral("Importar Extrato (OFX)");

// Text of a reconciliation choice: the open entry's date, document number and trimmed history.
QString descreve(const ofx::Aberto& a) {
    return QStringLiteral("Conciliar com %1, doc. %2, %3").arg(formato::date(a.data)).arg(a.documento).arg(a.historico.trimmed());
}

// Identifies a bank line in the refusal messages: its date, value and text.
QString linhaDoBanco(const ofx::Transacao& t) {
    return QStringLiteral("%1 %2 %3").arg(formato::date(t.data), formato::money(data::Money::fromCents(t.centavos)), t.texto());
}

} // namespace

TFImportaOfx::TFImportaOfx(data::Connection& conexao, QWidget* parent) : QDialog(parent), conexao_(conexao) {
    setObjectName(QStringLiteral("FImportaOfx"));
    setWindowTitle(kTitulo);
    GArquivo = new QLineEdit(this);
    GArquivo->setObjectName(QStringLiteral("GArquivo"));
    GArquivo->setReadOnly(true);
    BArquivo = new QToolButton(this);
    BArquivo->setObjectName(QStringLiteral("BArquivo"));
    BArquivo->setText(QStringLiteral("..."));
    BArquivo->setToolTip(QStringLiteral("Escolher o arquivo OFX"));
    GExtrato = new QComboBox(this);
    GExtrato->setObjectName(QStringLiteral("GExtrato"));
    GCC = new QComboBox(this);
    GCC->setObjectName(QStringLiteral("GCC"));
    GCC->setMinimumContentsLength(40);
    GTipo = new QComboBox(this);
    GTipo->setObjectName(QStringLiteral("GTipo"));
    GLinhas = new QTableWidget(0, 6, this);
    GLinhas->setObjectName(QStringLiteral("GLinhas"));
    GLinhas->setHorizontalHeaderLabels({QString(), QStringLiteral("Data"), QStringLiteral("Valor"),
                                        QStringLiteral("Histórico no banco"), QStringLiteral("Destino"),
                                        QStringLiteral("Tipo do Docum.")});
    GLinhas->verticalHeader()->hide();
    GLinhas->setSelectionBehavior(QAbstractItemView::SelectRows);
    GLinhas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GLinhas->horizontalHeader()->setSectionResizeMode(ColTexto, QHeaderView::Stretch);
    GLinhas->horizontalHeader()->setSectionResizeMode(ColDestino, QHeaderView::ResizeToContents);
    LSaldoBanco = new QLabel(this);
    LSaldoBanco->setObjectName(QStringLiteral("LSaldoBanco"));
    LSaldoSistema = new QLabel(this);
    LSaldoSistema->setObjectName(QStringLiteral("LSaldoSistema"));
    BConf = new QPushButton(QStringLiteral("&Confirma"), this);
    BConf->setObjectName(QStringLiteral("BConf"));
    BConf->setAutoDefault(false);
    BSai = new QPushButton(QStringLiteral("&Fecha"), this);
    BSai->setObjectName(QStringLiteral("BSai"));
    BSai->setAutoDefault(false);

    auto* raiz = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* arq = new QHBoxLayout;
    arq->addWidget(GArquivo, 1);
    arq->addWidget(BArquivo);
    form->addRow(QStringLiteral("Arquivo OFX"), arq);
    form->addRow(QStringLiteral("Extrato do arquivo"), GExtrato);
    form->addRow(QStringLiteral("Conta no sistema"), GCC);
    form->addRow(QStringLiteral("Tipo de documento dos novos"), GTipo);
    raiz->addLayout(form);
    raiz->addWidget(GLinhas, 1);
    raiz->addWidget(LSaldoBanco);
    raiz->addWidget(LSaldoSistema);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BConf);
    botoes->addWidget(BSai);
    raiz->addLayout(botoes);

    connect(BArquivo, &QToolButton::clicked, this, widgets::guarded([this] { BArquivoClick(); }));
    connect(GExtrato, &QComboBox::activated, this, widgets::guarded([this] { GExtratoChange(); }));
    connect(GCC, &QComboBox::activated, this, widgets::guarded([this] { GCCChange(); }));
    connect(GTipo, &QComboBox::activated, this, widgets::guarded([this] { GTipoChange(); }));
    // itemChanged also fires while the table is being filled, and montando_ ignores those calls.
    // Only the checkbox column updates the marcada flag of that row of the shown statement, and
    // the balances are then shown again.
    connect(GLinhas, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (montando_ || it->column() != ColMarca || GExtrato->currentIndex() < 0) return;
        planos[size_t(GExtrato->currentIndex())].linhas[size_t(it->row())].marcada = it->checkState() == Qt::Checked;
        widgets::guard([this] { mostraSaldos(); });
    });
    connect(BConf, &QPushButton::clicked, this, widgets::guarded([this] { BConfClick(); }));
    connect(BSai, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 560);
}

void TFImportaOfx::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    widgets::centraSobre(*this, parentWidget());
    if (GTipo->count() == 0) widgets::guard([this] { FormShow(); });   // unless already prepared
}

void TFImportaOfx::FormShow() {
    tipos_.clear();
    GTipo->clear();
    // The "(nenhum)" item carries 0. A marked line to be included with type 0 is refused at
    // confirmation.
    GTipo->addItem(QStringLiteral("(nenhum)"), 0);
    data::Query q(conexao_, QStringLiteral("select COD_TPDOCUM, DESCRICAO from TP_DOCUM where COD_TPDOCUM > 0 "
                                           "Order by DESCRICAO"));
    for (q.open(); !q.eof(); q.next()) {
        const int cod = q.asInt(QStringLiteral("COD_TPDOCUM"));
        // Code and text pairs are kept so each line's type combo can be filled without querying
        // again.
        tipos_.push_back({cod, ledger::itemTipoDocumento(q.asString(QStringLiteral("DESCRICAO")), cod)});
        GTipo->addItem(tipos_.back().second, cod);
    }
    GCC->clear();
    // Item 0 is a placeholder, so index 0 means no account chosen (GCCChange relies on this). The
    // items after it come from contas.
    GCC->addItem(QStringLiteral("(escolha a conta)"));
    GCC->addItems(contas);
    BConf->setEnabled(false);
}

void TFImportaOfx::BArquivoClick() {
    const QString caminho = QFileDialog::getOpenFileName(this, kTitulo, QFileInfo(GArquivo->text()).absolutePath(),
                                                         QStringLiteral("Extratos OFX (*.ofx *.OFX);;Todos os arquivos (*)"));
    if (!caminho.isEmpty()) abreArquivo(caminho);
}

bool TFImportaOfx::abreArquivo(const QString& caminho) {
    // abreArquivo can run before the window is shown, so it fills the lists itself. showEvent then
    // finds GTipo filled and leaves them as they are.
    if (GTipo->count() == 0) FormShow();
    // Everything is cleared first, so a refused or unreadable file leaves no earlier plan behind
    // and Confirma disabled.
    planos.clear();
    temConta.clear();
    GExtrato->clear();
    GLinhas->setRowCount(0);
    LSaldoBanco->clear();
    LSaldoSistema->clear();
    BConf->setEnabled(false);
    GArquivo->setText(QDir::toNativeSeparators(caminho));
    // The database is checked before the file is read, so nothing is parsed when the import could
    // not be stored.
    if (!ofx::esquema::presente(conexao_)) {
        widgets::showWarning(QStringLiteral("Este banco de dados ainda não guarda extratos importados: peça ao "
                                            "administrador que o atualize (quelto-admin atualiza)."),
                             kTitulo);
        return false;
    }
    arquivo = ofx::le(caminho);
    if (!arquivo.completo()) {
        widgets::showWarning(arquivo.erro + QStringLiteral("\nNada foi importado."), kTitulo);
        return false;
    }
    // One plan and one flag per statement in the file, in file order, matching the items added to
    // GExtrato below.
    planos.resize(arquivo.contas.size());
    temConta.assign(arquivo.contas.size(), false);
    for (size_t i = 0; i < arquivo.contas.size(); ++i) {
        // When achaConta finds no matching system account, the plan keeps the bank's lines until
        // the operator picks one.
        planeja(i, ofx::achaConta(conexao_, arquivo.contas[i]));
        GExtrato->addItem(QStringLiteral("%1: %2 lançamento(s)")
                              .arg(arquivo.contas[i].descricao())
                              .arg(arquivo.contas[i].transacoes.size()));
    }
    GExtrato->setCurrentIndex(0);
    GExtratoChange();
    BConf->setEnabled(true);
    return true;
}

// Re-planning replaces the statement's whole plan, so per-line choices already made for it are
// lost. With an account, ofx::planeja builds the lines using the current default type.
void TFImportaOfx::planeja(size_t i, const std::optional<ofx::ContaSistema>& conta) {
    const ofx::Conta& e = arquivo.contas[i];
    temConta[i] = conta.has_value();
    if (conta) {
        planos[i] = ofx::planeja(conexao_, *conta, e, tipoDoCombo(GTipo));
        return;
    }
    ofx::Plano p;   // the lines as the bank gave them, waiting for an account
    p.saldoBanco = e.saldo;
    p.dataSaldo = e.dataSaldo;
    // Without an account every line is marked and set to be included.
    for (const ofx::Transacao& t : e.transacoes) p.linhas.push_back({t, ofx::Destino::Incluir, 0, true, 0, ofx::historico(t)});
    planos[i] = p;
}

void TFImportaOfx::GExtratoChange() {
    const int i = GExtrato->currentIndex();
    if (i < 0) return;
    int item = 0;
    // Selects the account item whose code equals the plan's ctreduz, and the last such item when
    // there are several. Without an account, or with no match, the placeholder at 0 stays.
    if (temConta[size_t(i)])
        for (int k = 1; k < GCC->count(); ++k)
            if (ledger::codigoDoItem(GCC->itemText(k)) == planos[size_t(i)].conta.ctreduz) item = k;
    GCC->setCurrentIndex(item);
    mostraLinhas();
    mostraSaldos();
}

void TFImportaOfx::GCCChange() {
    const int i = GExtrato->currentIndex();
    if (i < 0) return;
    // The placeholder, or an item whose code is 0, re-plans the statement without an account.
    const int codigo = GCC->currentIndex() > 0 ? ledger::codigoDoItem(GCC->currentText()) : 0;
    planeja(size_t(i), codigo > 0 ? ofx::leConta(conexao_, codigo) : std::nullopt);
    mostraLinhas();
    mostraSaldos();
}

// lines still on the former default type take the new one
void TFImportaOfx::GTipoChange() {
    const int novo = tipoDoCombo(GTipo);
    for (ofx::Plano& p : planos)
        for (ofx::Linha& l : p.linhas)
            if (l.destino == ofx::Destino::Incluir && (l.tpdocum <= 0 || l.tpdocum == tipoPadrao_)) l.tpdocum = novo;
    // Remembered so the next change can tell which lines were still on the default.
    tipoPadrao_ = novo;
    mostraLinhas();
}

// Returns the selected item's data, or 0 when there is no combo or no selected item.
int TFImportaOfx::tipoDoCombo(const QComboBox* c) const { return c && c->currentIndex() >= 0 ? c->currentData().toInt() : 0; }

void TFImportaOfx::mostraLinhas() {
    const int i = GExtrato->currentIndex();
    // Set for the whole rebuild so the itemChanged handler ignores the cells created here.
    montando_ = true;
    GLinhas->setRowCount(0);
    if (i < 0) {
        montando_ = false;
        return;
    }
    const ofx::Plano& p = planos[size_t(i)];
    const bool conta = temConta[size_t(i)];
    GLinhas->setRowCount(int(p.linhas.size()));
    for (int r = 0; r < int(p.linhas.size()); ++r) {
        const ofx::Linha& l = p.linhas[size_t(r)];
        const ofx::Transacao& t = l.transacao;
        const bool ja = l.destino == ofx::Destino::JaImportado;
        auto* marca = new QTableWidgetItem;
        // Already imported lines, and every line of a statement without an account, get a checkbox
        // the operator cannot change. Imported lines are always shown unchecked.
        marca->setFlags(ja || !conta ? Qt::ItemIsSelectable : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        marca->setCheckState(l.marcada && !ja ? Qt::Checked : Qt::Unchecked);
        GLinhas->setItem(r, ColMarca, marca);
        GLinhas->setItem(r, ColData, new QTableWidgetItem(formato::date(t.data)));
        auto* valor = new QTableWidgetItem(formato::money(data::Money::fromCents(t.centavos)));
        valor->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Negative amounts in red, all others in blue.
        valor->setForeground(t.centavos < 0 ? Qt::red : Qt::blue);
        GLinhas->setItem(r, ColValor, valor);
        GLinhas->setItem(r, ColTexto, new QTableWidgetItem(t.texto()));
        // These rows get text instead of combos, so linhaMudou is never connected for them.
        if (ja || !conta) {
            GLinhas->setItem(r, ColDestino, new QTableWidgetItem(ja ? QStringLiteral("Já importado") : QStringLiteral("—")));
            GLinhas->setItem(r, ColTipo, new QTableWidgetItem);
            continue;
        }
        auto* destino = new QComboBox(GLinhas);
        destino->addItem(QStringLiteral("Incluir"), 0);
        // "Incluir" carries 0 and each candidate open entry carries its sequence. linhaMudou reads
        // a value above 0 as a reconciliation.
        for (int k : ofx::candidatos(t, p.abertos)) destino->addItem(descreve(p.abertos[size_t(k)]), p.abertos[size_t(k)].sequencia);
        destino->setCurrentIndex(l.destino == ofx::Destino::Conciliar ? destino->findData(l.sequencia) : 0);
        GLinhas->setCellWidget(r, ColDestino, destino);
        auto* tipo = new QComboBox(GLinhas);
        tipo->addItem(QStringLiteral("(escolha)"), 0);
        for (const auto& [cod, texto] : tipos_) tipo->addItem(texto, cod);
        // max(0, …) falls back to "(escolha)" when the line's type is not in the list.
        tipo->setCurrentIndex(std::max(0, tipo->findData(l.tpdocum)));
        tipo->setEnabled(l.destino == ofx::Destino::Incluir);
        GLinhas->setCellWidget(r, ColTipo, tipo);
        // The row number is captured so linhaMudou can find the plan line and both of the row's
        // combos.
        connect(destino, &QComboBox::activated, this, [this, r] { widgets::guard([this, r] { linhaMudou(r); }); });
        connect(tipo, &QComboBox::activated, this, [this, r] { widgets::guard([this, r] { linhaMudou(r); }); });
    }
    GLinhas->resizeColumnToContents(ColMarca);
    GLinhas->resizeColumnToContents(ColData);
    GLinhas->resizeColumnToContents(ColValor);
    montando_ = false;
}

// the operator changed the destination or the type of a line
void TFImportaOfx::linhaMudou(int linha) {
    // Both combos are read on either change, because destination, sequence and type are rewritten
    // together.
    ofx::Linha& l = planos[size_t(GExtrato->currentIndex())].linhas[size_t(linha)];
    auto* destino = qobject_cast<QComboBox*>(GLinhas->cellWidget(linha, ColDestino));
    auto* tipo = qobject_cast<QComboBox*>(GLinhas->cellWidget(linha, ColTipo));
    if (!destino || !tipo) return;
    const int seq = destino->currentData().toInt();
    // Example: picking the open entry with sequence 42 gives Conciliar and 42. Picking Incluir
    // gives Incluir and 0.
    l.destino = seq > 0 ? ofx::Destino::Conciliar : ofx::Destino::Incluir;
    l.sequencia = seq;
    l.tpdocum = tipoDoCombo(tipo);
    // The type only matters for a new entry, so it is locked while the line reconciles.
    tipo->setEnabled(l.destino == ofx::Destino::Incluir);
    mostraSaldos();
}

void TFImportaOfx::mostraSaldos() {
    const int i = GExtrato->currentIndex();
    if (i < 0) return;
    const ofx::Plano& p = planos[size_t(i)];
    const data::Money banco = data::Money::fromCents(p.saldoBanco);
    LSaldoBanco->setText(QStringLiteral("Saldo do banco em %1: %2").arg(formato::date(p.dataSaldo), formato::money(banco)));
    if (!temConta[size_t(i)]) {
        LSaldoSistema->setText(QStringLiteral("Escolha a conta do sistema que recebe este extrato."));
        LSaldoSistema->setStyleSheet(QString());
        return;
    }
    // saldoRealApos gives the system balance at the bank's date as if this plan were written.
    // Example: bank 1.500,00 and system 1.450,00 show a difference of 50,00 in maroon. Equal
    // balances are shown in navy.
    const data::Money real = ofx::saldoRealApos(conexao_, p);
    LSaldoSistema->setText(QStringLiteral("Saldo real no sistema em %1, após a importação: %2%3")
                               .arg(formato::date(p.dataSaldo), formato::money(real),
                                    real == banco ? QString()
                                                  : QStringLiteral(" (diferença de %1)").arg(formato::money(banco - real))));
    LSaldoSistema->setStyleSheet(real == banco ? QStringLiteral("color: navy;") : QStringLiteral("color: maroon;"));
}

// why the import cannot be written as the operator left it; empty when it can
QString TFImportaOfx::impedimento() const {
    // Statements are checked in file order and the first problem found is returned, so the
    // operator fixes one at a time.
    for (size_t i = 0; i < planos.size(); ++i) {
        if (!temConta[i])
            return QStringLiteral("Escolha a conta do sistema que recebe a %1 do arquivo.").arg(arquivo.contas[i].descricao());
        // Collects the sequences of the marked lines to reconcile. A second marked line pointing
        // at the same open entry is refused.
        QSet<int> escolhidos;
        for (const ofx::Linha& l : planos[i].linhas) {
            // Unmarked lines are not written, so they are not checked either.
            if (!l.marcada) continue;
            if (l.destino == ofx::Destino::Incluir && l.tpdocum <= 0)
                return QStringLiteral("Escolha o tipo de documento do lançamento %1.").arg(linhaDoBanco(l.transacao));
            if (l.destino == ofx::Destino::Conciliar && !escolhidos.contains(l.sequencia)) escolhidos.insert(l.sequencia);
            else if (l.destino == ofx::Destino::Conciliar)
                return QStringLiteral("O mesmo lançamento do sistema foi escolhido para duas linhas do banco (%1).")
                    .arg(linhaDoBanco(l.transacao));
        }
    }
    return QString();
}

void TFImportaOfx::BConfClick() {
    if (planos.empty()) return;
    const QString falta = impedimento();
    if (!falta.isEmpty()) {
        widgets::showMessage(falta, kTitulo);
        return;
    }
    gravado = ofx::grava(conexao_, planos);   // all or nothing; a failure is shown and the window stays
    // Confirma stays disabled so the same plan cannot be written twice. aposGravar then lets the
    // owner react before the summary is shown.
    BConf->setEnabled(false);
    if (aposGravar) aposGravar();
    widgets::showMessage(gravado.texto(), kTitulo);
    // Each account's balance is read again from the database after writing. On a mismatch the
    // operator is asked, with No as the default. On Yes, and when the callback is set,
    // lancaDiferenca receives the account code and the bank's date.
    for (const ofx::Plano& p : planos) {
        const data::Money banco = data::Money::fromCents(p.saldoBanco);
        const data::Money real = ofx::saldoReal(conexao_, p.conta, p.dataSaldo);
        if (real == banco) continue;
        if (widgets::askYesNo(QStringLiteral("Conta %1: o saldo do banco em %2 é %3 e o saldo real no sistema é %4.\n"
                                             "Lança a diferença?")
                                  .arg(p.conta.nome.trimmed(), formato::date(p.dataSaldo), formato::money(banco),
                                       formato::money(real)),
                              kTitulo, false) &&
            lancaDiferenca)
            lancaDiferenca(p.conta.ctreduz, p.dataSaldo);
    }
    // Closes as accepted once every account has been compared.
    accept();
}
