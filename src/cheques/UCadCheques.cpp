/*
 * Builds the cheque query window: a row of filter controls above a read-only grid fed by FDQuery.
 * Every filter change runs BBuscaClick, which rebuilds the SQL and its parameter map from the
 * current filter values and reopens the dataset. New and a grid double-click both go through
 * abreCaptura, which hands principal_ with its new/sequence flags set to a modal TFCadCheques1 and
 * reloads the list once it closes. Printing reads the rows FDQuery currently holds, with the
 * layout chosen by the Devolvidos filter and the variables answered by frxReport1GetValue.
 */
#include "cheques/UCadCheques.h"
#include "cheques/SetaDatas.h"
#include "cheques/UCadCheques1.h"
#include "platform/data/Dataset.h"
#include "platform/report/Engine.h"
#include "platform/report/Preview.h"
#include "platform/report/Rows.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/Edits.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/Messages.h"
#include "platform/widgets/SearchBar.h"
#include <QComboBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Decodes UTF-8 literals, since the labels carry accented letters.
QString s(const char* texto) { return QString::fromUtf8(texto); }

// Names shown in GOrd. Index i must match kSufixos[i] and the Ordem enum, because BBuscaClick uses
// the combo index both for the enum comparison and to pick the suffix.
const char* const kOrdens[] = {"Sequencia", "Ban/Age/CC/Cheque", "Baixa Dt/Ban/Age", "Baixa Ban/Age/Dt",
                               "Nome/Ban/Age/CC/Cheque", "Pré/Ban/Age/CC/Cheque"};

const char* const kSufixos[] = {
    " Order By cheques.Sequencia",
    " Order By cheques.COD_BANCO,cheques.COD_AGENCIA,cheques.CONTACORR,cheques.NUMCHEQUE",
    " Order By cheques.DT_BAIXA,cheques.DEP_BANCO,cheques.DEP_AGENCIA",
    " Order By cheques.DEP_BANCO,cheques.DEP_AGENCIA,cheques.DT_BAIXA",
    " Order By cheques.Nome,cheques.COD_BANCO,cheques.COD_AGENCIA,cheques.CONTACORR,cheques.NUMCHEQUE",
    " Order By cheques.DT_PRE,COD_BANCO,cheques.COD_AGENCIA,cheques.CONTACORR,cheques.NUMCHEQUE",
};

// Empty or non-numeric text gives 0. For the bank and agency filters, 0 means no filter.
int inteiro(const QLineEdit* e) { return e->text().trimmed().toInt(); }

// "Todos", "Não", "Sim"
QComboBox* simNao(QWidget* pai, const char* nome, int inicial) {
    // Index 0 means no filter, 1 means "Não" and 2 means "Sim"; BBuscaClick reads the index, never
    // the text.
    auto* c = new QComboBox(pai);
    c->setObjectName(QLatin1String(nome));
    c->addItems({s("Todos"), s("Não"), s("Sim")});
    c->setCurrentIndex(inicial);
    return c;
}

QLineEdit* numero(QWidget* pai, const char* nome, int digitos, const QString& inicial) {
    QLineEdit* e = widgets::campo(pai, QLatin1String(nome));
    // Builds the largest value with the given number of digits: 8 digits give 99999999, 4 give
    // 9999.
    int maior = 9;
    for (int i = 1; i < digitos; ++i) maior = maior * 10 + 9;
    e->setValidator(new QIntValidator(0, maior, e));
    e->setMaxLength(digitos);
    e->setAlignment(Qt::AlignRight);
    e->setText(inicial);
    // Width grows with the digit count. With a '9' 7 pixels wide and 8 digits, 11*7*8/10 is 61 in
    // integer arithmetic; adding 16 gives 77, which is above the floor of 50.
    e->setMinimumWidth(std::max(50, 11 * e->fontMetrics().horizontalAdvance(QLatin1Char('9')) * digitos / 10 + 16));
    e->setMaximumWidth(110);
    return e;
}

} // namespace

// The navigator offers only the movement buttons and Refresh, matching the read-only dataset set
// below.
TFCadCheques::TFCadCheques(data::Connection& conexao, cheques::ValoresPrincipal principal, QWidget* parent)
    : JanelaCadastro(parent, QStringLiteral("Consulta Cheques"),
                     widgets::DBNavigator::Moves | (1u << widgets::DBNavigator::Refresh)),
      conexao_(conexao), principal_(std::move(principal)) {
    setObjectName(QStringLiteral("FCadCheques"));
    FDQuery = new data::Dataset(&conexao, this);
    FDQuery->setObjectName(QStringLiteral("FDQuery"));
    FDQuery->readOnly = true;

    auto* barra = new QWidget(this);
    auto* g = new QGridLayout(barra);
    g->setContentsMargins(4, 2, 4, 2);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(2);
    auto legenda = [&](const char* texto, QWidget* w, int linha, int coluna) {
        auto* l = new QLabel(s(texto), barra);
        l->setBuddy(w);
        g->addWidget(l, linha, coluna, Qt::AlignRight);
    };
    GOrd = new QComboBox(barra);
    GOrd->setObjectName(QStringLiteral("GOrd"));
    for (const char* o : kOrdens) GOrd->addItem(s(o));
    // Opens on the last order, Pré/Ban/Age/CC/Cheque; BBuscaClick also falls back to this order
    // when no item is selected.
    GOrd->setCurrentIndex(PreBanAgeCCCheque);
    // The cheque number range starts fully open, from 0 to the largest eight-digit value.
    GCodi = numero(barra, "GCodi", 8, QStringLiteral("0"));
    GCodf = numero(barra, "GCodf", 8, QStringLiteral("99999999"));
    GDti = new widgets::DateEdit(barra);
    GDti->setObjectName(QStringLiteral("GDti"));
    GDtf = new widgets::DateEdit(barra);
    GDtf->setObjectName(QStringLiteral("GDtf"));
    for (widgets::DateEdit* d : {GDti, GDtf}) d->setMinimumWidth(130);
    // Em Aberto starts on Sim (only SITUACAO='N') and Devolvidos on Não (only DEVOLVIDO='N'), so
    // the list first shows open cheques that were not returned.
    GAbe = simNao(barra, "GAbe", 2);
    GDev = simNao(barra, "GDev", 1);
    // Bank and agency start at 0, which leaves them out of the query.
    GBan = numero(barra, "GBan", 7, QStringLiteral("0"));
    GAge = numero(barra, "GAge", 4, QStringLiteral("0"));
    GNom = widgets::campo(barra, QStringLiteral("GNom"));
    GRNo = widgets::campo(barra, QStringLiteral("GRNo"));
    GVal = new widgets::MoneyEdit(barra);
    GVal->setObjectName(QStringLiteral("GVal"));
    // A zero amount means no value filter.
    GVal->setValue(data::Money());
    GVal->setMaximumWidth(130);
    BBusca = widgets::botao(barra, QStringLiteral("BBusca"), s("&Busca"));
    BNovo = widgets::botao(barra, QStringLiteral("BNovo"), s("&Novo"));
    BImpr = widgets::botao(barra, QStringLiteral("BImpr"), s("&Imprime"));

    legenda("Ordem ", GOrd, 0, 0);
    g->addWidget(GOrd, 0, 1, 1, 3);
    legenda("Cheque", GCodi, 0, 4);
    g->addWidget(GCodi, 0, 5);
    legenda("Até", GCodf, 0, 6);
    g->addWidget(GCodf, 0, 7);
    legenda("Data", GDti, 0, 8);
    g->addWidget(GDti, 0, 9);
    legenda("Até", GDtf, 0, 10);
    g->addWidget(GDtf, 0, 11);
    g->addWidget(BBusca, 0, 12);
    g->addWidget(BNovo, 0, 13);
    legenda("Em Aberto", GAbe, 1, 0);
    g->addWidget(GAbe, 1, 1);
    legenda("Devolvidos", GDev, 1, 2);
    g->addWidget(GDev, 1, 3);
    legenda("Banco/Agência", GBan, 1, 4);
    g->addWidget(GBan, 1, 5);
    g->addWidget(GAge, 1, 6, 1, 2);
    legenda("Valor", GVal, 1, 8);
    g->addWidget(GVal, 1, 9);
    g->addWidget(BImpr, 1, 12);
    legenda("Razão/Nome", GNom, 2, 0);
    g->addWidget(GNom, 2, 1, 1, 5);
    legenda("Repassado p/", GRNo, 2, 6);
    g->addWidget(GRNo, 2, 7, 1, 5);
    addBar(barra);

    const auto centro = Qt::AlignHCenter;
    // Each grid column gives field, caption, width and an optional display format. The last five
    // also pass true and centred alignment.
    setDataset(FDQuery, {{QStringLiteral("SEQUENCIA"), s("Seq."), 6, QStringLiteral("000000")},
                         {QStringLiteral("COD_BANCO"), s("Banc"), 4},
                         {QStringLiteral("COD_AGENCIA"), s("Agen"), 4},
                         {QStringLiteral("CONTACORR"), s("C.Corrente"), 10},
                         {QStringLiteral("NUMCHEQUE"), s("Cheque"), 7},
                         {QStringLiteral("DT_RECEB"), s("Dt.Receb."), 10},
                         {QStringLiteral("DT_PRE"), s("Dt.Pré"), 10},
                         {QStringLiteral("SITUACAO"), s("Sit"), 3},
                         {QStringLiteral("DT_BAIXA"), s("Dt.Baixa"), 10},
                         {QStringLiteral("NOME"), s("Nome"), 30},
                         {QStringLiteral("VALOR"), s("Valor"), 12, QStringLiteral("###,###,##0.00")},
                         {QStringLiteral("FONE"), s("Fone"), 12},
                         {QStringLiteral("TIPO_DEP_REP"), s("T"), 2},
                         {QStringLiteral("DEP_BANCO"), s("Banc.Dep"), 5},
                         {QStringLiteral("DEP_AGENCIA"), s("Agen.Dep"), 5},
                         {QStringLiteral("REPASSE"), s("Repassado p/"), 20},
                         {QStringLiteral("TRANFMOVIM"), s("T"), 2, QString(), true, centro},
                         {QStringLiteral("DEVOLVIDO"), s("Dev"), 3, QString(), true, centro},
                         {QStringLiteral("REAPRESENTADO1"), s("R1"), 3, QString(), true, centro},
                         {QStringLiteral("REAPRESENTADO2"), s("Dv2"), 3, QString(), true, centro},
                         {QStringLiteral("DEV_SITUACAO"), s("Pago"), 4, QString(), true, centro}});
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);

    // every filter runs the search again when it changes or is left
    const auto busca = widgets::guarded([this] { BBuscaClick(); });
    // activated fires only on a user's choice, not on setCurrentIndex, so the initial indexes set
    // above start no search.
    for (QComboBox* c : {GOrd, GAbe, GDev}) connect(c, &QComboBox::activated, this, busca);
    // editingFinished fires on Enter or when the field loses focus, so leaving a field unchanged
    // also runs the search again.
    for (QLineEdit* e : {GCodi, GCodf, GBan, GAge, GNom, GRNo}) connect(e, &QLineEdit::editingFinished, this, busca);
    for (widgets::DateEdit* d : {GDti, GDtf}) connect(d, &widgets::DateEdit::dateChanged, this, busca);
    connect(GVal, &widgets::MoneyEdit::valueChanged, this, busca);
    connect(BBusca, &QPushButton::clicked, this, busca);
    connect(BNovo, &QPushButton::clicked, this, widgets::guarded([this] { BNovoClick(); }));
    connect(BImpr, &QPushButton::clicked, this, widgets::guarded([this] { BImprClick(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, widgets::guarded([this] { DBGrid1DblClick(); }));
    // Down and Up move between the filters too
    widgets::installFocusKeys(this, true);
    new cheques::SetaDatas(this, {GDti, GDtf});
    ligaAoVivo();
    resize(1100, 620);
}

void TFCadCheques::FormShow() {
    // The date range opens on the last 30 days up to today, which the explicit search below then
    // uses.
    GDti->setDate(QDate::currentDate().addDays(-30));
    GDtf->setDate(QDate::currentDate());
    GCodi->selectAll();
    GCodi->setFocus(Qt::OtherFocusReason);
    BBuscaClick();
}

void TFCadCheques::BBuscaClick() {
    // An empty combo gives -1; falling back to a valid order keeps the kSufixos index in range.
    const int ordem = GOrd->currentIndex() < 0 ? PreBanAgeCCCheque : GOrd->currentIndex();
    // The cheque number range and the receipt date range are always bound. The other conditions
    // are appended only when their filter is set.
    QString sql = QStringLiteral(
        "select cheques.sequencia,cheques.cod_banco,cheques.cod_agencia,cheques.contacorr,cheques.numcheque,"
        "       cheques.dt_receb,cheques.dt_pre,cheques.nome,       cheques.fone,cheques.valor,cheques.tipo_dep_rep,"
        "cheques.dep_banco,       cheques.dep_agencia,cheques.repasse,cheques.dt_baixa,cheques.situacao,"
        "cheques.tranfmovim,       cheques.DEVOLVIDO,cheques.REAPRESENTADO1,cheques.REAPRESENTADO2,"
        "cheques.DEV_SITUACAO       from cheques Where cheques.NUMCHEQUE between :CHQINI and :CHQFIN"
        "   and cheques.dt_receb  between :DtaIni and :DtaFin");
    // Parameters are collected in a map and bound all together after setSql, keeping each appended
    // clause next to its value.
    QVariantMap p{{QStringLiteral("CHQINI"), inteiro(GCodi)},
                  {QStringLiteral("CHQFIN"), inteiro(GCodf)},
                  {QStringLiteral("DTAINI"), GDti->date()},
                  {QStringLiteral("DTAFIN"), GDtf->date()}};
    // The bank filter applies only when the order is not Sequencia and the bank is above 0. The
    // agency filter below has no condition on the order.
    if (ordem != Sequencia && inteiro(GBan) > 0) {
        sql += QStringLiteral("  and cheques.COD_BANCO=:BANCO");
        p.insert(QStringLiteral("BANCO"), inteiro(GBan));
    }
    if (inteiro(GAge) > 0) {
        sql += QStringLiteral("  and cheques.COD_AGENCIA=:AGENCIA");
        p.insert(QStringLiteral("AGENCIA"), inteiro(GAge));
    }
    // any text works: quotes, % and _ are searched as typed
    // letter case and accents do not count
    if (!GNom->text().isEmpty()) {
        sql += QStringLiteral("  and ") + widgets::SearchBar::likeClause(QStringLiteral("cheques.NOME"), QStringLiteral("NOME"));
        p.insert(QStringLiteral("NOME"), widgets::SearchBar::likeAnywhere(GNom->text()));
    }
    if (!GRNo->text().isEmpty()) {
        sql += QStringLiteral("  and ") +
               widgets::SearchBar::likeClause(QStringLiteral("cheques.REPASSE"), QStringLiteral("REP_PARA"));
        p.insert(QStringLiteral("REP_PARA"), widgets::SearchBar::likeAnywhere(GRNo->text()));
    }
    if (!GVal->value().isZero()) {
        sql += QStringLiteral("  and cheques.valor=:Val");
        p.insert(QStringLiteral("VAL"), QVariant::fromValue(GVal->value()));
    }
    // Em Aberto "Não" keeps written-off cheques (SITUACAO 'S') and "Sim" keeps open ones ('N').
    // Devolvidos maps directly: "Não" to 'N' and "Sim" to 'S'. Index 0 adds nothing.
    if (GAbe->currentIndex() == 1) sql += QStringLiteral("  and (cheques.SITUACAO='S') ");
    if (GAbe->currentIndex() == 2) sql += QStringLiteral("  and (cheques.SITUACAO='N') ");
    if (GDev->currentIndex() == 1) sql += QStringLiteral("  and (cheques.Devolvido='N') ");
    if (GDev->currentIndex() == 2) sql += QStringLiteral("  and (cheques.Devolvido='S') ");
    // The ORDER BY suffix goes last, after every condition; ordem is within 0..5 here.
    sql += QLatin1String(kSufixos[ordem]);

    data::Dataset& q = *FDQuery;
    // The dataset is closed before its SQL and parameters change, then reopened with the new text.
    q.close();
    q.setSql(sql);
    for (auto it = p.cbegin(); it != p.cend(); ++it) q.setParam(it.key(), it.value());
    q.open();
    // In Sequencia order the highest register number sorts last, so the cursor is moved to the
    // last row.
    if (ordem == Sequencia) q.last();
}

// New and double-click share this path. The flags in principal_ tell the capture what to open, and
// they are reset once it returns so they do not carry into a later capture.
void TFCadCheques::abreCaptura(bool novo, int sequencia) {
    principal_.Chq_Novo = novo;
    principal_.Chq_Seq = sequencia;
    {
        // The dialog lives only inside this block, so it is destroyed before the list is read
        // again. It receives its own copy of principal_, since its constructor takes the value by
        // value.
        TFCadCheques1 captura(conexao_, principal_, this);
        widgets::showModal(captura);
    }
    // refresh keeps the current SQL and filters; a full search builds the query only when none is
    // open yet.
    if (FDQuery->isActive()) FDQuery->refresh();
    else BBuscaClick();
    ++capturas_;  // what the capture stored is on the list already
    principal_.Chq_Novo = false;
    principal_.Chq_Seq = 0;
}

void TFCadCheques::BNovoClick() { abreCaptura(true, 0); }

void TFCadCheques::DBGrid1DblClick() {
    // Opens the row at the dataset cursor; an empty or closed list opens nothing.
    if (!FDQuery->isActive() || FDQuery->isEmpty()) return;
    abreCaptura(false, (*FDQuery)[QStringLiteral("SEQUENCIA")].asInt());
}

QVariant TFCadCheques::frxReport1GetValue(const QString& nome) const {
    // Names compare regardless of case. Dono comes from principal_, the listed names resolve to an
    // empty string, and any other name gives an invalid QVariant.
    if (nome.compare(QLatin1String("Dono"), Qt::CaseInsensitive) == 0) return principal_.Dono;
    for (const char* v : {"SubTitulo", "Raz", "Cab1", "Cab2", "Cab3", "Cab4", "Tex1", "Tex2", "Tex3"})
        if (nome.compare(QLatin1String(v), Qt::CaseInsensitive) == 0) return QString();
    return QVariant();
}

cheques::ListaCheques TFCadCheques::listaEscolhida() const {
    return GDev->currentIndex() == 2 ? cheques::ListaCheques::Devolvidos : cheques::ListaCheques::Geral;
}

// The print date is a parameter, defaulting to today, so the same rows can be laid out for a given
// date.
report::Prepared TFCadCheques::preparaImpressao(const QDate& dataImpressao) const {
    report::PrepareOptions o;
    o.printDate = dataImpressao;
    // Every variable is filled by asking frxReport1GetValue, so the names and their values are
    // defined in one place.
    for (const char* v : {"Dono", "SubTitulo", "Raz", "Cab1", "Cab2", "Cab3", "Cab4", "Tex1", "Tex2", "Tex3"})
        o.variables.insert(QLatin1String(v), frxReport1GetValue(QLatin1String(v)));
    // Rows come from FDQuery as it stands, so the printout follows the filters and order of the
    // last search.
    report::DatasetRows linhas(*FDQuery);
    return report::prepare(cheques::layoutCheques(listaEscolhida()), linhas, o);
}

void TFCadCheques::BImprClick() {
    // Nothing is printed without rows, or when the current row has no positive register number.
    if (!FDQuery->isActive() || FDQuery->isEmpty()) return;
    const data::Field& seq = (*FDQuery)[QStringLiteral("SEQUENCIA")];
    if (seq.isNull() || seq.asInt() <= 0) return;
    // The button stays disabled while the preview runs. Religa's destructor enables it again on
    // every way out of this method, exceptions included.
    BImpr->setEnabled(false);
    struct Religa {
        QPushButton* b;
        ~Religa() { b->setEnabled(true); }
    } religa{BImpr};
    const report::Prepared p = preparaImpressao();
    report::showPreview(p, this, principal_.DirAplic, QStringLiteral("Cheques"));
}
