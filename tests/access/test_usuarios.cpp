// Users and profiles: the rules of a new user and their order, unique logins, the
// guards on user 1, profile 1 and profiles in use, the bound searches and their
// orders, the search dialogs, and the access-control window's menu.
#include "access/UZEL_CadPerfil.h"
#include "access/UZEL_CadUsuario.h"
#include "access/UZEL_Cons_Perfil.h"
#include "access/UZEL_Cons_Usuario.h"
#include "access/UZEL_Cont_Acessos.h"
#include "access/UZEL_Cont_Perfil.h"
#include "access/UZEL_Principal.h"
#include "access/GrupoOrdem.h"
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/widgets/Messages.h"
#include "support/QtPrint.h"
#include "support/TestDb.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include "platform/data/PasswordHash.h"
#include <gtest/gtest.h>

using namespace acesso;

namespace {

// Each test gets its own TestDb. SetUp adds user 1 (login k) and user 2 (login tv), both ordinary
// and on profile 1, plus profile 2 'Caixa', so every case below starts from these rows. rec
// collects the messages and questions the windows raise, and its answers list supplies the replies
// to confirmations.
class Usuarios : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;

    void SetUp() override {
        usuario(1, "Tornive", "k", 1);
        usuario(2, "Operador", "tv", 1);
        c.execute(QStringLiteral("insert into ZEL_PERFIL (COD_PERFIL, DESCRICAO) values (2, 'Caixa')"));
    }
    // A test may install a modal handler; clearing it here keeps that handler from reaching the
    // next test.
    void TearDown() override { widgets::setModalHandler({}); }

    // Writes a user straight into the table with the plain password 's' and PREVILEGIADO 'N',
    // bypassing the windows' checks. The parameters are bound, so names with quotes, % or _ go in
    // as written.
    void usuario(int cod, const char* nome, const char* login, int perfil) {
        c.execute(QStringLiteral("insert into ZEL_USUARIO (COD_USUARIO, NOME, N_USUARIO, SENHA, COD_PERFIL, PREVILEGIADO) "
                                 "values (:c, :n, :l, 's', :p, 'N')"),
                  {{"c", cod}, {"n", QString::fromUtf8(nome)}, {"l", QString::fromUtf8(login)}, {"p", perfil}});
    }
    // Returns the grid text of one field for every row, in the dataset's current order, so tests
    // see display forms such as the masked password rather than the stored values.
    static QStringList coluna(data::Dataset& ds, const QString& campo) {
        QStringList r;
        for (int i = 0; i < ds.recordCount(); ++i) r << ds[campo].displayTextAt(i);
        return r;
    }
    // the user's password is stored as the hash of `senha`
    bool guardadaComo(int cod, const char* senha) {
        // A row written by usuario() fails here because its plain 's' is not a hash; a hash that
        // does not match senha also gives false.
        const QString s = c.scalar(QStringLiteral("select SENHA from ZEL_USUARIO where COD_USUARIO = :c"), {{"c", cod}})
                              .toString();
        return data::isPasswordHash(s) && data::checkPassword(QString::fromUtf8(senha), s);
    }
    // Runs a query and returns one string per row, with the columns' text joined by '|', for
    // example "3| A|TV|2|N" for a user row.
    QStringList linhas(const QString& sql) {
        QStringList r;
        data::Query q(c, sql);
        for (q.open(); !q.eof(); q.next()) {
            QStringList l;
            for (int i = 0; i < q.columnCount(); ++i) l << q.value(i).toString();
            r << l.join('|');
        }
        return r;
    }
};

} // namespace

TEST_F(Usuarios, NewUserDefaultsAndTheChecksInTheirOrder) {
    TFZEL_CadUsuario f(c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Manutenção do Usuário"));
    f.FormShow();
    data::Dataset& q = *f.fdqUsuario;
    EXPECT_EQ(coluna(q, "NOME"), QStringList{"Operador"});  // user 1 is never listed
    auto* m = f.DBGrid1->gridModel();
    QStringList titulos;
    for (int i = 0; i < m->columnCount(); ++i) titulos << m->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Código", "NOME", "Login", "Senha", "Perfil", "Previlegiado"}));
    // The code column cannot be edited in the grid; the key comes from the database when the row
    // is posted.
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    // The profile column shows the description of COD_PERFIL 1, and the privileged flag is shown
    // as text rather than as 'N'.
    EXPECT_EQ(m->data(m->index(0, 4)).toString(), QStringLiteral("ADMINISTRADORES"));
    EXPECT_EQ(m->data(m->index(0, 5)).toString(), QStringLiteral("Não"));

    // A new row starts with code 0, profile 1 and PREVILEGIADO 'N', and the profile lookup already
    // resolves to ADMINISTRADORES.
    q.append();
    EXPECT_EQ(q["COD_USUARIO"].asInt(), 0);
    EXPECT_EQ(q["COD_PERFIL"].asInt(), 1);
    EXPECT_EQ(q["PREVILEGIADO"].asString(), QStringLiteral("N"));
    EXPECT_EQ(q["Perfil"].asString(), QStringLiteral("ADMINISTRADORES"));

    struct Caso {
        const char* nome;
        const char* login;
        const char* senha;
        QVariant perfil;
        const char* mensagem;
    };
    // Each case breaks a rule and expects only the first message, which fixes the order: name,
    // login, password, profile, unique login. "A" with an empty login still reports the name, and
    // an empty name is reported even when everything else is valid. A profile of 0, a negative one
    // or a null one is refused. "k" belongs to user 1, who is not listed, and "tv " with a
    // trailing blank still collides with "tv".
    const Caso casos[] = {
        {"A", "", "", 0, "Atenção: Nome Incompleto!!!"},
        {"", "ana", "1", 1, "Atenção: Nome Incompleto!!!"},
        {"Ana", "", "", 0, "Atenção: Login Incompleto!!!"},
        {"Ana", "ana", "", 0, "Atenção: Senha Incompleta!!!"},
        {"Ana", "ana", "1", 0, "Atenção: Código do Perfil inválido!!!"},
        {"Ana", "ana", "1", -3, "Atenção: Código do Perfil inválido!!!"},
        {"Ana", "ana", "1", QVariant(), "Atenção: Código do Perfil inválido!!!"},
        // a login already used, by a listed user or by the support account
        {"Ana", "tv", "1", 2, "Atenção: Login já utilizado por outro usuário!!!"},
        {"Ana", "k", "1", 2, "Atenção: Login já utilizado por outro usuário!!!"},
        {"Ana", "tv ", "1", 2, "Atenção: Login já utilizado por outro usuário!!!"},
    };
    // Every case writes all four fields, so nothing carries over from the previous case. A refused
    // post leaves the row in Insert with exactly one message.
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.login);
        rec.clear();
        q["NOME"].setValue(QString::fromUtf8(k.nome));
        q["N_USUARIO"].setValue(QString::fromUtf8(k.login));
        q["SENHA"].setValue(QString::fromUtf8(k.senha));
        q["COD_PERFIL"].setValue(k.perfil);
        q.post();
        EXPECT_EQ(rec.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_EQ(rec.entries[0].kind, QStringLiteral("message"));
        EXPECT_EQ(q.state(), data::DsState::Insert);
    }
    // None of the refused posts reached the table: only users 1 and 2 exist.
    EXPECT_EQ(linhas("select count(*) from ZEL_USUARIO"), QStringList{"2"});

    // two characters, blanks counted; another case of a login is another login; a
    // privileged value that is neither S nor N becomes N
    rec.clear();
    // " A" is two characters counting its leading blank, so it passes where "A" failed. "TV"
    // differs from "tv" only in case and is accepted. SENHA still holds "1" from the last case,
    // and the null PREVILEGIADO is stored as N.
    q["NOME"].setValue(QStringLiteral(" A"));
    q["N_USUARIO"].setValue(QStringLiteral("TV"));
    q["COD_PERFIL"].setValue(2);
    q["PREVILEGIADO"].setValue(QString());
    q.post();
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();
    EXPECT_EQ(q.state(), data::DsState::Browse);
    // The stored name keeps its leading blank and the login keeps its case.
    EXPECT_EQ(linhas("select COD_USUARIO, NOME, N_USUARIO, COD_PERFIL, PREVILEGIADO from ZEL_USUARIO "
                     "where COD_USUARIO > 2"),
              QStringList{"3| A|TV|2|N"});
    EXPECT_TRUE(guardadaComo(3, "1"));
    // Passwords are masked in the list whatever is stored.
    EXPECT_EQ(coluna(q, "SENHA"), (QStringList{"******", "******"}));
    // the list is read again: the key the database gave shows
    EXPECT_EQ(coluna(q, "COD_USUARIO"), (QStringList{"3", "2"}));
    // After the list is read again, the current row is the new user.
    EXPECT_EQ(q["COD_USUARIO"].asInt(), 3);

    // a user keeps his own login when edited
    q.edit();
    q["SENHA"].setValue(QStringLiteral("nova"));
    // Posting with the unchanged login "TV" must not collide with the row's own login, and the new
    // password replaces the stored hash.
    q.post();
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();
    EXPECT_TRUE(guardadaComo(3, "nova"));
    // another change keeps the stored hash as it is
    const QString hash = linhas("select SENHA from ZEL_USUARIO where COD_USUARIO = 3").value(0);
    q.edit();
    q["NOME"].setValue(QStringLiteral("Ana"));
    q.post();
    // Saving only the name leaves SENHA exactly as it was, so the stored hash is not hashed a
    // second time.
    EXPECT_EQ(linhas("select SENHA from ZEL_USUARIO where COD_USUARIO = 3"), QStringList{hash});
    EXPECT_TRUE(guardadaComo(3, "nova"));
}

TEST_F(Usuarios, UserOneCannotBeDeletedOthersCan) {
    TFZEL_CadUsuario f(c);
    f.FormShow();
    data::Dataset um(&c);
    // User 1 never appears in the form's list, so a separate dataset loads it and borrows the
    // form's beforeDelete handler to reach the guard.
    um.setSql(QStringLiteral("SELECT * FROM ZEL_USUARIO where COD_USUARIO = 1"));
    um.beforeDelete = [&](data::Dataset& ds) { f.fdqUsuarioBeforeDelete(ds); };
    um.open();
    um.remove();
    EXPECT_EQ(rec.texts(), QStringList{"Atenção: Usuário Master, não pode ser excluido!!!"});
    rec.clear();
    // The queued true answers the grid's delete question, so the navigator's Delete goes through
    // on the current row, Operador.
    rec.answers.push_back(true);
    f.DBNavigator1->click(widgets::DBNavigator::Delete);  // Operador, after the confirmation
    EXPECT_EQ(rec.texts(), QStringList{widgets::DBGrid::deleteQuestion()});
    // Only user 1 survives: the first remove was refused and the second removed user 2.
    EXPECT_EQ(linhas("select COD_USUARIO from ZEL_USUARIO"), QStringList{"1"});
}

// Someone must still be able to administer the users after a delete: the signed-in
// user cannot delete their own user, and the last privileged user (the support
// account aside) can neither be deleted nor made ordinary.
TEST_F(Usuarios, NoDeleteLeavesTheCompanyWithoutAPrivilegedUser) {
    // User 1 is made privileged too, but the guard leaves the support account out of its count, so
    // users 3 and 4 are the privileged users that matter.
    c.execute(QStringLiteral("update ZEL_USUARIO set PREVILEGIADO = 'S' where COD_USUARIO = 1"));
    usuario(3, "Chefe", "chefe", 1);
    usuario(4, "Ana", "ana", 1);
    c.execute(QStringLiteral("update ZEL_USUARIO set PREVILEGIADO = 'S' where COD_USUARIO in (3, 4)"));
    TFZEL_CadUsuario f(c);
    f.FormShow();
    // Each call reads one user into a fresh dataset wired to the form's guard, sets who is signed
    // in, tries the delete and returns the messages joined. An empty string means no message was
    // raised and the row is gone.
    const auto exclui = [&](int conectado, int codigo) {
        rec.clear();
        f.usuarioConectado = conectado;
        data::Dataset ds(&c);
        ds.setSql(QStringLiteral("SELECT * FROM ZEL_USUARIO where COD_USUARIO = :c"));
        ds.setParam(QStringLiteral("c"), codigo);
        ds.beforeDelete = [&](data::Dataset& d) { f.fdqUsuarioBeforeDelete(d); };
        ds.open();
        ds.remove();
        return rec.texts().join(" | ");
    };
    const struct {
        int conectado, codigo;
        const char* mensagem;  // empty: deleted
    } casos[] = {
        {4, 4, "Atenção: o usuário conectado não pode excluir a si mesmo!!!"},
        {4, 3, ""},  // Ana stays privileged
        {2, 4, "Atenção: último usuário previlegiado, não pode ser excluido!!!"},
        {4, 2, ""},  // an ordinary user
    };
    // The cases run in order on shared rows. Once user 4 deletes user 3, user 4 is the last
    // privileged user, so user 2 cannot delete it. User 2, being ordinary, can then be deleted by
    // user 4.
    for (const auto& k : casos)
        EXPECT_EQ(exclui(k.conectado, k.codigo), QString::fromUtf8(k.mensagem)) << k.conectado << " " << k.codigo;
    // Users 1 and 4 remain, as traced above.
    EXPECT_EQ(linhas("select COD_USUARIO from ZEL_USUARIO order by 1"), (QStringList{"1", "4"}));

    // nor can the last one be made an ordinary user
    rec.clear();
    data::Dataset& q = *f.fdqUsuario;
    // The search reloads the form's list so that locate finds user 4 in it.
    f.BBuscaClick();
    ASSERT_TRUE(q.locate(QStringLiteral("COD_USUARIO"), 4));
    q.edit();
    q["PREVILEGIADO"].setValue(QStringLiteral("N"));
    q.post();
    EXPECT_EQ(rec.texts(), QStringList{"Atenção: último usuário previlegiado, não pode deixar de ser previlegiado!!!"});
    // The refused post left the stored flag at 'S'.
    EXPECT_EQ(linhas("select PREVILEGIADO from ZEL_USUARIO where COD_USUARIO = 4"), QStringList{"S"});
}

// The search runs as the text is typed, bound: quotes, % and _ are searched as typed.
TEST_F(Usuarios, SearchByNameBoundAndInBothOrders) {
    // These users cover both profiles, an apostrophe, an accent, SQL wildcard characters and
    // several names with "mar" in different places.
    usuario(10, "Maria", "maria", 2);
    usuario(7, "Marcelo", "mar", 1);
    usuario(8, "Ana D'Ávila", "ana", 1);
    usuario(9, "Cem % _ por cento", "cem", 1);
    usuario(11, "Amaro", "amaro", 1);
    TFZEL_CadUsuario f(c);
    f.FormShow();
    data::Dataset& q = *f.fdqUsuario;
    struct Caso {
        QString texto;
        QStringList nomes;
    };
    // Matching is by substring, ignoring case, accented capitals included ("d'ávila" finds
    // "D'Ávila"), and the list comes in name order: "mar" also finds Amaro in the middle of the
    // name. "%" and "_" match only the name that contains them, a 1000-character text simply finds
    // nothing, and the empty text lists every user except user 1.
    const Caso casos[] = {
        {"mar", {"Amaro", "Marcelo", "Maria"}},
        {"d'ávila", {"Ana D'Ávila"}},
        {"D'Á", {"Ana D'Ávila"}},
        {"%", {"Cem % _ por cento"}},
        {"_", {"Cem % _ por cento"}},
        {"Tornive", {}},  // user 1 is never listed
        {QString(1000, 'x'), {}},
        {"", {"Amaro", "Ana D'Ávila", "Cem % _ por cento", "Marcelo", "Maria", "Operador"}},
    };
    for (const Caso& k : casos) {
        f.GDes->setText(k.texto);  // every change searches
        EXPECT_EQ(coluna(q, "NOME"), k.nomes) << k.texto.left(20).toStdString();
    }
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();
    f.GDes->setText(QStringLiteral("mar"));
    // Choice 1 orders the same filtered rows by code (7, 10, 11), and choice 0 orders them by name
    // (Amaro 11, Marcelo 7, Maria 10).
    f.GOrd->escolhe(1);
    EXPECT_EQ(coluna(q, "COD_USUARIO"), (QStringList{"7", "10", "11"}));
    f.GOrd->escolhe(0);
    EXPECT_EQ(coluna(q, "COD_USUARIO"), (QStringList{"11", "7", "10"}));
    // Maria is on profile 2, so the lookup shows Caixa for her.
    EXPECT_EQ(coluna(q, "Perfil"), (QStringList{"ADMINISTRADORES", "ADMINISTRADORES", "Caixa"}));

    // a row being typed is saved before the list is searched again, or the search waits
    q.append();
    // No profile is set, so the row keeps the default profile 1. Typing in the search box posts
    // the row first, and the search then finds it.
    q["NOME"].setValue(QStringLiteral("Mara"));
    q["N_USUARIO"].setValue(QStringLiteral("mara"));
    q["SENHA"].setValue(QStringLiteral("1"));
    f.GDes->setText(QStringLiteral("mara"));
    EXPECT_EQ(coluna(q, "NOME"), QStringList{"Mara"});
    q.edit();
    // With the password cleared the post is refused, so the search does not run, the row stays in
    // Edit, and the stored hash is still that of "1".
    q["SENHA"].setValue(QString());
    f.GDes->setText(QStringLiteral("ma"));
    EXPECT_EQ(rec.texts(), QStringList{"Atenção: Senha Incompleta!!!"});
    EXPECT_EQ(q.state(), data::DsState::Edit);
    EXPECT_TRUE(guardadaComo(linhas("select COD_USUARIO from ZEL_USUARIO where N_USUARIO = 'mara'").value(0).toInt(), "1"));
}

TEST_F(Usuarios, ProfilesDeletedOnlyWhenFreeAndNotProfileOne) {
    // Profile 3 has no users; user 5 puts profile 2 in use.
    c.execute(QStringLiteral("insert into ZEL_PERFIL (COD_PERFIL, DESCRICAO) values (3, 'Livre')"));
    usuario(5, "Ana", "ana", 2);
    TFZEL_CadPerfil f(c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Manutenção do Perfil"));
    f.FormShow();
    data::Dataset& q = *f.fdqPerfil;
    EXPECT_EQ(coluna(q, "COD_PERFIL"), (QStringList{"1", "2", "3"}));
    auto* m = f.DBGrid1->gridModel();
    // columnOf finds the code column by field name; like the user code, it cannot be edited.
    EXPECT_FALSE(m->flags(m->index(0, m->columnOf("COD_PERFIL"))) & Qt::ItemIsEditable);
    struct Caso {
        int perfil;
        const char* mensagem;  // nullptr: deleted
    };
    // These run in order on the form's dataset. Profile 1 is refused regardless of its users,
    // profile 2 is refused because user 5 uses it, and profile 3 is deleted with no message.
    const Caso casos[] = {{1, "Atenção: Perfil Master, não pode ser excluido!!!"},
                          {2, "Existe Usuários com este Perfil."},
                          {3, nullptr}};
    for (const Caso& k : casos) {
        rec.clear();
        ASSERT_TRUE(q.locate(QStringLiteral("COD_PERFIL"), k.perfil));
        q.remove();
        EXPECT_EQ(rec.texts(), k.mensagem ? QStringList{QString::fromUtf8(k.mensagem)} : QStringList()) << k.perfil;
    }
    EXPECT_EQ(linhas("select COD_PERFIL from ZEL_PERFIL order by 1"), (QStringList{"1", "2"}));

    // a new profile: posted with 0, numbered by the database, shown with its number
    q.append();
    // Like a user, a new profile is posted with code 0.
    EXPECT_EQ(q["COD_PERFIL"].asInt(), 0);
    q["DESCRICAO"].setValue(QStringLiteral("Gerência"));
    q.post();
    const QStringList depois = linhas("select COD_PERFIL, DESCRICAO from ZEL_PERFIL order by 1");
    ASSERT_EQ(depois.size(), 3);
    EXPECT_TRUE(depois[2].endsWith(QStringLiteral("|Gerência")));
    // The last row in code order is the new one. Its code is not 0, so the database assigned it,
    // and the dataset shows that same code after the post.
    EXPECT_NE(depois[2].section('|', 0, 0), QStringLiteral("0"));
    EXPECT_EQ(q["COD_PERFIL"].asString(), depois[2].section('|', 0, 0));
}

TEST_F(Usuarios, UserSearchDialogFindsNameOrLoginAndChoosesByDoubleClick) {
    // User 8 is on profile 2, user 9's login contains "davila", and user 12 points to profile 99,
    // which is not in ZEL_PERFIL.
    usuario(8, "Ana D'Ávila", "ana", 2);
    usuario(9, "Bruno", "bdavila", 1);
    usuario(12, "Sem Perfil", "sp", 99);
    TFZEL_Cons_Usuario f(c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta Usuários"));
    EXPECT_EQ(f.BBusca->text(), QStringLiteral("BUSCA"));
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    // the support account is found; a user whose profile does not exist is not
    EXPECT_EQ(coluna(q, "NOME"), (QStringList{"Ana D'Ávila", "Bruno", "Operador", "Tornive"}));
    // The rows come in name order, and DESCRICAO holds each user's profile description.
    EXPECT_EQ(coluna(q, "DESCRICAO"), (QStringList{"Caixa", "ADMINISTRADORES", "ADMINISTRADORES", "ADMINISTRADORES"}));
    struct Caso {
        QString texto;
        QStringList codigos;
    };
    // Name and login are both searched, ignoring case. "K" finds user 1 only through its login.
    // "AVILA" finds user 8 through the accented name and user 9 through its login. A thousand
    // underscores find nothing, because _ is taken literally.
    const Caso casos[] = {{"tornive", {"1"}},   {"K", {"1"}},        {"d'ávila", {"8"}},
                          {"AVILA", {"8", "9"}},  // accents do not count     {"ila/a", {"8"}},     {"%", {}},
                          {QString(1000, '_'), {}}};
    for (const Caso& k : casos) {
        f.GDes->setText(k.texto);
        EXPECT_EQ(coluna(q, "COD_USUARIO"), k.codigos) << k.texto.left(20).toStdString();
    }
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();

    // order by code; Enter in the text searches too
    f.ROrd->escolhe(1);
    {
        // The blocker stops the cleared text from starting a search, so only the Enter key below
        // refreshes the list.
        const QSignalBlocker b(f.GDes);
        f.GDes->setText(QString());
    }
    QTest::keyClick(f.GDes, Qt::Key_Return);
    // The empty text lists all four users the dialog can find, now in code order.
    EXPECT_EQ(coluna(q, "COD_USUARIO"), (QStringList{"1", "2", "8", "9"}));
    ASSERT_TRUE(q.locate(QStringLiteral("COD_USUARIO"), 8));
    // Double-clicking the current row accepts the dialog and hands back that row's code.
    f.DBGrid1DblClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.codigoEscolhido(), 8);
}

TEST_F(Usuarios, ProfileSearchDialogMatchesDescriptionOrCodeDigits) {
    // Codes 12 and 20 contain the digit 2 only in the code, 'Turno 2' (code 5) only in the
    // description, and 6 'Seis' in neither.
    for (auto [cod, d] : {std::pair{12, "Doze"}, std::pair{20, "Vinte"}, std::pair{5, "Turno 2"}, std::pair{6, "Seis"}})
        c.execute(QStringLiteral("insert into ZEL_PERFIL (COD_PERFIL, DESCRICAO) values (:c, :d)"),
                  {{"c", cod}, {"d", QString::fromUtf8(d)}});
    TFZEL_Cons_Perfil f(c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Consulta Perfil"));
    f.FormShow();
    data::Dataset& q = *f.FDQuery;
    f.GDes->setText(QStringLiteral("2"));
    // "2" finds Caixa through code 2, Doze and Vinte through their codes, and Turno 2 through its
    // text, listed by description. ADMINISTRADORES and Seis are left out.
    EXPECT_EQ(coluna(q, "DESCRICAO"), (QStringList{"Caixa", "Doze", "Turno 2", "Vinte"}));
    f.ROrd->escolhe(1);
    // Choice 1 orders the same matches by code.
    EXPECT_EQ(coluna(q, "COD_PERFIL"), (QStringList{"2", "5", "12", "20"}));
    // A lone quote is bound as a value: it finds nothing and raises no message.
    f.GDes->setText(QStringLiteral("'"));
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(rec.entries.empty()) << rec.texts().join(" | ").toStdString();
    // Saída: no choice
    f.BSai->click();
    // BSai closes without a choice, so the dialog is rejected and the chosen code stays 0.
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(f.codigoEscolhido(), 0);
}

TEST_F(Usuarios, AccessControlWindowOpensItsFourWindows) {
    TFZEL_Principal f(c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Controle de Acessos"));
    QStringList entradas;
    // Each menu entry is recorded as object name and text in menu order; the & marks the mnemonic
    // letter.
    for (QAction* a : f.MainMenu1->actions()) entradas << a->objectName() + QLatin1Char(':') + a->text();
    EXPECT_EQ(entradas, (QStringList{"Perfil1:&Perfil", "Usurio1:&Usuário", "Perfil2:Acessos do &Perfil",
                                     "Usurio2:Acessos do &Usuário"}));
    QStringList abertas;
    // The handler receives each dialog the menu opens, records its class and title, and answers
    // Rejected, so the loop below opens all four windows without waiting on any of them.
    widgets::setModalHandler([&](QDialog& d) {
        abertas << QString::fromUtf8(d.metaObject()->className()) + QLatin1Char(' ') + d.windowTitle();
        return int(QDialog::Rejected);
    });
    for (QAction* a : f.MainMenu1->actions()) a->trigger();
    EXPECT_EQ(abertas, (QStringList{"acesso::TFZEL_CadPerfil Manutenção do Perfil",
                                    "acesso::TFZEL_CadUsuario Manutenção do Usuário",
                                    "acesso::TFZEL_Cont_Perfil Controle de Acessos do Perfil",
                                    "acesso::TFZEL_Cont_Acessos Controle de Acessos do Usuário"}));
}
