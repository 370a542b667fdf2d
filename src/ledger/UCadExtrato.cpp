/*
 * Builds the bank statement maintenance window: a grid over Movimentacao's query, an account combo
 * with previous and next buttons, search fields, and twelve command buttons with F-key shortcuts.
 * Opening reads the parameters, the lookups and the account list. MudaCC then stores any pending
 * row, switches the working account, runs the search and positions the grid on the working date.
 * Writes go through Movimentacao, which calls back releDesde and Pesquisa here to refresh the grid
 * afterwards. Closing stores the pending row and saves the working account into PARAMETROS. The
 * window closes only when FormClose returns true.
 */
#include "ledger/UCadExtrato.h"
#include "ledger/ExtratoRegras.h"
#include "ledger/Movimentacao.h"
#include "ledger/UCadExtrato_Dig.h"
#include "ledger/UCadExtrato_Tranf.h"
#include "batch/UAtuLancPadr.h"
#include "batch/UAtuLancParcelas.h"
#include "ledger/UCadExtSalva.h"
#include "ledger/UCadExtrato_Dif.h"
#include "ledger/UCadExtrato_Disp.h"
#include "ledger/UGrafSaldo.h"
#include "platform/data/Dataset.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/report/Preview.h"
#include "reports/LayoutExtrato.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/SearchBar.h"
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kData = QStringLiteral("DATA");

// Accented labels go through S, so their literals are decoded as UTF-8.
QString S(const char* s) { return QString::fromUtf8(s); }

// Label3: a double click opens the saved bank statements (GravaExtrato)
class Rotulo : public QLabel {
public:
    using QLabel::QLabel;
    // Called after the label's own double-click handling; when it is empty, nothing more happens.
    std::function<void()> duploClique;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        QLabel::mouseDoubleClickEvent(e);
        if (duploClique) duploClique();
    }
};

// Creates an auto-raised tool button named `nome`, with the style's standard icon and a tooltip;
// the parent owns it.
QToolButton* ferramenta(QWidget* pai, const char* nome, QStyle::StandardPixmap figura, const QString& dica) {
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setIcon(pai->style()->standardIcon(figura));
    b->setToolTip(dica);
    b->setAutoRaise(true);
    return b;
}

// With autoDefault off, Enter pressed inside this QDialog does not trigger a command button.
QPushButton* comando(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFCadExtrato::TFCadExtrato(data::Connection& c, QWidget* parent)
    : JanelaCadastro(parent, S("Manutenção da Movimentação Bancária")), conexao(c) {
    setObjectName(QStringLiteral("FCadExtrato"));
    // GrExt is another name for the base window's grid, not a second grid.
    GrExt = DBGrid1;
    GrExt->setObjectName(QStringLiteral("GrExt"));

    // The three lookup queries are read-only. They feed the lookup fields below, and FDQAgencias
    // also fills the account combo.
    FDQTpDocum = new data::Dataset(&c, this);
    FDQTpDocum->setSql(QStringLiteral("SELECT * FROM TP_DOCUM\nOrder By DESCRICAO"));
    FDQTpDocum->readOnly = true;
    FDQDebCred = new data::Dataset(&c, this);
    FDQDebCred->setSql(QStringLiteral("SELECT * FROM Z_DEB_CRED\nOrder By DESCRICAO"));
    FDQDebCred->readOnly = true;
    FDQAgencias = new data::Dataset(&c, this);
    FDQAgencias->setSql(QStringLiteral("SELECT * FROM Agencias\nWhere CC_Ativa='S'\nOrder By COD_BANCO,Nome_BanAge"));
    FDQAgencias->readOnly = true;

    mov = new ledger::Movimentacao(c, this);
    // Movimentacao calls these after its writes. Routing them here lets a write either refresh
    // only the affected tail of the grid or run the full search with the current filters.
    mov->releDesde = [this](const QDate& desde, int linha, bool posicionar) { releDesde(desde, linha, posicionar); };
    mov->pesquisa = [this] { Pesquisa(); };
    // The window works on the query that Movimentacao owns, so posts and deletes made in the grid
    // pass through its rules.
    FDQuery = mov->FDQuery;
    // Each lookup field shows a description taken from a lookup dataset by matching a code column.
    // TDocum and DebCred are used as grid columns below.
    FDQuery->addLookupField(QStringLiteral("TDocum"), QStringLiteral("COD_TPDOCUM"), FDQTpDocum,
                            QStringLiteral("COD_TPDOCUM"), QStringLiteral("DESCRICAO"), 15);
    FDQuery->addLookupField(QStringLiteral("DebCred"), QStringLiteral("TIPO_DC"), FDQDebCred, QStringLiteral("TIPO_DC"),
                            QStringLiteral("DESCRICAO"), 15);
    FDQuery->addLookupField(QStringLiteral("Conta"), QStringLiteral("COD_CTREDUZ"), FDQAgencias,
                            QStringLiteral("COD_CTREDUZ"), QStringLiteral("NOME_BANAGE"), 36);

    const QString dinheiro = QStringLiteral("###,###,##0.00"), inteiro = QStringLiteral("###,###,##0");
    // The date column uses kData, the same field name that releDesde and primeiraLinhaEm read, so
    // all three refer to one field.
    setDataset(FDQuery, {{kData, QStringLiteral("DATA"), 12},
                         {QStringLiteral("DOCUMENTO"), QStringLiteral("Docum"), 5, inteiro},
                         {QStringLiteral("TDocum"), QStringLiteral("Tipo do Docum."), 18},
                         {QStringLiteral("HISTORICO"), S("Histórico"), 40},   // the whole history, not cut
                         {QStringLiteral("DebCred"), QStringLiteral("Tipo"), 12},
                         {QStringLiteral("VALOR"), QStringLiteral("Valor"), 12, dinheiro},
                         {QStringLiteral("SALDO_PREV"), QStringLiteral("Saldo Previsto"), 12, dinheiro, true},
                         {QStringLiteral("SALDO_REAL"), QStringLiteral("Saldo Real"), 12, dinheiro, true},
                         {QStringLiteral("BAIXADO"), QStringLiteral("Bx"), 2, QString(), true},
                         {QStringLiteral("DT_BAIXA"), QStringLiteral("Dt.Baixa"), 10, QString(), true},
                         {QStringLiteral("SEQUENCIA"), QStringLiteral("Sequencia"), 8, inteiro, true}});
    GrExt->cellColors = [this](int row, const data::Field& f, bool selected) {
        return GrExtDrawColumnCell(row, f, selected);
    };

    // top panel: the account list and its buttons
    auto* rotulo = new Rotulo(QStringLiteral("Agência/CC"), this);
    rotulo->duploClique = [this] { widgets::guard([this] { GravaExtrato(); }); };
    Label3 = rotulo;
    Label3->setObjectName(QStringLiteral("Label3"));
    GCC = new QComboBox(this);
    GCC->setObjectName(QStringLiteral("GCC"));
    GCC->setMaxVisibleItems(40);
    QFont fixa(QStringLiteral("Monospace"));
    fixa.setStyleHint(QFont::TypeWriter);
    fixa.setBold(true);
    fixa.setPixelSize(19);
    GCC->setFont(fixa);
    GCC->setMinimumContentsLength(46);
    BAnt = ferramenta(this, "BAnt", QStyle::SP_ArrowLeft, S("Conta anterior"));
    BProx = ferramenta(this, "BProx", QStyle::SP_ArrowRight, S("Próxima conta"));
    BConecta = ferramenta(this, "BConecta", QStyle::SP_DriveNetIcon, S("Trocar de banco de dados"));
    ImSaida = ferramenta(this, "ImSaida", QStyle::SP_DialogCloseButton, S("Saída"));
    barra()->addWidget(Label3);
    barra()->addWidget(GCC, 1);
    barra()->addWidget(BAnt);
    barra()->addWidget(BProx);
    barra()->addStretch();
    barra()->addWidget(BConecta);
    barra()->addWidget(ImSaida);

    // bottom panel: search fields and commands
    GDes = new QLineEdit(this);
    GDes->setObjectName(QStringLiteral("GDes"));
    GVal = new widgets::MoneyEdit(this);
    GVal->setObjectName(QStringLiteral("GVal"));
    GVal->setMaximumWidth(140);
    SpeedButton1 = ferramenta(this, "SpeedButton1", QStyle::SP_DialogResetButton, QStringLiteral("Limpa pesquisa."));
    BNovo = comando(this, "BNovo", QStringLiteral("F1-&Novo Lançam."));
    BBaixa = comando(this, "BBaixa", QStringLiteral("F2-&Baixa S/N"));
    BExclui = comando(this, "BExclui", QStringLiteral("F3-&Exclui"));
    BRecalc = comando(this, "BRecalc", QStringLiteral("F5-&Recalcula"));
    BTransf = comando(this, "BTransf", QStringLiteral("&Transferencia"));
    BImprime = comando(this, "BImprime", QStringLiteral("&Extrato 30+10"));
    BLancSaldo = comando(this, "BLancSaldo", QStringLiteral("&Difer. Saldo"));
    BDisponib = comando(this, "BDisponib", QStringLiteral("&Disponibilidades"));
    BLancPadr = comando(this, "BLancPadr", S("&Atual.Lanç.Padrão"));
    BParcelas = comando(this, "BParcelas", S("&Lanç.Parceças"));
    BGraf = comando(this, "BGraf", S("&Gráfico"));
    BImportaOfx = comando(this, "BImportaOfx", QStringLiteral("F9-&Importar OFX"));

    auto* pesquisa = new QHBoxLayout;
    auto* lDes = new QLabel(QStringLiteral("Pesq. Texto"), this);
    lDes->setBuddy(GDes);
    auto* lVal = new QLabel(QStringLiteral("Pesq. Valor"), this);
    lVal->setBuddy(GVal);
    pesquisa->addWidget(lDes);
    pesquisa->addWidget(GDes, 1);
    pesquisa->addWidget(lVal);
    pesquisa->addWidget(GVal);
    pesquisa->addWidget(SpeedButton1);
    auto* comandos = new QGridLayout;
    const QList<QPushButton*> botoes{BNovo, BBaixa, BExclui, BRecalc, BTransf, BImprime,
                                     BLancSaldo, BDisponib, BLancPadr, BParcelas, BGraf, BImportaOfx};
    // Six buttons per row: index i goes to row i/6 and column i%6. For example, BGraf (index 10)
    // lands in row 1, column 4.
    for (int i = 0; i < botoes.size(); ++i) comandos->addWidget(botoes[i], i / 6, i % 6);
    // The base window's root layout must be a QVBoxLayout for this cast. The search row and the
    // command grid go below the grid.
    auto* raiz = static_cast<QVBoxLayout*>(layout());
    raiz->addLayout(pesquisa);
    raiz->addLayout(comandos);

    // wiring
    connect(GCC, &QComboBox::activated, this, widgets::guarded([this] { MudaCC(); }));
    connect(BAnt, &QToolButton::clicked, this, widgets::guarded([this] { BAntClick(); }));
    connect(BProx, &QToolButton::clicked, this, widgets::guarded([this] { BProxClick(); }));
    connect(BConecta, &QToolButton::clicked, this, widgets::guarded([this] { BConectaClick(); }));
    connect(ImSaida, &QToolButton::clicked, this, &QDialog::accept);
    // Every keystroke in the text search runs the full query again.
    connect(GDes, &QLineEdit::textChanged, this, widgets::guarded([this] { Pesquisa(); }));
    connect(GVal, &widgets::MoneyEdit::valueChanged, this, widgets::guarded([this] { Pesquisa(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, widgets::guarded([this] { SpeedButton1Click(); }));
    connect(BNovo, &QPushButton::clicked, this, widgets::guarded([this] { BNovoClick(); }));
    connect(BBaixa, &QPushButton::clicked, this, widgets::guarded([this] { BBaixaClick(); }));
    connect(BExclui, &QPushButton::clicked, this, widgets::guarded([this] { BExcluiClick(); }));
    connect(BRecalc, &QPushButton::clicked, this, widgets::guarded([this] { BRecalcClick(); }));
    connect(BTransf, &QPushButton::clicked, this, widgets::guarded([this] { BTransfClick(); }));
    connect(BImprime, &QPushButton::clicked, this, widgets::guarded([this] { BImprimeClick(); }));
    connect(BLancSaldo, &QPushButton::clicked, this, widgets::guarded([this] { BLancSaldoClick(); }));
    connect(BDisponib, &QPushButton::clicked, this, widgets::guarded([this] { BDisponibClick(); }));
    connect(BLancPadr, &QPushButton::clicked, this, widgets::guarded([this] { BLancPadrClick(); }));
    connect(BParcelas, &QPushButton::clicked, this, widgets::guarded([this] { BParcelasClick(); }));
    connect(BGraf, &QPushButton::clicked, this, widgets::guarded([this] { BGrafClick(); }));
    connect(BImportaOfx, &QPushButton::clicked, this, widgets::guarded([this] { BImportaOfxClick(); }));
    // the F-keys work wherever the focus is in this window
    const std::pair<Qt::Key, std::function<void()>> teclas[] = {
        {Qt::Key_F1, [this] { BNovoClick(); }},    {Qt::Key_F2, [this] { BBaixaClick(); }},
        {Qt::Key_F3, [this] { BExcluiClick(); }},  {Qt::Key_F5, [this] { BRecalcClick(); }},
        {Qt::Key_F8, [this] { RepeteLancam(); }},  {Qt::Key_F9, [this] { BImportaOfxClick(); }}};
    for (const auto& [tecla, acao] : teclas) {
        auto* atalho = new QShortcut(QKeySequence(tecla), this);
        atalho->setContext(Qt::WindowShortcut);
        connect(atalho, &QShortcut::activated, this, widgets::guarded(acao));
    }
    ligaAoVivo();
    resize(1000, 600);
}

// ---------------------------------------------------------------- opening and accounts

void TFCadExtrato::FormShow() {
    // Fills the available height, minus 50 pixels and the frame's own extra height, and puts the
    // frame's right edge at the screen's right edge, at the top. For example, with 1040 pixels
    // available and a frame 30 taller than the client area, the height becomes 960.
    if (QScreen* tela = screen()) {
        const QRect a = tela->availableGeometry();
        const QRect moldura = frameGeometry();
        const int extra = moldura.height() - height();
        resize(width(), a.height() - 50 - extra);
        move(a.right() + 1 - moldura.width(), a.top());
    }
    // no generator resynchronisation here: moving it back could hand out a number another
    // workstation holds in an insert not yet committed; the key trigger skips used numbers
    mov->Inserindo = false;
    mov->CDC = QStringLiteral("D");
    mov->CHis.clear();
    mov->CDta = QDate::currentDate();
    leDoBanco();
}

// The lookups, the accounts and the company's working account, from the database open now.
void TFCadExtrato::leDoBanco() {
    // Parameters come first, because they set mov->CCC, which Mostra_Agenc_Princ uses to find
    // CCIni.
    leParametros();
    FDQTpDocum->close();
    FDQTpDocum->open();
    FDQDebCred->close();
    FDQDebCred->open();
    Mostra_Agenc_Princ();
    // CCIni changes only when a listed account matches mov->CCC; otherwise the earlier index is
    // used again.
    GCC->setCurrentIndex(CCIni);
    MudaCC();
}

void TFCadExtrato::leParametros() {
    data::Query p(conexao, QStringLiteral("SELECT * FROM Parametros"));
    p.open();
    // With no parameters row, the working account and the titles stay as they were.
    if (p.eof()) return;
    // A null column leaves the matching working value untouched.
    if (!p.isNull(QStringLiteral("COD_BANCO"))) mov->CBan = p.asInt(QStringLiteral("COD_BANCO"));
    if (!p.isNull(QStringLiteral("COD_AGENCIA"))) mov->CAge = p.asInt(QStringLiteral("COD_AGENCIA"));
    if (!p.isNull(QStringLiteral("COD_CTREDUZ"))) mov->CCC = p.asInt(QStringLiteral("COD_CTREDUZ"));
    if (!p.isNull(QStringLiteral("FANTASIA"))) {
        const QString fantasia = p.asString(QStringLiteral("FANTASIA"));
        // The main window's title changes only when this dialog's parent lies inside a
        // QMainWindow.
        if (auto* principal = qobject_cast<QMainWindow*>(parentWidget() ? parentWidget()->window() : nullptr))
            principal->setWindowTitle(QStringLiteral("Velorin (") + fantasia + QLatin1Char(')'));
        setWindowTitle(S("Manutenção da Movimentação Bancária (") + fantasia + QLatin1Char(')'));
    }
}

void TFCadExtrato::Mostra_Agenc_Princ() {
    GCC->clear();
    FDQAgencias->close();
    FDQAgencias->open();
    QStringList itens;
    data::Dataset& a = *FDQAgencias;
    // itemConta builds each item's text from the reduced code, name, bank and agency; MudaCC reads
    // the code back from that text with codigoDoItem.
    for (int r = 0; r < a.recordCount(); ++r) {
        const int codigo = a[QStringLiteral("COD_CTREDUZ")].valueAt(r).toInt();
        itens << ledger::itemConta(codigo, a[QStringLiteral("NOME_BANAGE")].valueAt(r).toString(),
                                   a[QStringLiteral("COD_BANCO")].valueAt(r).toInt(),
                                   a[QStringLiteral("COD_AGENCIA")].valueAt(r).toInt());
        if (codigo == mov->CCC) CCIni = r;
    }
    GCC->addItems(itens);
}

void TFCadExtrato::MudaCC() {
    if (GCC->count() == 0) return;
    const int codigo = ledger::codigoDoItem(GCC->currentText());
    // Ignores text that matches no item, and a code of zero or below.
    if (GCC->findText(GCC->currentText()) < 0 || codigo <= 0) return;
    try {
        FDQuery->postPending();   // a row being typed is stored on its account first
    } catch (...) {               // or stays, and so does the account shown
        for (int i = 0; i < GCC->count(); ++i)
            if (ledger::codigoDoItem(GCC->itemText(i)) == mov->CCC) GCC->setCurrentIndex(i);
        throw;
    }
    mov->CCC = codigo;
    Pesquisa();
    FDQuery->last();
    mov->defineConta(codigo);
    // With no rows and an account without entries, CriaSaldoInicial stores the opening row and
    // searches again; otherwise the grid moves to the working date.
    if (!FDQuery->isEmpty()) posiciona();
    else if (mov->contaSemLancamentos()) CriaSaldoInicial();
    acompanhaConta();
}

// The statement of the working account with the search conditions; `extra` narrows it
// further (the tail of a re-read).
QString TFCadExtrato::sqlPesquisa(const QString& extra, QVariantMap& params) const {
    // Named parameters are gathered in params as the SQL grows, so the caller binds exactly the
    // ones the text uses. `extra` lands before ORDER BY, so its conditions join the WHERE clause.
    QString sql = QStringLiteral(" SELECT * FROM Extrato Where COD_CTREDUZ=:CRed");
    params.insert(QStringLiteral("CRed"), mov->CCC);
    const QString texto = GDes->text();
    if (!texto.isEmpty()) {
        sql += QStringLiteral(" and (") + widgets::SearchBar::likeClause(QStringLiteral("HISTORICO")) +
               QStringLiteral(")");
        params.insert(QStringLiteral("PESQ"), widgets::SearchBar::likeAnywhere(texto));
    }
    // An empty or zero value in GVal adds no value filter.
    if (!GVal->isNull() && !GVal->value().isZero()) {
        sql += QStringLiteral("   and Valor = :Valor ");
        params.insert(QStringLiteral("Valor"), QVariant::fromValue(GVal->value()));
    }
    // Data, Documento, Sequencia is the statement order that the tail condition in releDesde and
    // the binary search in primeiraLinhaEm depend on.
    return sql + extra + QStringLiteral(" Order By Data,Documento,Sequencia");
}

void TFCadExtrato::Pesquisa() {
    QVariantMap params;
    const QString sql = sqlPesquisa(QString(), params);
    FDQuery->close();
    FDQuery->setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it) FDQuery->setParam(it.key(), it.value());
    FDQuery->open();
    posiciona();
}

// After a change and its recalculation only the rows from `desde` on (and the row just
// stored, at `linha`) can differ from what the grid holds: those are read again, the
// rows before them stay. A long statement is thus refreshed in the time of its last days.
bool TFCadExtrato::releDesde(const QDate& desde, int linha, bool posicionar, bool manterDigitacao) {
    data::Dataset& q = *FDQuery;
    if (!q.isActive()) return true;
    const data::Field& data = q[kData];
    // Walks back from the last row while its date is not before desde, so `de` ends at the first
    // row dated on or after desde; an invalid date on either side keeps the walk going. For
    // example, with dates 1, 2, 2, 5 and desde 2, `de` stops at 1.
    int de = q.recordCount();
    while (de > 0) {
        const QDate d = data.valueAt(de - 1).toDate();
        if (d.isValid() && desde.isValid() && d < desde) break;
        --de;
    }
    // The stored row at `linha` is read again even when its date is before desde.
    if (linha >= 0) de = std::min(de, linha);
    // There is nothing to keep, so the whole statement is read again: keeping a typed row when
    // asked, otherwise running the full search to reposition, or else a plain refresh.
    if (de <= 0) {
        if (manterDigitacao) {
            QVariantMap todos;
            const QString sql = sqlPesquisa(QString(), todos);
            return q.refreshTailKeepingEdit(0, sql, todos);
        }
        if (posicionar) Pesquisa();
        else q.refresh();
        return true;
    }
    const int b = de - 1;   // the last row kept: the re-read starts after it in statement order
    QVariantMap params{{QStringLiteral("D0"), data.valueAt(b)},
                       {QStringLiteral("Doc0"), q[QStringLiteral("DOCUMENTO")].valueAt(b)},
                       {QStringLiteral("Seq0"), q[QStringLiteral("SEQUENCIA")].valueAt(b)}};
    // Only rows after row b in statement order are read: a later date, or the same date with a
    // higher document, or the same date and document with a higher sequence. For example, with b
    // at (10/03, doc 5, seq 40), the rows (10/03, 5, 41) and (10/03, 6, 1) are read, but (10/03,
    // 5, 39) is not.
    const QString sql = sqlPesquisa(
        QStringLiteral(" and Data >= :D0 and (Data > :D0 or Documento > :Doc0 or (Documento = :Doc0 and Sequencia > :Seq0))"),
        params);
    // Here the result of refreshTailKeepingEdit is returned as it is; the other paths return true.
    if (manterDigitacao) return q.refreshTailKeepingEdit(de, sql, params);
    q.refreshTail(de, sql, params);
    if (posicionar) posiciona();
    return true;
}

// first row of a day (the rows are in date order), or -1
int TFCadExtrato::primeiraLinhaEm(const QDate& dia) const {
    const data::Field& data = (*FDQuery)[kData];
    // Lower-bound search: lo ends at the first row whose date is not before dia, and an invalid
    // date counts as not before. For example, with dates 1, 3, 3, 7, dia 3 gives 1; dia 4 gives 3,
    // whose date is 7, so the result is -1.
    int lo = 0, hi = FDQuery->recordCount();
    while (lo < hi) {
        const int meio = (lo + hi) / 2;
        const QDate d = data.valueAt(meio).toDate();
        if (d.isValid() && d < dia) lo = meio + 1;
        else hi = meio;
    }
    return lo < FDQuery->recordCount() && data.valueAt(lo).toDate() == dia ? lo : -1;
}

void TFCadExtrato::posiciona() {
    if (FDQuery->isEmpty()) return;
    int linha = primeiraLinhaEm(mov->CDta);
    if (linha < 0) {
        // With no row on the working date, the grid goes to the first row of the latest earlier
        // date read from the extrato table, or to the last row when there is none. If that date
        // has no row in the grid, the current row stays.
        const QVariant antes = conexao.scalar(
            QStringLiteral(" select first 1 data from extrato Where data < :Dta Order By data descending"),
            {{QStringLiteral("Dta"), mov->CDta}});
        if (antes.isNull()) linha = FDQuery->recordCount() - 1;
        else linha = primeiraLinhaEm(antes.toDate());
    }
    if (linha >= 0) FDQuery->setRecNo(linha);
}

void TFCadExtrato::CriaSaldoInicial() {
    mov->criaSaldoInicial();
    Pesquisa();
}

void TFCadExtrato::BAntClick() {
    if (GCC->count() == 0) return;
    const int i = GCC->currentIndex();
    // Wraps around: the item before the first is the last.
    GCC->setCurrentIndex(i <= 0 ? GCC->count() - 1 : i - 1);
    MudaCC();
}

void TFCadExtrato::BProxClick() {
    if (GCC->count() == 0) return;
    const int i = GCC->currentIndex();
    // Wraps around: the item after the last is the first.
    GCC->setCurrentIndex(i >= GCC->count() - 1 ? 0 : i + 1);
    MudaCC();
}

void TFCadExtrato::BConectaClick() {
    if (!trocaBanco) return;
    // If storing the pending row throws, nothing switches. If trocaBanco returns false, the
    // current database and account stay as they were.
    FDQuery->postPending();   // a row being typed belongs to the database open now
    if (!trocaBanco()) return;
    // The account code falls back to 1 for the new database; leParametros replaces it when
    // COD_CTREDUZ is set there.
    mov->CCC = 1;
    leDoBanco();
}

void TFCadExtrato::SpeedButton1Click() {
    // Blocking GDes keeps its textChanged from running a search of its own; the single Pesquisa
    // call then reads with the filters cleared.
    const QSignalBlocker b1(GDes);
    GDes->clear();
    GVal->setValue(data::Money());
    Pesquisa();
}

// ---------------------------------------------------------------- commands

void TFCadExtrato::BNovoClick() {
    if (!FDQuery->isActive()) return;
    {
        TFCadExtrato_Dig dialogo(*this, this);
        widgets::showModal(dialogo);
    }
    // A refresh would drop a row still being typed, so in that case the grid is left as it is.
    if (FDQuery->isEditing()) return;
    FDQuery->refresh();
    posiciona();   // on the day of the last entry stored
}

void TFCadExtrato::BBaixaClick() {
    if (!FDQuery->isActive() || FDQuery->isEmpty()) return;
    data::Dataset& q = *FDQuery;
    // CDta takes the row's date, so the grid can go back to that day after the post.
    mov->CDta = q[kData].asDate();
    const QStringList baixa{QStringLiteral("BAIXADO"), QStringLiteral("DT_BAIXA")};
    // BAIXADO and DT_BAIXA are opened for this toggle only; the scope guard protects them again on
    // every way out, throws included.
    mov->protegeColunas(false, baixa);
    auto protege = qScopeGuard([&] { mov->protegeColunas(true, baixa); });
    // a refused settle leaves the row as it was: a stored row back to browsing, a row
    // being typed with its typing and its former settle
    const bool digitando = q.isEditing();
    const QVariant baixado = q[QStringLiteral("BAIXADO")].value(), dtBaixa = q[QStringLiteral("DT_BAIXA")].value();
    const auto desfaz = [&] {
        if (!q.isEditing()) return;
        if (!digitando) return q.cancel();
        q[QStringLiteral("BAIXADO")].setValue(baixado);
        q[QStringLiteral("DT_BAIXA")].setValue(dtBaixa);
    };
    q.edit();
    // Toggle: N becomes S, dated today; any other value becomes N, with no settlement date.
    if (q[QStringLiteral("BAIXADO")].asString() == QLatin1String("N")) {
        q[QStringLiteral("BAIXADO")].setValue(QStringLiteral("S"));
        q[QStringLiteral("DT_BAIXA")].setValue(QDate::currentDate());
    } else {
        q[QStringLiteral("BAIXADO")].setValue(QStringLiteral("N"));
        q[QStringLiteral("DT_BAIXA")].clear();
    }
    try {
        q.post();
    } catch (...) {
        desfaz();
        throw;
    }
    // post() can return with the row still in edit when the entry rules refuse it. Only the first
    // line of the reason is shown.
    if (q.isEditing()) {   // refused by the entry rules
        const QString motivo = mov->motivoIncompleto().section(QLatin1Char('\n'), 0, 0);
        desfaz();
        if (!motivo.isEmpty()) widgets::showMessage(S("Baixa não efetuada.\n") + motivo, S("ATENÇÃO:"));
        return;
    }
    const int linha = primeiraLinhaEm(mov->CDta);
    if (linha >= 0) q.setRecNo(linha);
}

void TFCadExtrato::BExcluiClick() {
    if (!FDQuery->isActive() || FDQuery->isEmpty()) return;
    if (!widgets::askYesNo(QStringLiteral("Exclui este registro?"), QStringLiteral("ATENÇÃO:"), false)) return;
    FDQuery->remove();   // the deletion rules recalculate and re-read
}

void TFCadExtrato::BRecalcClick() {
    // A pending row is stored first, so the full recalculation includes it.
    FDQuery->postPending();
    mov->recalculaTudo();
    Pesquisa();
}

void TFCadExtrato::BTransfClick() {
    if (!FDQuery->isActive() || FDQuery->isEmpty()) return;
    // a row still being typed is stored with its mirror, in the same unit of work
    TFCadExtrato_Tranf dialogo(*this, this);
    widgets::showModal(dialogo);
}

// the last 30 days and the next 10 of the working account
void TFCadExtrato::BImprimeClick() {
    const QDate hoje = QDate::currentDate();
    // Uses the working bank and agency from today minus 30 days to today plus 10; for example, on
    // 31 January that is 1 January to 10 February.
    const report::Prepared extrato =
        reports::prepararExtrato(conexao, {mov->CBan, mov->CAge}, hoje.addDays(-30), hoje.addDays(10));
    report::showPreview(extrato, this, QString(), QStringLiteral("Extrato"));
}

void TFCadExtrato::RepeteLancam() {
    // F8 refills only a row in edit, with the type, history, side and value kept in mov's working
    // state.
    if (!FDQuery->isActive() || !FDQuery->isEditing()) return;
    data::Dataset& q = *FDQuery;
    q[QStringLiteral("COD_TPDOCUM")].setValue(mov->CTDc);
    q[QStringLiteral("HISTORICO")].setValue(mov->CHis);
    q[QStringLiteral("TIPO_DC")].setValue(mov->CDC);
    q[QStringLiteral("VALOR")].setValue(QVariant::fromValue(mov->CVal));
}

// ---------------------------------------------------------------- closing

bool TFCadExtrato::FormClose() {
    return widgets::guard([this] {
        FDQuery->postPending();
        // The select on P_CONTALANCAM_XE is opened and closed without reading a row.
        data::Query x(conexao, QStringLiteral("select * from P_CONTALANCAM_XE"));
        x.open();
        x.close();
        // The update has no WHERE, so every PARAMETROS row gets the working account that
        // leParametros reads on the next opening.
        conexao.execute(QStringLiteral("update PARAMETROS set COD_CTREDUZ = :CRed, COD_BANCO = :Ban, COD_AGENCIA = :Age"),
                        {{QStringLiteral("CRed"), mov->CCC}, {QStringLiteral("Ban"), mov->CBan}, {QStringLiteral("Age"), mov->CAge}});
    });
}

void TFCadExtrato::done(int r) {
    // A false from FormClose keeps the window open, with any row being typed still in the grid.
    if (!FormClose()) return;
    QDialog::done(r);
}

QStringList TFCadExtrato::itensContas() const {
    QStringList itens;
    // Same texts as the combo, so the dialogs can read codes back in the same item format.
    for (int i = 0; i < GCC->count(); ++i) itens << GCC->itemText(i);
    return itens;
}

// The difference is appended and posted through the statement query, under its rules.
void TFCadExtrato::BLancSaldoClick() {
    if (!FDQuery->isActive()) return;
    // The dialog appends its row to this same query, so a pending row is stored before it opens.
    FDQuery->postPending();
    {
        TFCadExtrato_Dif dialogo(conexao, *FDQuery, this);
        dialogo.contas = itensContas();
        dialogo.CCC = mov->CCC;
        dialogo.CDta = mov->CDta;
        dialogo.CTDc = mov->CTDc;
        // The dialog opens and closes the protected columns through Movimentacao while it fills
        // them.
        dialogo.protegeColunas = [this](bool protegidas) { mov->protegeColunas(protegidas); };
        widgets::showModal(dialogo);
    }
    // Refreshed only when no row is left being typed.
    if (!FDQuery->isEditing()) FDQuery->refresh();
}

void TFCadExtrato::BDisponibClick() {
    TFCadExtrato_Disp janela(conexao, mov->CDta, this);
    widgets::showModal(janela);
}

void TFCadExtrato::BLancPadrClick() {
    TFAtuLancPadr janela(conexao, this);
    janela.contasExtrato = itensContas();
    widgets::showModal(janela);
    // The statement is searched again on return, unless a row is still being typed, which a
    // re-read would drop.
    if (!FDQuery->isEditing()) Pesquisa();
}

void TFCadExtrato::BParcelasClick() {
    TFAtuLancParcelas janela(conexao, this);
    janela.contasExtrato = itensContas();
    widgets::showModal(janela);
    // Same as for BLancPadrClick: a search on return, unless a row is being typed.
    if (!FDQuery->isEditing()) Pesquisa();
}

void TFCadExtrato::BGrafClick() {
    TFGrafSaldo janela(conexao, GCC->currentText(), mov->CBan, mov->CAge, this);
    widgets::showModal(janela);
}

void TFCadExtrato::GravaExtrato() {
    // pastaExtratos is passed as the statements folder, which TFCadExtSalva expects to end with a
    // separator.
    TFCadExtSalva janela(pastaExtratos, this);
    widgets::showModal(janela);
}
