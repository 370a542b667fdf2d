// Menu registry (ZEL_MENU), the administrators' refresh and the enforcement of grants.
#include "access/MenuRegistry.h"
#include "platform/data/Query.h"
#include "support/TestDb.h"
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace acesso;

namespace {

// A main window whose menu has the shape of the program's: four menus, a separator,
// a third level under "Cheques Recebidos".
struct Janela {
    // The window owns the menu bar and every menu and action that menu() and item() create. bar is
    // declared after w, so it is initialised from an already built window.
    QMainWindow w;
    QMenuBar* bar = w.menuBar();
    // With pai null the menu goes on the bar as a top level. The QMenu gets nome plus "_menu" and
    // its menuAction gets nome itself, so acao and the registry find a submenu under the same kind
    // of name as a plain item.
    QMenu* menu(QMenu* pai, const QString& caption, const char* nome) {
        QMenu* m = pai ? pai->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(QLatin1String(nome) + QStringLiteral("_menu"));
        m->menuAction()->setObjectName(QLatin1String(nome));
        return m;
    }
    QAction* item(QMenu* m, const QString& caption, const char* nome) {
        QAction* a = m->addAction(caption);
        a->setObjectName(QLatin1String(nome));
        return a;
    }
    // Searches every QAction under the window by object name and returns null when none matches.
    // Callers dereference the result at once, so a name passed here must have been set in the
    // constructor or by the test.
    QAction* acao(const char* nome) { return w.findChild<QAction*>(QLatin1String(nome)); }

    // The separator in Cadastros takes no number: kRegistro has Parâmetros at 1.3.0, right after
    // Agências at 1.2.0.
    Janela() {
        QMenu* cad = menu(nullptr, QStringLiteral("&Cadastros"), "Cadastros1");
        item(cad, QStringLiteral("&Bancos"), "Bancos1");
        item(cad, QStringLiteral("&Agências"), "Agncias1");
        cad->addSeparator();
        item(cad, QStringLiteral("&Parâmetros"), "Parmetros1");
        QMenu* mov = menu(nullptr, QStringLiteral("&Movimentação"), "Movimentao1");
        item(mov, QStringLiteral("&Movimentação Bancária"), "MovimentaoBancria1");
        QMenu* chq = menu(mov, QStringLiteral("&Cheques Recebidos"), "ChequesRecebidos1");
        item(chq, QStringLiteral("&Manutenção de Cheques"), "ManutenodeCheques1");
        item(mov, QStringLiteral("Manutenção de &Feriados"), "ManutenodeFeriados1");
        QMenu* rel = menu(nullptr, QStringLiteral("&Relatórios"), "Relatrios1");
        item(rel, QStringLiteral("&Extrato"), "Extrato1");
        QMenu* adm = menu(nullptr, QStringLiteral("&Administração"), "Administrao1");
        item(adm, QStringLiteral("&Controle de Usuários"), "ControledeUsurios1");
        item(adm, QStringLiteral("&Troca de Senha"), "rocadeUsurio1");
        item(adm, QStringLiteral("WebTeste"), "WebTeste1");
    }
};

// The registry expected after the first capture, in NIVEL1, NIVEL2, NIVEL3 order and in the format
// registro() builds. Descriptions are the captions without '&'. The only third level is 2.2.1,
// under Cheques Recebidos.
const QStringList kRegistro = {
    "1.0.0 Cadastros Cadastros1",          "1.1.0 Bancos Bancos1",
    "1.2.0 Agências Agncias1",             "1.3.0 Parâmetros Parmetros1",
    "2.0.0 Movimentação Movimentao1",      "2.1.0 Movimentação Bancária MovimentaoBancria1",
    "2.2.0 Cheques Recebidos ChequesRecebidos1", "2.2.1 Manutenção de Cheques ManutenodeCheques1",
    "2.3.0 Manutenção de Feriados ManutenodeFeriados1",
    "3.0.0 Relatórios Relatrios1",         "3.1.0 Extrato Extrato1",
    "4.0.0 Administração Administrao1",    "4.1.0 Controle de Usuários ControledeUsurios1",
    "4.2.0 Troca de Senha rocadeUsurio1",  "4.3.0 WebTeste WebTeste1",
};

// Keeps the last space-separated section because descriptions contain spaces. "2.2.1 Manutenção de
// Cheques ManutenodeCheques1" gives "ManutenodeCheques1".
QStringList nomes(const QStringList& registro) {
    QStringList r;
    for (const QString& l : registro) r << l.section(' ', -1);
    return r;
}

// Each test gets a fresh database and window. c is a reference into db, so db must be declared
// first.
class Menu : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    Janela j;

    // Formats each row like kRegistro, so a whole registry is checked with one comparison.
    QStringList registro() {
        QStringList r;
        data::Query q(c, QStringLiteral("select * from ZEL_MENU order by NIVEL1, NIVEL2, NIVEL3"));
        for (q.open(); !q.eof(); q.next())
            r << QStringLiteral("%1.%2.%3 %4 %5")
                     .arg(q.asString("NIVEL1"), q.asString("NIVEL2"), q.asString("NIVEL3"), q.asString("DESCRICAO"),
                          q.asString("ITEM_MENU"));
        return r;
    }
    // A removed row reads as 0 here, which StaleRegistryRowsAreRemoved relies on.
    int codMenu(const QString& item) {
        return c.scalar(QStringLiteral("select COD_MENU from ZEL_MENU where ITEM_MENU = :i"), {{"i", item}}).toInt();
    }
    // grants as "perfil/usuario ITEM_MENU", in a stable order
    QStringList concessoes(int perfil) {
        QStringList r;
        // Tests compare this with sorted() lists of "0 name". That matches the query order only
        // because every such entry shares the user 0 prefix.
        data::Query q(c, QStringLiteral("select * from ZEL_ACESSO where COD_PERFIL = :p order by ITEM_MENU, COD_USUARIO, SEQUENCIA"));
        q.setParam("p", perfil);
        for (q.open(); !q.eof(); q.next()) r << q.asString("COD_USUARIO") + QLatin1Char(' ') + q.asString("ITEM_MENU");
        return r;
    }
    // COD_MENU is looked up in the registry at insert time. For an unregistered item such as
    // Sumiu1 it is whatever codMenu returns for no row.
    void concede(int perfil, int usuario, const QString& item) {
        c.execute(QStringLiteral("insert into ZEL_ACESSO (SEQUENCIA, COD_PERFIL, COD_USUARIO, COD_MENU, ITEM_MENU, NUM_ATU) "
                                 "values (0, :p, :u, :m, :i, 1)"),
                  {{"p", perfil}, {"u", usuario}, {"m", codMenu(item)}, {"i", item}});
    }
    // Looks only at the kRegistro names and keeps menu order, so the result compares directly with
    // nomes(kRegistro). Entries a test adds later are ignored.
    QStringList habilitados() {
        QStringList r;
        for (const QString& n : nomes(kRegistro))
            if (j.acao(n.toLatin1().constData())->isEnabled()) r << n;
        return r;
    }
    // The capture runs first so the registry matches the window before profile 1, user 2,
    // privileged, is refreshed. Calling it again after changing the menu re-syncs both.
    void entraAdministrador() {
        CapturaMenu(j.bar, c, nullptr, nullptr);
        LiberaMenu(j.bar, c, 1, 2, true);
    }
};

// Takes the list by value and sorts the copy.
QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

} // namespace

TEST_F(Menu, FirstPrivilegedSignInRegistersEveryEntryAndGrantsItToProfileOne) {
    QPlainTextEdit M1;
    QTreeWidget TreeView1;
    M1.setPlainText(QStringLiteral("old"));
    // The capture fills M1 and TreeView1 only when they are passed. The line count checked below
    // proves "old" was replaced, not appended to.
    CapturaMenu(j.bar, c, &M1, &TreeView1);
    LiberaMenu(j.bar, c, 1, 2, true);

    EXPECT_EQ(registro(), kRegistro);
    QStringList esperadas;
    for (const QString& n : nomes(kRegistro)) esperadas << QStringLiteral("0 ") + n;
    EXPECT_EQ(concessoes(1), sorted(esperadas));
    // Joining on both COD_MENU and ITEM_MENU checks that every grant carries the code of its own
    // registry row, with NUM_ATU 1.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from ZEL_ACESSO a join ZEL_MENU m on m.COD_MENU = a.COD_MENU "
                                      "and m.ITEM_MENU = a.ITEM_MENU where a.NUM_ATU = 1")).toInt(), kRegistro.size());
    EXPECT_EQ(habilitados(), nomes(kRegistro));

    const QStringList linhas = M1.toPlainText().split('\n');
    ASSERT_EQ(linhas.size(), kRegistro.size());
    // Each line holds the levels less one as two digits, then the description padded to 50
    // characters, then the name. Cadastros is 1.0.0 and nine characters long, so it gives 00.00.00
    // and 41 spaces. Manutenção de Cheques is 2.2.1, so it gives 01.01.00.
    EXPECT_EQ(linhas[0], QStringLiteral("00.00.00-Cadastros") + QString(41, ' ') + QStringLiteral("-Cadastros1"));
    EXPECT_EQ(linhas[7], QStringLiteral("01.01.00-Manutenção de Cheques") + QString(29, ' ') + QStringLiteral("-ManutenodeCheques1"));
    EXPECT_EQ(linhas[9], QStringLiteral("02.00.00-Relatórios") + QString(40, ' ') + QStringLiteral("-Relatrios1"));
    // A longer description is cut to 50 characters. Levels 2, 3, 4 print as 01.02.03, and of the
    // 60 x's only 50 are kept.
    EXPECT_EQ(linhaMenu(2, 3, 4, QString(60, 'x'), QStringLiteral("X1")),
              QStringLiteral("01.02.03-") + QString(50, 'x') + QStringLiteral("-X1"));

    // The tree has one top item per menu. Movimentação holds three children, the second being
    // Cheques Recebidos with its third level. Branches with children are expanded.
    ASSERT_EQ(TreeView1.topLevelItemCount(), 4);
    QTreeWidgetItem* mov = TreeView1.topLevelItem(1);
    EXPECT_EQ(mov->text(0), QStringLiteral("Movimentação"));
    ASSERT_EQ(mov->childCount(), 3);
    EXPECT_EQ(mov->child(1)->child(0)->text(0), QStringLiteral("Manutenção de Cheques"));
    EXPECT_TRUE(mov->isExpanded());
    EXPECT_TRUE(mov->child(1)->isExpanded());
}

// the registry follows the menu: a renamed or moved entry keeps its row and its code
TEST_F(Menu, RenamedOrMovedEntryKeepsItsCode) {
    entraAdministrador();
    const int bancos = codMenu("Bancos1"), extrato = codMenu("Extrato1");
    j.acao("Bancos1")->setText(QStringLiteral("&Bancos e Contas"));
    QMenu* rel = j.acao("Relatrios1")->menu();
    // addAction appends Disponibilidades and insertAction moves it before Extrato. The next line
    // depends on that order, since actions().first() must be the new entry. It then takes 3.1.0
    // and pushes Extrato to 3.2.0.
    rel->insertAction(j.acao("Extrato1"), rel->addAction(QStringLiteral("&Disponibilidades")));
    rel->actions().first()->setObjectName(QStringLiteral("Disponibilidades1"));
    // Rows are matched by ITEM_MENU, so the codes stay while descriptions and levels follow the
    // menu. The new entry is also granted to profile 1.
    entraAdministrador();
    EXPECT_EQ(codMenu("Bancos1"), bancos);
    EXPECT_EQ(codMenu("Extrato1"), extrato);
    const QStringList r = registro();
    EXPECT_TRUE(r.contains(QStringLiteral("1.1.0 Bancos e Contas Bancos1")));
    EXPECT_TRUE(r.contains(QStringLiteral("3.1.0 Disponibilidades Disponibilidades1")));
    EXPECT_TRUE(r.contains(QStringLiteral("3.2.0 Extrato Extrato1")));
    EXPECT_EQ(r.size(), kRegistro.size() + 1);
    EXPECT_EQ(concessoes(1).size(), kRegistro.size() + 1);
}

// An error ends the walk of its level only: a caption too long for DESCRICAO fails there
TEST_F(Menu, AnErrorEndsTheWalkOfItsLevelSilently) {
    struct Caso {
        const char* onde;
        QStringList faltam;   // entries left unregistered
    };
    // A failing second-level entry drops the rest of Movimentação, including its submenu and
    // Feriados, but Relatórios still registers. A failing top-level entry drops every later
    // top-level menu, while Cadastros and Movimentação stay.
    const Caso casos[] = {
        {"ManutenodeCheques1", {"ManutenodeCheques1"}},                                   // third level: next sub-entry goes on
        {"MovimentaoBancria1", {"MovimentaoBancria1", "ChequesRecebidos1", "ManutenodeCheques1", "ManutenodeFeriados1"}},
        {"Relatrios1", {"Relatrios1", "Extrato1", "Administrao1", "ControledeUsurios1", "rocadeUsurio1", "WebTeste1"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.onde);
        // Each case uses its own database and window, so rows left by an earlier case cannot
        // count.
        testsupport::TestDb outro;
        Janela janela;
        janela.acao(k.onde)->setText(QString(101, 'x'));
        CapturaMenu(janela.bar, outro.conn(), nullptr, nullptr);
        QStringList esperados = nomes(kRegistro);
        for (const QString& f : k.faltam) esperados.removeAll(f);
        QStringList achados;
        data::Query q(outro.conn(), QStringLiteral("select ITEM_MENU from ZEL_MENU order by NIVEL1, NIVEL2, NIVEL3"));
        for (q.open(); !q.eof(); q.next()) achados << q.asString("ITEM_MENU");
        EXPECT_EQ(achados, esperados);
    }
}

TEST_F(Menu, ProfileWithoutGrantsSeesEveryRegisteredEntryDisabled) {
    CapturaMenu(j.bar, c, nullptr, nullptr);
    // an entry the registry does not know is left alone
    QAction* novo = j.acao("Relatrios1")->menu()->addAction(QStringLiteral("Novo"));
    novo->setObjectName(QStringLiteral("Novo1"));
    // a privileged user of profile 2 refreshes profile 1 but is held to his own profile's grants
    LiberaMenu(j.bar, c, 2, 9, true);
    // Novo1 was added after the capture and is not registered by LiberaMenu, so profile 1 still
    // holds exactly the kRegistro grants.
    EXPECT_EQ(concessoes(1).size(), kRegistro.size());
    EXPECT_EQ(habilitados(), QStringList());
    EXPECT_TRUE(novo->isEnabled());
    // a later sign-in of profile 1 enables them again
    LiberaMenu(j.bar, c, 1, 2, false);
    EXPECT_EQ(habilitados(), nomes(kRegistro));
}

// Decision: a grant of the profile (COD_USUARIO 0) serves every user of the profile;
// a user grant serves only its own user.
TEST_F(Menu, ProfileGrantsServeTheProfileUserGrantsOnlyTheirUser) {
    entraAdministrador();
    concede(2, 0, "Cadastros1");
    concede(2, 0, "Bancos1");
    concede(2, 5, "Relatrios1");
    concede(2, 5, "Extrato1");
    LiberaMenu(j.bar, c, 2, 5, false);
    EXPECT_EQ(habilitados(), (QStringList{"Cadastros1", "Bancos1", "Relatrios1", "Extrato1"}));
    LiberaMenu(j.bar, c, 2, 6, false);
    EXPECT_EQ(habilitados(), (QStringList{"Cadastros1", "Bancos1"}));
}

// Profile 1 ends with exactly one profile grant per entry; other profiles are untouched.
TEST_F(Menu, PrivilegedSignInRebuildsTheGrantsOfProfileOne) {
    entraAdministrador();
    // Taken before the rebuild to show that the existing row survives rather than being deleted
    // and inserted again.
    const QVariant seqBancos =
        c.scalar(QStringLiteral("select SEQUENCIA from ZEL_ACESSO where COD_PERFIL = 1 and ITEM_MENU = 'Bancos1'"));
    concede(1, 2, "Relatrios1");                 // a user grant of profile 1
    concede(1, 0, "Agncias1");                   // a duplicate
    c.execute(QStringLiteral("insert into ZEL_ACESSO (SEQUENCIA, COD_PERFIL, COD_USUARIO, COD_MENU, ITEM_MENU, NUM_ATU) "
                             "values (0, 1, 0, 999, 'Sumiu1', 1)"));   // an entry no longer registered
    c.execute(QStringLiteral("delete from ZEL_ACESSO where COD_PERFIL = 1 and ITEM_MENU = 'Extrato1'"));
    concede(2, 7, "Relatrios1");
    concede(2, 0, "Sumiu1");

    // The rebuild removes the user grant, the duplicate and the grant for the unregistered Sumiu1,
    // and restores the deleted Extrato1.
    LiberaMenu(j.bar, c, 1, 2, true);
    QStringList esperadas;
    for (const QString& n : nomes(kRegistro)) esperadas << QStringLiteral("0 ") + n;
    EXPECT_EQ(concessoes(1), sorted(esperadas));
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from ZEL_ACESSO where COD_PERFIL = 1 and NUM_ATU = 1")).toInt(),
              kRegistro.size());
    EXPECT_EQ(c.scalar(QStringLiteral("select SEQUENCIA from ZEL_ACESSO where COD_PERFIL = 1 and ITEM_MENU = 'Bancos1'")),
              seqBancos);
    // Profile 2 keeps everything, even its grant for an unregistered entry. "7 Relatrios1" comes
    // first because the query orders by ITEM_MENU before user.
    EXPECT_EQ(concessoes(2), (QStringList{"7 Relatrios1", "0 Sumiu1"}));
}

// A registry row naming something of the window that is not a menu entry is stale: it
// goes, with the first grant of the profile for it. A row naming nothing is skipped.
TEST_F(Menu, StaleRegistryRowsAreRemoved) {
    entraAdministrador();
    // A label child named Panel1 is found in the window by name but is not a menu entry.
    auto* painel = new QLabel(&j.w);
    painel->setObjectName(QStringLiteral("Panel1"));
    // Both rows use NIVEL1 9, so they sort after the real entries.
    for (const char* n : {"Panel1", "Fantasma1"}) {
        c.execute(QStringLiteral("insert into ZEL_MENU (COD_MENU, NIVEL1, NIVEL2, NIVEL3, DESCRICAO, ITEM_MENU) "
                                 "values (0, 9, 0, 0, 'x', :i)"), {{"i", QString::fromLatin1(n)}});
        concede(3, 0, QString::fromLatin1(n));
        concede(3, 4, QString::fromLatin1(n));
    }
    // The cleanup also runs on a non-privileged sign-in.
    LiberaMenu(j.bar, c, 3, 4, false);
    EXPECT_EQ(codMenu("Panel1"), 0);
    EXPECT_NE(codMenu("Fantasma1"), 0);
    // Only profile 3's user 0 grant for Panel1 goes; user 4's stays. Fantasma1 names nothing in
    // the window, so it and both its grants are kept.
    EXPECT_EQ(concessoes(3), (QStringList{"0 Fantasma1", "4 Fantasma1", "4 Panel1"}));
    EXPECT_TRUE(painel->isEnabled());
    // The registry now holds the real entries plus Fantasma1.
    EXPECT_EQ(registro().size(), kRegistro.size() + 1);
}
