// The upgrade of a database of the original layout whose passwords are in clear: the
// users sign in before it (each one's password converted then) and after it (all
// converted by the step), with the same passwords.
#include "access/UZEL_Acesso.h"
#include "admin/AdminTool.h"
#include "esquema/Esquema.h"
#include "platform/data/PasswordHash.h"
#include "platform/data/Query.h"
#include "platform/widgets/Messages.h"
#include "support/LayoutOriginal.h"
#include "support/TestDb.h"
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

int entra(data::Connection& c, const QString& usuario, const QString& senha) {
    acesso::TFZEL_Acesso f(c);
    f.FormShow();
    f.GUsu->setText(usuario);
    f.GSen->setText(senha);
    f.BConfClick();
    return f.usuarioAceito();
}

QStringList senhas(data::Connection& c) {
    QStringList r;
    data::Query q(c, QStringLiteral("select N_USUARIO, SENHA from ZEL_USUARIO order by COD_USUARIO"));
    for (q.open(); !q.eof(); q.next())
        r << q.asString(QStringLiteral("N_USUARIO")) + QLatin1Char('=') +
                 (data::isPasswordHash(q.asString(QStringLiteral("SENHA"))) ? QStringLiteral("hash")
                                                                            : q.asString(QStringLiteral("SENHA")));
    return r;
}

} // namespace

TEST(AtualizaSenhas, ClearPasswordsSignInBeforeAndAfterTheUpgrade) {
    testsupport::TestDb db;
    data::Connection& c = db.conn();
    widgets::MessageRecorder rec;
    const struct {
        int cod;
        const char* login;
        const char* senha;
    } usuarios[] = {{1, "k", "k"}, {2, "tv", "tv"}, {3, "ana", "Ção 1 "}, {4, "bia", "b'x\"%"}};
    for (const auto& u : usuarios)
        c.execute(QStringLiteral("insert into ZEL_USUARIO (COD_USUARIO, NOME, N_USUARIO, SENHA, COD_PERFIL, PREVILEGIADO) "
                                 "values (:c, :l, :l, :s, 1, 'S')"),
                  {{"c", u.cod}, {"l", QString::fromUtf8(u.login)}, {"s", QString::fromUtf8(u.senha)}});
    testsupport::voltaAoLayoutOriginal(c);
    ASSERT_EQ(esquema::versaoDoBanco(c), 1);

    // the original layout: ana signs in as always, and her password is hashed then
    EXPECT_EQ(entra(c, QStringLiteral("ana"), QStringLiteral("Ção 1 ")), 3);
    EXPECT_EQ(senhas(c), (QStringList{"k=k", "tv=tv", "ana=hash", "bia=b'x\"%"}));
    c.close();

    QString out, err;
    QTextStream o(&out), e(&err);
    ASSERT_EQ(admin::run({QStringLiteral("atualiza"), db.path()}, o, e), 0) << err.toStdString();
    c.open();
    EXPECT_EQ(esquema::versaoDoBanco(c), esquema::versaoAtual());
    EXPECT_EQ(senhas(c), (QStringList{"k=hash", "tv=hash", "ana=hash", "bia=hash"}));
    for (const auto& u : usuarios) {
        SCOPED_TRACE(u.login);
        EXPECT_EQ(entra(c, QString::fromUtf8(u.login), QString::fromUtf8(u.senha)), u.cod);
        EXPECT_EQ(entra(c, QString::fromUtf8(u.login), QString::fromUtf8(u.senha) + QLatin1Char('!')), 0);
    }
}
