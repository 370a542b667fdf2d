// Permission editors: the list of menu entries with their states and colours, the
// branch switching, writing the grants all or nothing, the user's own grants, and
// the grants taking effect at the next sign-in.
#include "access/MenuRegistry.h"
#include "access/UZEL_Cons_Perfil.h"
#include "access/UZEL_Cons_Usuario.h"
#include "access/UZEL_Cont_Acessos.h"
#include "access/UZEL_Cont_Perfil.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>
#include <tuple>

using namespace acesso;

namespace {

// The shape of the program's menu: a third level under "Cheques Recebidos".
struct Janela {
    QMainWindow w;
    QMenuBar* bar = w.menuBar();
    QMenu* menu(QMenu* pai, const QString& caption, const char* nome) {
        QMenu* m = pai ? pai->addMenu(caption) : bar->addMenu(caption);
        m->setObjectName(QLatin1String(nome) + QStringLiteral("_menu"));
        m->menuAction()->setObjectName(QLatin1String(nome));
        return m;
    }
    void item(QMenu* m, const QString& caption, const char* nome) {
        m->addAction(caption)->setObjectName(QLatin1String(nome));
    }
    Janela() {
        QMenu* cad = menu(nullptr, QStringLiteral("&Cadastros"), "Cadastros1");
        item(cad, QStringLiteral("&Bancos"), "Bancos1");
        item(cad, QStringLiteral("&Agências"), "Agncias1");
        QMenu* mov = menu(nullptr, QStringLiteral("&Movimentação"), "Movimentao1");
        item(mov, QStringLiteral("&Movimentação Bancária"), "MovimentaoBancria1");
        QMenu* chq = menu(mov, QStringLiteral("&Cheques Recebidos"), "ChequesRecebidos1");
        item(chq, QStringLiteral("&Manutenção de Cheques"), "ManutenodeCheques1");
        item(chq, QStringLiteral("Manutenção de &Feriados"), "ManutenodeFeriados1");
        item(mov, QStringLiteral("&Lançamento em Parcelas"), "LanamentoemParcelas1");
        QMenu* rel = menu(nullptr, QStringLiteral("&Relatórios"), "Relatrios1");
        item(rel, QStringLiteral("&Extrato"), "Extrato1");
    }
    QStringList habilitados() const {
        QStringList r;
        for (QAction* a : w.findChildren<QAction*>())
            if (!a->objectName().isEmpty() && a->isEnabled()) r << a->objectName();
        r.sort();
        return r;
    }
};

// the list in menu order: description as shown, then the state
const QStringList kLista = {
    "Cadastros|",           "   Bancos|",  "   Agências|",
    "Movimentação|",        "   Movimentação Bancária|", "   Cheques Recebidos|",
    "      Manutenção de Cheques|", "      Manutenção de Feriados|", "   Lançamento em Parcelas|",
    "Relatórios|",          "   Extrato|",
};
const QStringList kItens = {"Cadastros1", "Bancos1", "Agncias1", "Movimentao1", "MovimentaoBancria1",
                            "ChequesRecebidos1", "ManutenodeCheques1", "ManutenodeFeriados1",
                            "LanamentoemParcelas1", "Relatrios1", "Extrato1"};
const QString B = QStringLiteral("< Bloqueado >"), P = QStringLiteral("Liberado-Perfil"),
              U = QStringLiteral("Liberado-Usuár.");

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

class Permissoes : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;
    Janela j;

    void SetUp() override {
        // the registry as the first privileged sign-in leaves it: profile 1 holds every entry
        CapturaMenu(j.bar, c, nullptr, nullptr);
        LiberaMenu(j.bar, c, 1, 2, true);
        c.execute(QStringLiteral("insert into ZEL_PERFIL (COD_PERFIL, DESCRICAO) values (2, 'Caixa')"));
        usuario(5, QStringLiteral("Ana"), QStringLiteral("ana"), 2);
    }
    void TearDown() override { widgets::setModalHandler({}); }

    void usuario(int cod, const QString& nome, const QString& login, int perfil) {
        c.execute(QStringLiteral("insert into ZEL_USUARIO (COD_USUARIO, NOME, N_USUARIO, SENHA, COD_PERFIL, PREVILEGIADO) "
                                 "values (:c, :n, :l, '123', :p, 'N')"),
                  {{"c", cod}, {"n", nome}, {"l", login}, {"p", perfil}});
    }
    int codMenu(const QString& item) {
        return c.scalar(QStringLiteral("select COD_MENU from ZEL_MENU where ITEM_MENU = :i"), {{"i", item}}).toInt();
    }
    void concede(int perfil, int usuario, const QString& item) {
        c.execute(QStringLiteral("insert into ZEL_ACESSO (SEQUENCIA, COD_PERFIL, COD_USUARIO, COD_MENU, ITEM_MENU) "
                                 "values (0, :p, :u, :m, :i)"),
                  {{"p", perfil}, {"u", usuario}, {"m", codMenu(item)}, {"i", item}});
    }
    // grants of (profile, user) as "ITEM_MENU COD_MENU", sorted
    QStringList concessoes(int perfil, int usuario) {
        QStringList r;
        data::Query q(c, QStringLiteral("select * from ZEL_ACESSO where COD_PERFIL = :p and COD_USUARIO = :u"));
        q.setParam("p", perfil);
        q.setParam("u", usuario);
        for (q.open(); !q.eof(); q.next()) {
            EXPECT_EQ(q.asInt("COD_MENU"), codMenu(q.asString("ITEM_MENU")));
            r << q.asString("ITEM_MENU");
        }
        r.sort();
        return r;
    }
    static QStringList estados(const JanelaAcessos& f) {
        QStringList r;
        data::Dataset& l = *f.Lista;
        for (int i = 0; i < l.recordCount(); ++i)
            r << l[QStringLiteral("Descricao")].valueAt(i).toString() + QLatin1Char('|') +
                     l[QStringLiteral("Acesso")].valueAt(i).toString();
        return r;
    }
    static QStringList comEstados(const QStringList& s) {
        QStringList r;
        for (int i = 0; i < kLista.size(); ++i) r << kLista[i] + s[i];
        return r;
    }
    static void vaiPara(JanelaAcessos& f, const QString& item) {
        ASSERT_TRUE(f.Lista->locate(QStringLiteral("ITEM_MENU"), item)) << item.toStdString();
    }
    static QString itemAtual(const JanelaAcessos& f) { return (*f.Lista)[QStringLiteral("ITEM_MENU")].asString(); }
    void carregaPerfil(TFZEL_Cont_Perfil& f, int perfil) {
        f.FormShow();
        f.GUsu->setText(QString::number(perfil));
        f.GUsuExit();
    }
};

} // namespace

TEST_F(Permissoes, ProfileListInMenuOrderWithStatesAndColours) {
    TFZEL_Cont_Perfil f(c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Controle de Acessos do Perfil"));
    carregaPerfil(f, 1);
    EXPECT_EQ(f.LUsu->text(), QStringLiteral("ADMINISTRADORES"));
    EXPECT_EQ(estados(f), comEstados(QStringList(kLista.size(), P)));
    EXPECT_EQ(f.perfilEditado(), 1);

    concede(2, 0, "Movimentao1");
    concede(2, 5, "Extrato1");  // a user's grant is not the profile's
    carregaPerfil(f, 2);
    EXPECT_EQ(f.LUsu->text(), QStringLiteral("Caixa"));
    EXPECT_EQ(estados(f), comEstados({B, B, B, P, B, B, B, B, B, B, B}));

    // text colour of the state; the selected row keeps the grid's own colours
    QCoreApplication::processEvents();
    auto* m = f.DBGrid1->gridModel();
    const int acesso = m->columnOf(QStringLiteral("Acesso"));
    ASSERT_EQ(f.Lista->recNo(), 0);
    EXPECT_FALSE(m->data(m->index(0, acesso), Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->data(m->index(1, acesso), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->data(m->index(3, acesso), Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
    EXPECT_FALSE(m->data(m->index(3, m->columnOf(QStringLiteral("Descricao"))), Qt::ForegroundRole).isValid());
    EXPECT_EQ(m->columnCount(), 2);

    // a code that is no profile: nothing shown, nothing to write, focus back on the code
    for (const char* codigo : {"99", "0", ""}) {
        f.GUsu->setText(QLatin1String(codigo));
        f.GUsuExit();
        EXPECT_EQ(f.Lista->recordCount(), 0) << codigo;
        EXPECT_TRUE(f.LUsu->text().isEmpty());
        EXPECT_EQ(f.perfilEditado(), 0);
    }
    f.BGravaClick();
    EXPECT_EQ(concessoes(2, 0), QStringList{"Movimentao1"});
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();
}

// A double click switches a top-level row with its whole menu, a second-level row
// with its entries, a third-level row alone; then the row after the branch is current.
TEST_F(Permissoes, DoubleClickSwitchesTheBranch) {
    struct Caso {
        const char* item;
        QStringList depois;   // states after the first double click
        const char* atual;    // current row afterwards
    };
    const Caso casos[] = {
        {"Movimentao1", {B, B, B, P, P, P, P, P, P, B, B}, "Relatrios1"},
        {"ChequesRecebidos1", {B, B, B, B, B, P, P, P, B, B, B}, "LanamentoemParcelas1"},
        {"ManutenodeCheques1", {B, B, B, B, B, B, P, B, B, B, B}, "ManutenodeCheques1"},
        {"Relatrios1", {B, B, B, B, B, B, B, B, B, P, P}, "Extrato1"},  // the branch ends the list
    };
    TFZEL_Cont_Perfil f(c);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.item);
        carregaPerfil(f, 2);
        vaiPara(f, QLatin1String(k.item));
        f.DBGrid1DblClick();
        EXPECT_EQ(estados(f), comEstados(k.depois));
        EXPECT_EQ(itemAtual(f), QLatin1String(k.atual));
        // again on the same row: everything blocked as before
        vaiPara(f, QLatin1String(k.item));
        f.DBGrid1DblClick();
        EXPECT_EQ(estados(f), comEstados(QStringList(kLista.size(), B)));
    }
    // a granted second-level row inside a granted menu is blocked with its entries only
    vaiPara(f, "Movimentao1");
    f.DBGrid1DblClick();
    vaiPara(f, "ChequesRecebidos1");
    f.DBGrid1DblClick();
    EXPECT_EQ(estados(f), comEstados({B, B, B, P, P, B, B, B, P, B, B}));
    // nothing happens on an empty list
    f.GUsu->setText(QStringLiteral("99"));
    f.GUsuExit();
    f.DBGrid1DblClick();
    EXPECT_EQ(f.Lista->recordCount(), 0);
}

TEST_F(Permissoes, GrantsWrittenAndReadBack) {
    TFZEL_Cont_Perfil f(c);
    carregaPerfil(f, 2);
    vaiPara(f, "Movimentao1");
    f.DBGrid1DblClick();
    vaiPara(f, "Extrato1");
    f.DBGrid1DblClick();
    const QStringList lista = estados(f);
    f.BGrava->click();
    f.BGrava->click();  // twice without changes: still one grant per entry
    EXPECT_EQ(estados(f), lista);  // the list stays as it was
    EXPECT_EQ(concessoes(2, 0), sorted({"Movimentao1", "MovimentaoBancria1", "ChequesRecebidos1", "ManutenodeCheques1",
                                        "ManutenodeFeriados1", "LanamentoemParcelas1", "Extrato1"}));
    EXPECT_EQ(c.scalar("select count(*) from ZEL_ACESSO where COD_PERFIL = 2 and NUM_ATU is not null").toInt(), 0);
    carregaPerfil(f, 2);
    EXPECT_EQ(estados(f), lista);

    // Libera grants every entry; Bloqueia, Grava, reload: every entry red, no grant left
    f.BLibera->click();
    EXPECT_EQ(estados(f), comEstados(QStringList(kLista.size(), P)));
    f.BBloqueia->click();
    EXPECT_EQ(estados(f), comEstados(QStringList(kLista.size(), B)));
    f.BGrava->click();
    EXPECT_TRUE(concessoes(2, 0).isEmpty());
    carregaPerfil(f, 2);
    EXPECT_EQ(estados(f), comEstados(QStringList(kLista.size(), B)));

    // the other profiles' grants and the users' grants are not touched
    EXPECT_EQ(concessoes(1, 0), sorted(kItens));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();
}

// An error half-way through the inserts: the grants stay as they were, the
// database's text is shown, the list keeps the switches for another try.
TEST_F(Permissoes, AnErrorWhileWritingLeavesTheOldGrants) {
    for (const char* item : {"Cadastros1", "Bancos1", "Agncias1"}) concede(2, 0, QLatin1String(item));
    c.executeImmediate(QStringLiteral("create exception E_TESTE 'Concessao recusada pelo teste'"));
    c.executeImmediate(QStringLiteral(
        "create trigger ZEL_ACESSO_TESTE for ZEL_ACESSO active before insert position 10 as begin "
        "if (new.ITEM_MENU = 'ManutenodeCheques1') then exception E_TESTE; end"));
    TFZEL_Cont_Perfil f(c);
    carregaPerfil(f, 2);
    vaiPara(f, "Movimentao1");
    f.DBGrid1DblClick();  // Movimentação and Movimentação Bancária go in before the failing row
    const QStringList lista = estados(f);
    f.BGrava->click();
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(rec.entries[0].text.contains(QStringLiteral("Concessao recusada pelo teste"))) << rec.entries[0].text.toStdString();
    EXPECT_EQ(concessoes(2, 0), sorted({"Cadastros1", "Bancos1", "Agncias1"}));
    EXPECT_EQ(estados(f), lista);

    // the cause gone, the same list is written
    c.executeImmediate(QStringLiteral("drop trigger ZEL_ACESSO_TESTE"));
    f.BGrava->click();
    EXPECT_EQ(concessoes(2, 0), sorted({"Cadastros1", "Bancos1", "Agncias1", "Movimentao1", "MovimentaoBancria1",
                                        "ChequesRecebidos1", "ManutenodeCheques1", "ManutenodeFeriados1",
                                        "LanamentoemParcelas1"}));
}

TEST_F(Permissoes, UserGrantsBesideTheProfile) {
    concede(2, 0, "Relatrios1");
    concede(2, 0, "Extrato1");
    concede(2, 5, "Extrato1");   // granted twice: shown as the user's
    concede(2, 5, "Bancos1");
    concede(1, 5, "Agncias1");   // a grant under another profile is not this user's now
    TFZEL_Cont_Acessos f(c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Controle de Acessos do Usuário"));
    f.FormShow();
    EXPECT_EQ(f.Lista->recordCount(), 0);
    // the user is chosen in the search dialog
    widgets::setModalHandler([](QDialog& d) {
        auto* s = dynamic_cast<TFZEL_Cons_Usuario*>(&d);
        if (!s) return int(QDialog::Rejected);
        s->FormShow();
        s->GDes->setText(QStringLiteral("ana"));
        EXPECT_EQ(s->FDQuery->recordCount(), 1);
        s->DBGrid1DblClick();
        return s->result();
    });
    f.CTDoc->click();
    EXPECT_EQ(f.GUsu->text(), QStringLiteral("5"));
    EXPECT_EQ(f.LUsu->text(), QStringLiteral("Ana"));
    EXPECT_EQ(f.usuarioEditado(), 5);
    EXPECT_EQ(estados(f), comEstados({B, U, B, B, B, B, B, B, B, P, U}));
    QCoreApplication::processEvents();
    auto* m = f.DBGrid1->gridModel();
    EXPECT_EQ(m->data(m->index(1, m->columnOf("Acesso")), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));

    struct Caso {
        const char* item;
        QString depois;
    };
    const Caso casos[] = {
        {"Relatrios1", P},  // the profile's grant cannot be switched here
        {"Cadastros1", U},  // red becomes green (one row only, not the branch)
        {"Cadastros1", B},  // and back
        {"Bancos1", B},     // the user's own grant goes
        {"Extrato1", P},    // the user's grant goes, the profile's stays
        {"Extrato1", P},
        {"Movimentao1", U},
    };
    for (const Caso& k : casos) {
        vaiPara(f, QLatin1String(k.item));
        f.DBGrid1DblClick();
        EXPECT_EQ((*f.Lista)[QStringLiteral("Acesso")].asString(), k.depois) << k.item;
        EXPECT_EQ(itemAtual(f), QLatin1String(k.item));
    }
    EXPECT_EQ(estados(f), comEstados({B, B, B, U, B, B, B, B, B, P, P}));
    f.BGrava->click();
    EXPECT_EQ(concessoes(2, 5), QStringList{"Movimentao1"});
    EXPECT_EQ(concessoes(2, 0), sorted({"Relatrios1", "Extrato1"}));
    EXPECT_EQ(concessoes(1, 5), QStringList{"Agncias1"});
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();

    // a code typed and saved at once (Alt+G, the code never left): the grants on screen
    // are Ana's, so nothing is written; the typed user is loaded and the operator told
    usuario(6, QStringLiteral("Bruno"), QStringLiteral("bruno"), 2);
    for (const auto& [codigo, nome, mensagem] :
         {std::tuple{"6", "Bruno", "Os acessos do usuário digitado foram carregados; confira e grave de novo."},
          {"77", "", "Usuário não encontrado; nada foi gravado."}}) {
        rec.entries.clear();
        f.GUsu->setText(QString::fromLatin1(codigo));
        f.BGrava->click();
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(mensagem)}) << codigo;
        EXPECT_EQ(f.LUsu->text(), QString::fromUtf8(nome)) << codigo;
        EXPECT_EQ(concessoes(2, 5), QStringList{"Movimentao1"}) << codigo;
        EXPECT_TRUE(concessoes(2, 6).isEmpty()) << codigo;
    }
    // leaving the code loads the user typed in it
    f.GUsu->setText(QStringLiteral("5"));
    emit f.GUsu->editingFinished();
    EXPECT_EQ(f.usuarioEditado(), 5);
    EXPECT_EQ(f.LUsu->text(), QStringLiteral("Ana"));
}

// "Caixa" gets only the Movimentação branch: at the next sign-in of one of its users
// only that branch is enabled; a user's own grant serves that user only.
TEST_F(Permissoes, GrantsTakeEffectAtTheNextSignIn) {
    widgets::setModalHandler([](QDialog& d) {
        auto* s = dynamic_cast<TFZEL_Cons_Perfil*>(&d);
        if (!s) return int(QDialog::Rejected);
        s->FormShow();
        s->GDes->setText(QStringLiteral("caixa"));
        s->DBGrid1DblClick();
        return s->result();
    });
    TFZEL_Cont_Perfil f(c);
    f.FormShow();
    f.BUsu->click();
    EXPECT_EQ(f.LUsu->text(), QStringLiteral("Caixa"));
    vaiPara(f, "Movimentao1");
    f.DBGrid1DblClick();
    f.BGrava->click();

    TFZEL_Cont_Acessos u(c);
    u.GUsu->setText(QStringLiteral("5"));
    u.carregaUsuario();
    vaiPara(u, "Extrato1");
    u.DBGrid1DblClick();
    u.BGrava->click();

    const QStringList movimentacao = sorted({"Movimentao1", "MovimentaoBancria1", "ChequesRecebidos1",
                                             "ManutenodeCheques1", "ManutenodeFeriados1", "LanamentoemParcelas1"});
    LiberaMenu(j.bar, c, 2, 6, false);  // another user of the profile
    EXPECT_EQ(j.habilitados(), movimentacao);
    LiberaMenu(j.bar, c, 2, 5, false);  // Ana
    EXPECT_EQ(j.habilitados(), sorted(movimentacao + QStringList{"Extrato1"}));
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();
}
