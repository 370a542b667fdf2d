#include "access/MenuRegistry.h"
#include "access/Espacos.h"
#include "platform/data/Dataset.h"
#include "platform/data/Format.h"
#include "platform/data/Query.h"
#include "platform/data/Unicidade.h"
#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSet>
#include <QTreeWidget>
#include <exception>
#include <vector>

namespace acesso {

namespace {

QList<QAction*> entradas(const QList<QAction*>& actions) {
    QList<QAction*> r;
    for (QAction* a : actions)
        if (a && !a->isSeparator()) r << a;
    return r;
}

QList<QAction*> subEntradas(const QAction* a) { return a->menu() ? entradas(a->menu()->actions()) : QList<QAction*>(); }

QString semAtalho(QString caption) { return caption.remove(QLatin1Char('&')); }

// registers one entry and lists it; entries without a name cannot be found again
// and are listed only
QTreeWidgetItem* registra(data::Connection& c, QPlainTextEdit* M1, QTreeWidget* tree, QTreeWidgetItem* pai,
                          QAction* a, int n, int k, int j) {
    const QString descricao = semAtalho(a->text());
    const QString item = a->objectName();
    if (!item.isEmpty()) GravaMenu(c, n, k, j, descricao, item);
    if (M1) M1->appendPlainText(linhaMenu(n, k, j, descricao, item));
    if (!tree) return nullptr;
    auto* node = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(tree);
    node->setText(0, descricao);
    return node;
}

// every entry of the menu by its name, at any depth
void mapeia(const QList<QAction*>& actions, QHash<QString, QAction*>& porNome) {
    for (QAction* a : entradas(actions)) {
        if (!a->objectName().isEmpty() && !porNome.contains(a->objectName())) porNome.insert(a->objectName(), a);
        if (a->menu()) mapeia(a->menu()->actions(), porNome);
    }
}

struct Registro {
    int codMenu;
    QString item;
};

std::vector<Registro> registros(data::Connection& c) {
    std::vector<Registro> r;
    data::Query q(c, QStringLiteral("select * from ZEL_Menu Order By NIVEL1,NIVEL2,NIVEL3"));
    for (q.open(); !q.eof(); q.next())
        r.push_back({q.asInt(QStringLiteral("COD_MENU")), q.asString(QStringLiteral("ITEM_MENU"))});
    return r;
}

// Profile 1 ends with exactly one profile grant per registry row. Done in one
// transaction, so that another workstation never sees the grants half refreshed and
// two privileged sign-ins at the same moment do not undo each other's work.
void atualizaAdministradores(data::Connection& c) {
    c.retrying([&] {
        c.execute(QStringLiteral("update ZEL_ACESSO set NUM_ATU=0 Where COD_PERFIL=1"));
        data::Query busca(c, QStringLiteral(
            " select SEQUENCIA from ZEL_ACESSO Where COD_PERFIL=1   and COD_USUARIO=0   and COD_MENU=:Cod"
            "   and ITEM_MENU=:Ite"));
        data::Dataset acesso(&c);
        acesso.setSql(QStringLiteral("SELECT * FROM ZEL_ACESSO Where Sequencia=:Sequencia"));
        for (const Registro& r : registros(c)) {
            busca.setParam(QStringLiteral("Cod"), r.codMenu);
            busca.setParam(QStringLiteral("Ite"), r.item.trimmed());
            busca.open();
            const QVariant seq = busca.eof() ? QVariant() : busca.value(QStringLiteral("SEQUENCIA"));
            busca.close();
            acesso.close();
            acesso.setParam(QStringLiteral("Sequencia"), seq);
            acesso.open();
            if (acesso.isEmpty()) {
                acesso.append();
                acesso[QStringLiteral("SEQUENCIA")].setValue(0);
                acesso[QStringLiteral("COD_PERFIL")].setValue(1);
                acesso[QStringLiteral("COD_USUARIO")].setValue(0);
            } else {
                acesso.edit();
            }
            acesso[QStringLiteral("COD_MENU")].setValue(r.codMenu);
            acesso[QStringLiteral("ITEM_MENU")].setValue(r.item);
            acesso[QStringLiteral("NUM_ATU")].setValue(1);
            acesso.post();
        }
        acesso.close();
        c.execute(QStringLiteral("delete from ZEL_ACESSO Where COD_PERFIL=1 and NUM_ATU=0"));
    });
}

// a registry row whose name belongs to something of the window that is not a menu
// entry: the row goes, with the first grant of the profile for it
void removeRegistroVelho(data::Connection& c, const Registro& r, int perfil) {
    c.execute(QStringLiteral("delete from ZEL_Menu Where COD_MENU=:Cod"), {{QStringLiteral("Cod"), r.codMenu}});
    data::Query q(c, QStringLiteral("select * from ZEL_ACESSO Where COD_PERFIL=:Per and ITEM_MENU=:Ite"));
    q.setParam(QStringLiteral("Per"), perfil);
    q.setParam(QStringLiteral("Ite"), r.item);
    q.open();
    const QVariant seq = q.eof() ? QVariant() : q.value(QStringLiteral("SEQUENCIA"));
    q.close();
    if (!seq.isNull())
        c.execute(QStringLiteral("delete from ZEL_ACESSO Where SEQUENCIA=:Sequencia"), {{QStringLiteral("Sequencia"), seq}});
}

} // namespace

QString linhaMenu(int nivel1, int nivel2, int nivel3, const QString& descricao, const QString& itemMenu) {
    const auto dd = [](int n) { return formato::zeros(n, 2); };
    QString codigo;
    if (nivel2 == 0) codigo = dd(nivel1 - 1) + QStringLiteral(".00.00-");
    else if (nivel3 == 0) codigo = dd(nivel1 - 1) + QLatin1Char('.') + dd(nivel2 - 1) + QStringLiteral(".00-");
    else codigo = dd(nivel1 - 1) + QLatin1Char('.') + dd(nivel2 - 1) + QLatin1Char('.') + dd(nivel3 - 1) + QLatin1Char('-');
    return codigo + (descricao + Espacos(50)).left(50) + QLatin1Char('-') + itemMenu;
}

namespace {

void gravaEntrada(data::Connection& c, int nivel1, int nivel2, int nivel3, const QString& descricao,
                  const QString& itemMenu) {
    data::Query q(c, QStringLiteral("select * from ZEL_Menu where ITEM_MENU=:Ite"));
    q.setParam(QStringLiteral("Ite"), itemMenu);
    q.open();
    const QVariant codigo = q.eof() ? QVariant() : q.value(QStringLiteral("COD_MENU"));
    q.close();

    data::Dataset ds(&c);
    ds.setSql(QStringLiteral("SELECT * FROM ZEL_menu Where Cod_Menu=:Codigo"));
    ds.setParam(QStringLiteral("Codigo"), codigo);   // null: no row, ready to insert
    ds.open();
    if (ds.isEmpty()) {
        ds.append();
        ds[QStringLiteral("COD_MENU")].setValue(0);
    } else {
        ds.edit();
    }
    ds[QStringLiteral("NIVEL1")].setValue(nivel1);
    ds[QStringLiteral("NIVEL2")].setValue(nivel2);
    ds[QStringLiteral("NIVEL3")].setValue(nivel3);
    ds[QStringLiteral("DESCRICAO")].setValue(descricao);
    ds[QStringLiteral("ITEM_MENU")].setValue(itemMenu);
    ds.post();
}

} // namespace

void GravaMenu(data::Connection& c, int nivel1, int nivel2, int nivel3, const QString& descricao,
               const QString& itemMenu) {
    // another workstation registering the same entry at the same instant makes the
    // unique index refuse the insert: read again, and the row is there to update
    c.retrying([&] { gravaEntrada(c, nivel1, nivel2, nivel3, descricao, itemMenu); },
               [](const data::DbError& e) { return e.hasCode(data::kDuplicadoIndice); });
}

// An error on an entry ends the walk of its level, silently: at the top level the
// whole walk, at the second level that menu (the walk goes on with the next one), at
// the third level that submenu.
void CapturaMenu(QMenuBar* menu, data::Connection& c, QPlainTextEdit* M1, QTreeWidget* TreeView1) {
    if (M1) M1->clear();
    if (TreeView1) TreeView1->clear();
    if (!menu) return;
    try {
        int n = 0;
        for (QAction* a1 : entradas(menu->actions())) {
            ++n;
            QTreeWidgetItem* no1 = registra(c, M1, TreeView1, nullptr, a1, n, 0, 0);
            try {
                int k = 0;
                for (QAction* a2 : subEntradas(a1)) {
                    ++k;
                    QTreeWidgetItem* no2 = registra(c, M1, TreeView1, no1, a2, n, k, 0);
                    try {
                        int j = 0;
                        for (QAction* a3 : subEntradas(a2)) registra(c, M1, TreeView1, no2, a3, n, k, ++j);
                    } catch (const std::exception&) {
                    }
                }
            } catch (const std::exception&) {
            }
        }
    } catch (const std::exception&) {
    }
    if (TreeView1) TreeView1->expandAll();
}

void LiberaMenu(QMenuBar* menu, data::Connection& c, int perfil, int codigoDoUsuario, bool master) {
    if (master) atualizaAdministradores(c);
    if (!menu) return;

    QHash<QString, QAction*> porNome;
    mapeia(menu->actions(), porNome);
    QWidget* janela = menu->window();

    QSet<QString> liberados;
    {
        data::Query q(c, QStringLiteral(
            "select ITEM_MENU from ZEL_ACESSO Where COD_PERFIL=:Per and (COD_USUARIO=0 or COD_USUARIO=:Usu)"));
        q.setParam(QStringLiteral("Per"), perfil);
        q.setParam(QStringLiteral("Usu"), codigoDoUsuario);
        for (q.open(); !q.eof(); q.next()) liberados.insert(q.asString(QStringLiteral("ITEM_MENU")));
    }

    for (const Registro& r : registros(c)) {
        QAction* a = porNome.value(r.item);
        if (!a && janela) {
            QObject* outro = r.item.isEmpty() ? nullptr : janela->findChild<QObject*>(r.item);
            if (auto* m = qobject_cast<QMenu*>(outro)) a = m->menuAction();  // the menu of an entry
            if (!a) {
                if (outro) removeRegistroVelho(c, r, perfil);
                continue;
            }
        }
        if (!a) continue;
        a->setEnabled(liberados.contains(r.item));
    }
}

} // namespace acesso
