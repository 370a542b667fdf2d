// Sign-in (first run, credential check, attempts, leaving) and password change.
#include "esquema/Senhas.h"
#include "platform/data/PasswordHash.h"
#include "access/UZEL_Acesso.h"
#include "access/UZEL_TrocaSenha.h"
#include "platform/data/Query.h"
#include "platform/widgets/Messages.h"
#include "support/TestDb.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using acesso::TFZEL_Acesso;
using acesso::TFZEL_TrocaSenha;

namespace {

const QString kInvalido = QStringLiteral("Atenção: Usuário ou senha inválido !!!");

// Each test starts from the fresh database that TestDb provides, and rec captures the messages the
// windows show.
class Acesso : public ::testing::Test {
protected:
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    // Messages are recorded in entries (kind and text) instead of being shown; texts() lists only
    // the texts.
    widgets::MessageRecorder rec;

    // the database as the first sign-in leaves it
    void primeiraVez() {
        // On an empty user table FormShow creates the two users and shows the first-run message;
        // rec is cleared so that tests see only their own messages.
        TFZEL_Acesso f(c);
        f.FormShow();
        rec.clear();
    }
    // signs in on a new window; the accepted user, 0 when refused
    int entra(const QString& usuario, const QString& senha) {
        // A new window per call means a fresh attempt counter, so repeated refusals through entra
        // never reach the closing limit.
        TFZEL_Acesso f(c);
        f.FormShow();
        f.GUsu->setText(usuario);
        f.GSen->setText(senha);
        f.BConfClick();
        return f.usuarioAceito();
    }
    // a stored password as the listing shows it: "hash" when it is one
    static QString senha(const QString& guardada) {
        // A hash is shown as "hash" because its value differs between runs; a clear password shows
        // as stored.
        return data::isPasswordHash(guardada) ? QStringLiteral("hash") : guardada;
    }
    QString guardada(int cod) {
        return c.scalar(QStringLiteral("select SENHA from ZEL_USUARIO where COD_USUARIO = :c"), {{"c", cod}}).toString();
    }
    // One row per user as COD_USUARIO|NOME|N_USUARIO|password|COD_PERFIL|PREVILEGIADO, for example
    // "2|Operador|tv|hash|1|S".
    QStringList usuarios() {
        QStringList r;
        data::Query q(c, QStringLiteral("select * from ZEL_USUARIO order by COD_USUARIO"));
        for (q.open(); !q.eof(); q.next())
            r << QStringList{q.asString("COD_USUARIO"), q.asString("NOME"), q.asString("N_USUARIO"), senha(q.asString("SENHA")),
                             q.asString("COD_PERFIL"), q.asString("PREVILEGIADO")}.join('|');
        return r;
    }
};

} // namespace

TEST_F(Acesso, FirstRunCreatesTheTwoAccountsAndOffersTheOperator) {
    TFZEL_Acesso f(c);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Controle de Acesso"));
    f.FormShow();
    EXPECT_EQ(usuarios(), (QStringList{"1|Tornive|k|hash|1|S", "2|Operador|tv|hash|1|S"}));
    // The two accounts get different stored values.
    EXPECT_NE(guardada(1), guardada(2));
    ASSERT_EQ(rec.entries.size(), 1u);
    EXPECT_EQ(rec.entries[0].kind, QStringLiteral("message"));
    EXPECT_EQ(rec.entries[0].text, QStringLiteral(
        "Primeira vez!!! Anote e preencha Usuário: [tv] e a Senha: [tv], pronto, pode começar!!!"));
    EXPECT_EQ(f.GUsu->text(), QStringLiteral("tv"));
    EXPECT_TRUE(f.GSen->text().isEmpty());
    // The title repeats the offered credentials while the password field starts empty and masked.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Anote Usuário: tv   Senha: tv"));
    EXPECT_EQ(f.GSen->echoMode(), QLineEdit::Password);

    f.GSen->setText(QStringLiteral("tv"));
    f.BConfClick();
    EXPECT_EQ(f.usuarioAceito(), 2);
    EXPECT_FALSE(f.saidaAcesso());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // The password accepted equals the login, so it is flagged as known.
    EXPECT_TRUE(f.senhaConhecida());

    // the next window finds the users: nothing created, nothing said
    rec.clear();
    TFZEL_Acesso g(c);
    g.FormShow();
    EXPECT_TRUE(rec.entries.empty());
    EXPECT_EQ(usuarios().size(), 2);
    EXPECT_EQ(g.windowTitle(), QStringLiteral("Controle de Acesso"));
    EXPECT_EQ(entra(QStringLiteral("k"), QStringLiteral("k")), 1);
}

// login and password are compared exactly as typed: case, blanks, quotes
TEST_F(Acesso, CredentialsMustMatchExactly) {
    primeiraVez();
    const std::pair<const char*, const char*> recusados[] = {
        {"TV", "tv"}, {"tv", "TV"}, {"tv ", "tv"}, {" tv", "tv"}, {"tv", "tv "},
        {"tv", "k"}, {"tv' or '1'='1", "x' or '1'='1"}, {"", ""},
    };
    // Each pair is refused with exactly one kInvalido message, including blanks at either end, a
    // changed case and quoted SQL text.
    for (const auto& [u, s] : recusados) {
        SCOPED_TRACE(std::string(u) + " / " + s);
        rec.clear();
        EXPECT_EQ(entra(QString::fromUtf8(u), QString::fromUtf8(s)), 0);
        EXPECT_EQ(rec.texts(), QStringList{kInvalido});
    }
    EXPECT_EQ(entra(QStringLiteral("tv"), QStringLiteral("tv")), 2);
}

// Longer than its column (login 100, password 20 characters): a wrong answer that
// counts, not a database error; the fourth one closes the window.
TEST_F(Acesso, TooLongLoginOrPasswordIsAFailedAttempt) {
    primeiraVez();
    TFZEL_Acesso f(c);
    QSignalSpy fechou(&f, &QDialog::finished);
    f.FormShow();
    const std::pair<QString, QString> tentativas[] = {
        {QString(101, 'u'), QStringLiteral("tv")},
        {QStringLiteral("tv"), QStringLiteral("tv") + QString(19, ' ')},
        {QStringLiteral("tv") + QString(99, ' '), QStringLiteral("tv")},
        {QString(5000, 'x'), QString(5000, 'y')},
    };
    for (const auto& [u, s] : tentativas) {
        f.GUsu->setText(u);
        f.GSen->setText(s);
        f.BConfClick();
    }
    EXPECT_EQ(rec.texts(), QStringList(4, kInvalido));
    EXPECT_EQ(f.tentativas(), 4);
    // The window closes once, at the fourth refusal.
    EXPECT_EQ(fechou.count(), 1);
    EXPECT_TRUE(f.saidaAcesso());
    // at the limits it is an ordinary comparison
    c.execute(QStringLiteral("update ZEL_USUARIO set N_USUARIO = :u, SENHA = :s where COD_USUARIO = 2"),
              {{"u", QString(100, QChar(0x00e7))}, {"s", QString(20, QChar(0x00e9))}});
    EXPECT_EQ(entra(QString(100, QChar(0x00e7)), QString(20, QChar(0x00e9))), 2);
}

TEST_F(Acesso, ThreeFailuresKeepTheWindowTheFourthClosesItWithoutAUser) {
    primeiraVez();
    TFZEL_Acesso f(c);
    QSignalSpy fechou(&f, &QDialog::finished);
    f.FormShow();
    f.GUsu->setText(QStringLiteral("tv"));
    f.GSen->setText(QStringLiteral("errada"));
    for (int i = 1; i <= 3; ++i) {
        f.BConfClick();
        // Attempts one to three keep the window open and do not mark it as left.
        EXPECT_EQ(fechou.count(), 0) << "attempt " << i;
        EXPECT_FALSE(f.saidaAcesso());
    }
    f.BConfClick();
    EXPECT_EQ(fechou.count(), 1);
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(f.saidaAcesso());
    EXPECT_EQ(f.usuarioAceito(), 0);
    EXPECT_EQ(rec.texts(), QStringList(4, kInvalido));

    // a new sign-in (user change) counts again from zero, and a right answer after
    // three wrong ones is accepted
    TFZEL_Acesso g(c);
    QSignalSpy fechouG(&g, &QDialog::finished);
    g.FormShow();
    g.GUsu->setText(QStringLiteral("tv"));
    g.GSen->setText(QStringLiteral("errada"));
    // Three more refusals on the new window g leave it open, because its counter started at zero.
    for (int i = 0; i < 3; ++i) g.BConfClick();
    EXPECT_EQ(fechouG.count(), 0);
    g.GSen->setText(QStringLiteral("tv"));
    g.BConfClick();
    EXPECT_EQ(g.usuarioAceito(), 2);
    EXPECT_FALSE(g.saidaAcesso());
}

TEST_F(Acesso, LeavingWithoutAUserByButtonOrCloseBox) {
    primeiraVez();
    {
        TFZEL_Acesso f(c);
        f.FormShow();
        f.BSaiClick();
        EXPECT_TRUE(f.saidaAcesso());
        // The Sair button rejects the dialog and marks it as left.
        EXPECT_EQ(f.result(), QDialog::Rejected);
    }
    TFZEL_Acesso f(c);
    f.show();                                   // runs FormShow
    QTest::keyClick(&f, Qt::Key_Escape);        // Esc does not leave the sign-in
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.saidaAcesso());
    // Closing through the close box marks the window as left, unlike Escape.
    f.close();                                  // the close box
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.saidaAcesso());
    EXPECT_EQ(f.usuarioAceito(), 0);
}

// Enter walks GUsu -> GSen -> Confirma and presses it
TEST_F(Acesso, EnterMovesThroughTheFieldsAndConfirms) {
    primeiraVez();
    TFZEL_Acesso f(c);
    f.show();
    EXPECT_EQ(f.focusWidget(), f.GUsu);
    QTest::keyClicks(f.GUsu, QStringLiteral("tv"));
    QTest::keyClick(f.GUsu, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.GSen);
    EXPECT_EQ(f.GUsu->text(), QStringLiteral("tv"));
    QTest::keyClicks(f.GSen, QStringLiteral("tv"));
    // Keypad Enter behaves like Return.
    QTest::keyClick(f.GSen, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(f.focusWidget(), f.BConf);
    // Enter on the password only moves focus to Confirma; nothing is checked until Confirma is
    // pressed.
    EXPECT_EQ(f.usuarioAceito(), 0);
    QTest::keyClick(f.BConf, Qt::Key_Return);
    EXPECT_EQ(f.usuarioAceito(), 2);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Acesso, PasswordChangeRefusesEmptyAndTooLongAndStoresTheRestAsTyped) {
    primeiraVez();
    TFZEL_TrocaSenha t(c, 2);
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Troca Senha"));
    QSignalSpy fechou(&t, &QDialog::finished);
    t.FormShow();
    EXPECT_EQ(t.LNome->text(), QStringLiteral("Operador"));
    EXPECT_EQ(t.GUsu->text(), QStringLiteral("tv"));
    EXPECT_FALSE(t.GUsu->isEnabled());
    EXPECT_TRUE(t.GSen->text().isEmpty()) << "a stored hash is never offered as the password";
    EXPECT_EQ(t.GSen->echoMode(), QLineEdit::Password);
    const QString suporte = usuarios()[0];

    // The ç counts as one character, so longa is 21, one over the limit.
    const QString longa = QStringLiteral("ç") + QString(20, 'x');   // 21 characters
    for (const QString& s : {QString(), longa}) {
        rec.clear();
        t.GSen->setText(s);
        t.BConfClick();
        ASSERT_EQ(rec.entries.size(), 1u);
        EXPECT_EQ(rec.entries[0].text, s.isEmpty() ? QStringLiteral("Atenção: Senha inválida !!!")
                                                   : QStringLiteral("Atenção: A senha pode ter no máximo 20 caracteres !!!"));
        EXPECT_EQ(fechou.count(), 0);
        // After each refusal the old password still works, so nothing was written.
        EXPECT_EQ(entra(QStringLiteral("tv"), QStringLiteral("tv")), 2);   // nothing saved
    }

    // Space, Ç, é, quote, x, double quote, %, two spaces: 9 characters, plus 11 z gives exactly
    // 20.
    const QString nova = QStringLiteral(" Çé'x\"%  ") + QString(11, 'z');  // 20 characters, blanks kept
    rec.clear();
    t.GSen->setText(nova);
    t.BConfClick();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Nova senha gravada !!!")});
    EXPECT_EQ(fechou.count(), 1);
    EXPECT_EQ(t.result(), QDialog::Accepted);
    EXPECT_EQ(entra(QStringLiteral("tv"), QStringLiteral("tv")), 0);
    // The stored password keeps its blanks: the trimmed form is refused and only the exact text
    // signs in.
    EXPECT_EQ(entra(QStringLiteral("tv"), nova.trimmed()), 0);
    EXPECT_EQ(entra(QStringLiteral("tv"), nova), 2);
    EXPECT_EQ(usuarios()[0], suporte);   // the other user untouched
    EXPECT_EQ(senha(guardada(1)), QStringLiteral("hash"));
}

// a user removed meanwhile: refused, and no user row made up
TEST_F(Acesso, PasswordChangeOfAMissingUserCreatesNothing) {
    primeiraVez();
    // User 7 does not exist: FormShow leaves the login empty and Confirma reports the user as not
    // found.
    TFZEL_TrocaSenha t(c, 7);
    t.FormShow();
    EXPECT_TRUE(t.GUsu->text().isEmpty());
    t.GSen->setText(QStringLiteral("nova"));
    t.BConfClick();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Atenção: Usuário não encontrado !!!")});
    EXPECT_EQ(usuarios().size(), 2);
}

// A password still in clear (a database not yet upgraded) signs in as before and is
// replaced by its hash at that user's first successful sign-in; a wrong one changes nothing.
TEST_F(Acesso, AClearPasswordBecomesAHashAtTheNextSignIn) {
    primeiraVez();
    // Clear passwords with blanks and quotes, 20 non-ASCII characters, and one starting with '$';
    // each signs in as clear text.
    const QString senhas[] = {QStringLiteral("s3gredo"), QStringLiteral(" é 'x\" "), QString(20, QChar(0x00e9)),
                              QStringLiteral("$") + QString(18, 'a')};
    for (const QString& s : senhas) {
        SCOPED_TRACE(s.toStdString());
        c.execute(QStringLiteral("update ZEL_USUARIO set SENHA = :s where COD_USUARIO = 2"), {{"s", s}});
        // A wrong attempt leaves the clear password as stored.
        EXPECT_EQ(entra(QStringLiteral("tv"), s + QLatin1Char('x')), 0);
        EXPECT_EQ(guardada(2), s);
        EXPECT_EQ(entra(QStringLiteral("tv"), s), 2);
        const QString hash = guardada(2);
        EXPECT_TRUE(data::isPasswordHash(hash)) << hash.toStdString();
        EXPECT_EQ(entra(QStringLiteral("tv"), s), 2);
        // A second sign-in with a stored hash keeps the same hash.
        EXPECT_EQ(guardada(2), hash) << "a hash is not made again";
        EXPECT_EQ(entra(QStringLiteral("tv"), hash), 0) << "the hash is not a password";
    }
}

// The upgrade converts every password still in clear at once; a second run finds none.
TEST_F(Acesso, ConvertingAllPasswordsKeepsEveryoneSigningIn) {
    primeiraVez();
    const QString tvHash = guardada(2);
    c.execute(QStringLiteral("update ZEL_USUARIO set SENHA = 'k' where COD_USUARIO = 1"));
    c.execute(QStringLiteral("insert into ZEL_USUARIO (COD_USUARIO, NOME, N_USUARIO, SENHA, COD_PERFIL, PREVILEGIADO) "
                             "values (5, 'Ana', 'ana', 'Ção 1 ', 1, 'N')"));
    c.execute(QStringLiteral("insert into ZEL_USUARIO (COD_USUARIO, NOME, N_USUARIO, SENHA, COD_PERFIL, PREVILEGIADO) "
                             "values (6, 'Sem', 'sem', null, 1, 'N')"));
    // Two conversions: users 1 and 5 were clear; user 2 already held a hash and user 6 holds null,
    // which stays null.
    EXPECT_EQ(esquema::converteSenhas(c), 2);
    EXPECT_EQ(guardada(2), tvHash);
    EXPECT_TRUE(data::isPasswordHash(guardada(1)));
    EXPECT_TRUE(data::isPasswordHash(guardada(5)));
    EXPECT_TRUE(c.scalar(QStringLiteral("select SENHA from ZEL_USUARIO where COD_USUARIO = 6")).isNull());
    EXPECT_EQ(esquema::converteSenhas(c), 0);
    EXPECT_EQ(entra(QStringLiteral("k"), QStringLiteral("k")), 1);
    EXPECT_EQ(entra(QStringLiteral("ana"), QStringLiteral("Ção 1 ")), 5);
    // The trailing blank of 'Ção 1 ' is part of the password.
    EXPECT_EQ(entra(QStringLiteral("ana"), QStringLiteral("Ção 1")), 0);
    EXPECT_EQ(entra(QStringLiteral("tv"), QStringLiteral("tv")), 2);
    // A null password does not match an empty entry.
    EXPECT_EQ(entra(QStringLiteral("sem"), QString()), 0);
}

// A known password (equal to the login) must be changed for another one.
TEST_F(Acesso, AKnownPasswordIsChangedForOneThatIsNotTheLogin) {
    primeiraVez();
    TFZEL_TrocaSenha t(c, 2);
    // senhaConhecida is set before FormShow, as the sign-in window would set it after accepting a
    // password equal to the login.
    t.senhaConhecida = true;
    t.FormShow();
    t.GSen->setText(QStringLiteral("tv"));
    t.BConfClick();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("Atenção: A nova senha não pode ser igual ao login !!!")});
    EXPECT_NE(t.result(), QDialog::Accepted);
    t.GSen->setText(QStringLiteral("outra"));
    t.BConfClick();
    EXPECT_EQ(t.result(), QDialog::Accepted);
    TFZEL_Acesso f(c);
    f.FormShow();
    f.GUsu->setText(QStringLiteral("tv"));
    f.GSen->setText(QStringLiteral("outra"));
    f.BConfClick();
    EXPECT_EQ(f.usuarioAceito(), 2);
    // A password different from the login no longer counts as known.
    EXPECT_FALSE(f.senhaConhecida());
}
