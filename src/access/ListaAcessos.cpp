/*
 * Builds and saves an access list. carregaLista reads every menu entry in level order into an
 * in-memory dataset. Each entry is marked blocked, granted by the profile or granted to the user,
 * using item-name sets that concedidos reads from ZEL_ACESSO. trocaRamo toggles a row and, for
 * first- and second-level rows, the rows under it. gravaConcessoes replaces the stored grants of a
 * profile and user with the rows in a given state. The state texts are at once the shown value,
 * the colour key and the filter when saving.
 */
#include "access/ListaAcessos.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Controles.h"
#include "platform/widgets/FocusKeys.h"
#include "platform/widgets/Guard.h"
#include "platform/widgets/JanelaCadastro.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace acesso {

// These texts are compared as stored values in corDoEstado, trocaRamo and gravaConcessoes. Each
// fits the 15 characters of the Acesso column.
QString estadoBloqueado() { return QStringLiteral("< Bloqueado >"); }
QString estadoLiberadoPerfil() { return QStringLiteral("Liberado-Perfil"); }
QString estadoLiberadoUsuario() { return QStringLiteral("Liberado-Usuár."); }

// Any text other than the three states gets an invalid colour.
QColor corDoEstado(const QString& estado) {
    if (estado == estadoLiberadoPerfil()) return QColor(0, 0, 255);
    if (estado == estadoLiberadoUsuario()) return QColor(0, 128, 0);
    if (estado == estadoBloqueado()) return QColor(255, 0, 0);
    return QColor();
}

// Three blanks for each non-zero lower level: a third-level row under a second-level row gets 6.
// That is why Descricao is 106 wide.
QString descricaoRecuada(const QString& descricao, int nivel2, int nivel3) {
    QString recuo;
    if (nivel2 > 0) recuo += QStringLiteral("   ");
    if (nivel3 > 0) recuo += QStringLiteral("   ");
    return recuo + descricao;
}

// A profile grant becomes blocked; anything else, including a user grant, becomes a profile grant.
// The branch is found by walking forward from the current row, so the list must be in level order.
// The cursor ends on the first row outside the branch, or at the end.
void trocaRamo(data::Dataset& lista) {
    if (!lista.isActive() || lista.isEmpty()) return;
    const int n1 = lista[QStringLiteral("NIVEL1")].asInt();
    const int n2 = lista[QStringLiteral("NIVEL2")].asInt();
    const int n3 = lista[QStringLiteral("NIVEL3")].asInt();
    const QString novo =
        lista[QStringLiteral("Acesso")].asString() == estadoLiberadoPerfil() ? estadoBloqueado() : estadoLiberadoPerfil();
    const auto muda = [&] {
        lista.edit();
        lista[QStringLiteral("Acesso")].setValue(novo);
        lista.post();
    };
    if (n3 > 0) {  // a third-level entry: itself only
        muda();
        return;
    }
    // the row and the rows under it: same menu (and, below a second-level row, same submenu)
    const auto noRamo = [&] {
        // From row (2,0,0) every row with NIVEL1 2 changes. From row (2,1,0) only the (2,1,x) rows
        // change, and the walk stops at (2,2,0).
        return lista[QStringLiteral("NIVEL1")].asInt() == n1 &&
               (n2 == 0 || lista[QStringLiteral("NIVEL2")].asInt() == n2);
    };
    // Controls are re-enabled both after the loop and before rethrowing, so a failing post does
    // not leave them disabled.
    lista.disableControls();
    try {
        muda();
        // next() first, because the current row has already changed.
        for (lista.next(); !lista.eof() && noRamo(); lista.next()) muda();
    } catch (...) {
        lista.enableControls();
        throw;
    }
    lista.enableControls();
}

namespace {

QList<data::FieldDef> colunasDaLista() {
    using data::DataType;
    return {{QStringLiteral("COD_PERFIL"), DataType::Integer},  {QStringLiteral("COD_USUARIO"), DataType::Integer},
            {QStringLiteral("COD_MENU"), DataType::Integer},    {QStringLiteral("NIVEL1"), DataType::Integer},
            {QStringLiteral("NIVEL2"), DataType::Integer},      {QStringLiteral("NIVEL3"), DataType::Integer},
            {QStringLiteral("ITEM_MENU"), DataType::String, 100},
            // the registry's 100 characters and the indentation
            {QStringLiteral("Descricao"), DataType::String, 106},
            {QStringLiteral("Acesso"), DataType::String, 15},
            {QStringLiteral("LIBERA_PERFIL"), DataType::String, 1}};
}

} // namespace

JanelaAcessos::JanelaAcessos(data::Connection& c, QWidget* parent, const QString& titulo, const QString& rotulo,
                             const QString& nomeBusca)
    : QDialog(parent), conn_(c) {
    setWindowTitle(titulo);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    // No connection: the list exists only in memory.
    Lista = new data::Dataset(nullptr, this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->createInMemory(colunasDaLista());

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(4, 2, 4, 2);
    auto* rotuloCodigo = new QLabel(rotulo, Panel1);
    GUsu = widgets::campo(Panel1, QStringLiteral("GUsu"));
    // At most 9 digits, so the largest entry, 999,999,999, still fits in an int for
    // codigoDigitado.
    GUsu->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), GUsu));
    GUsu->setAlignment(Qt::AlignRight);
    GUsu->setMaximumWidth(80);
    rotuloCodigo->setBuddy(GUsu);
    botaoBusca = widgets::botao(Panel1, nomeBusca, QStringLiteral("..."));
    botaoBusca->setToolTip(QStringLiteral("Consulta"));
    botaoBusca->setMaximumWidth(32);
    LUsu = new QLabel(Panel1);
    LUsu->setObjectName(QStringLiteral("LUsu"));
    LUsu->setMinimumWidth(220);
    LUsu->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: navy; font-weight: bold; "
                                       "padding: 2px 6px; }"));
    botoes = new QHBoxLayout;
    DBNavigator1 =
        new widgets::DBNavigator(Panel1, widgets::DBNavigator::Moves | (1u << widgets::DBNavigator::Refresh));
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    BGrava = widgets::botao(Panel1, QStringLiteral("BGrava"), QStringLiteral("&Grava"));
    BSai = widgets::botao(Panel1, QStringLiteral("BSai"), QStringLiteral("&Saída"));
    barra->addWidget(rotuloCodigo);
    barra->addWidget(GUsu);
    barra->addWidget(botaoBusca);
    barra->addWidget(LUsu, 1);
    barra->addLayout(botoes);
    barra->addWidget(DBNavigator1);
    barra->addWidget(BGrava);
    barra->addWidget(BSai);

    DBGrid1 = new widgets::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setRowSelect(true);
    DBGrid1->setDataset(Lista, {{QStringLiteral("Descricao"), QStringLiteral("Descrição"), 56},
                                {QStringLiteral("Acesso"), QStringLiteral("Acesso"), 20}});
    // Colours come from the grid's per-cell hook.
    DBGrid1->cellColors = [this](int row, const data::Field& f, bool selected) {
        return DBGrid1DrawColumnCell(row, f, selected);
    };
    DBNavigator1->setDataset(Lista);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(Panel1);
    layout->addWidget(DBGrid1, 1);

    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, widgets::guarded([this] { DBGrid1DblClick(); }));
    connect(BGrava, &QPushButton::clicked, this, widgets::guarded([this] { BGravaClick(); }));
    connect(BSai, &QPushButton::clicked, this, [this] { BSaiClick(); });
    // the list lives in memory: refreshing it means reading the grants again
    connect(DBNavigator1->button(widgets::DBNavigator::Refresh), &QToolButton::clicked, this,
            widgets::guarded([this] { recarrega(); }));
    widgets::installFocusKeys(this);
    resize(760, 520);
}

void JanelaAcessos::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (mostrada_ || e->spontaneous()) return;
    mostrada_ = true;
    widgets::centraSobre(*this, parentWidget());
    // Called directly, not guarded, because FormShow only clears widgets.
    FormShow();
}

// The dialog opens with no list and no name.
void JanelaAcessos::FormShow() {
    esvaziaLista();
    LUsu->clear();
    GUsu->setFocus();
}

void JanelaAcessos::BSaiClick() { reject(); }

widgets::DBGrid::Colors JanelaAcessos::DBGrid1DrawColumnCell(int row, const data::Field& field, bool) const {
    // the selected row keeps the grid's selection colours
    if (field.fieldName().compare(QLatin1String("Acesso"), Qt::CaseInsensitive) != 0 || row == Lista->recNo())
        return {};
    return {corDoEstado(field.valueAt(row).toString()), QColor()};
}

int JanelaAcessos::codigoDigitado() const {
    bool ok = false;
    const int v = GUsu->text().trimmed().toInt(&ok);
    // Empty or unreadable text gives 0.
    return ok ? v : 0;
}

void JanelaAcessos::esvaziaLista() {
    // A pending edit is dropped before the close; reopening leaves the list ready for appends.
    Lista->cancel();
    Lista->close();
    Lista->open();
}

QSet<QString> JanelaAcessos::concedidos(int perfil, int usuario) {
    QSet<QString> r;
    data::Query q(conn_, QStringLiteral("select ITEM_MENU from ZEL_ACESSO Where COD_PERFIL=:Per and COD_USUARIO=:Usu"));
    q.setParam(QStringLiteral("Per"), perfil);
    q.setParam(QStringLiteral("Usu"), usuario);
    // Empty when the pair has no grants.
    for (q.open(); !q.eof(); q.next()) r.insert(q.asString(QStringLiteral("ITEM_MENU")));
    return r;
}

void JanelaAcessos::carregaLista(int perfil, int usuario, const QSet<QString>& doPerfil,
                                 const QSet<QString>& doUsuario) {
    esvaziaLista();
    data::Query q(conn_, QStringLiteral("select * from ZEL_Menu Order By NIVEL1,NIVEL2,NIVEL3"));
    Lista->disableControls();
    try {
        for (q.open(); !q.eof(); q.next()) {
            const QString item = q.asString(QStringLiteral("ITEM_MENU"));
            const int n2 = q.asInt(QStringLiteral("NIVEL2")), n3 = q.asInt(QStringLiteral("NIVEL3"));
            QString estado = estadoBloqueado();
            // The user set is checked last, so an item in both sets shows as a user grant, while
            // LIBERA_PERFIL still records the profile grant as S.
            if (doPerfil.contains(item)) estado = estadoLiberadoPerfil();
            if (doUsuario.contains(item)) estado = estadoLiberadoUsuario();
            // One list row per menu row in NIVEL1, NIVEL2, NIVEL3 order, the order trocaRamo
            // relies on.
            Lista->append();
            (*Lista)[QStringLiteral("COD_PERFIL")].setValue(perfil);
            (*Lista)[QStringLiteral("COD_USUARIO")].setValue(usuario);
            (*Lista)[QStringLiteral("COD_MENU")].setValue(q.value(QStringLiteral("COD_MENU")));
            (*Lista)[QStringLiteral("NIVEL1")].setValue(q.value(QStringLiteral("NIVEL1")));
            (*Lista)[QStringLiteral("NIVEL2")].setValue(n2);
            (*Lista)[QStringLiteral("NIVEL3")].setValue(n3);
            (*Lista)[QStringLiteral("ITEM_MENU")].setValue(item);
            (*Lista)[QStringLiteral("Descricao")].setValue(
                descricaoRecuada(q.asString(QStringLiteral("DESCRICAO")), n2, n3));
            (*Lista)[QStringLiteral("Acesso")].setValue(estado);
            (*Lista)[QStringLiteral("LIBERA_PERFIL")].setValue(doPerfil.contains(item) ? QStringLiteral("S")
                                                                                       : QStringLiteral("N"));
            Lista->post();
        }
        // The cursor starts at the top once loading ends.
        Lista->first();
    } catch (...) {
        // A failure drops the half-filled row before the controls return and the error goes on.
        Lista->cancel();
        Lista->enableControls();
        throw;
    }
    Lista->enableControls();
}

// The old grants go and the new ones come in one transaction: an error half-way
// (the database's text is shown by the caller's guard) leaves the grants as they were.
void JanelaAcessos::gravaConcessoes(int perfil, int usuario, const QString& estado) {
    // With an empty list the stored grants are not even deleted.
    if (!Lista->isActive() || Lista->isEmpty()) return;
    const data::Field& acesso = (*Lista)[QStringLiteral("Acesso")];
    const data::Field& codMenu = (*Lista)[QStringLiteral("COD_MENU")];
    const data::Field& item = (*Lista)[QStringLiteral("ITEM_MENU")];
    const data::Field& perfilDaLinha = (*Lista)[QStringLiteral("COD_PERFIL")];
    conn_.retrying([&] {
        conn_.execute(QStringLiteral("delete from ZEL_ACESSO Where COD_PERFIL=:Per and COD_USUARIO=:Usu"),
                      {{QStringLiteral("Per"), perfil}, {QStringLiteral("Usu"), usuario}});
        data::Dataset ds(&conn_);
        ds.setSql(QStringLiteral("SELECT * FROM ZEL_ACESSO Where Sequencia=:Sequencia"));
        ds.setParam(QStringLiteral("Sequencia"), QVariant());  // no row: only inserts
        ds.open();
        for (int r = 0; r < Lista->recordCount(); ++r) {
            // Only rows in the given state are written. For example, saving with the user-grant
            // state stores only the items marked for the user.
            if (acesso.valueAt(r).toString() != estado) continue;
            ds.append();
            ds[QStringLiteral("SEQUENCIA")].setValue(0);
            // The profile comes from each row, while the user comes from the argument.
            ds[QStringLiteral("COD_PERFIL")].setValue(perfilDaLinha.valueAt(r));
            ds[QStringLiteral("COD_USUARIO")].setValue(usuario);
            ds[QStringLiteral("COD_MENU")].setValue(codMenu.valueAt(r));
            ds[QStringLiteral("ITEM_MENU")].setValue(item.valueAt(r));
            ds.post();
        }
    });
}

} // namespace acesso
