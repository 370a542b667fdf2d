// Step 6: the users' passwords kept as hashes. The column keeps its name and width
// (the hash form fits in VARCHAR(20)), so there is no DDL, and a new database has no
// users until the first sign-in makes them, already hashed.
#include "esquema/Senhas.h"
#include "platform/data/PasswordHash.h"
#include "platform/data/Query.h"
#include <QList>
#include <QPair>

namespace esquema {

int converteSenhas(data::Connection& c) {
    data::Transaction tx(c);
    QList<QPair<int, QString>> claras;
    data::Query q(c, QStringLiteral("select COD_USUARIO, SENHA from ZEL_USUARIO where SENHA is not null"));
    for (q.open(); !q.eof(); q.next()) {
        const QString s = q.asString(QStringLiteral("SENHA"));
        if (!data::isPasswordHash(s)) claras.append({q.asInt(QStringLiteral("COD_USUARIO")), s});
    }
    q.close();
    for (const auto& [codigo, senha] : claras)
        c.execute(QStringLiteral("update ZEL_USUARIO set SENHA = :Nova where COD_USUARIO = :Cod"),
                  {{QStringLiteral("Nova"), data::hashPassword(senha)}, {QStringLiteral("Cod"), codigo}});
    tx.commit();
    return int(claras.size());
}

Passo passoSenhas() {
    Passo p;
    p.numero = 6;
    p.descricao = QStringLiteral("senhas dos usuários guardadas como resumo (hash), nunca mais em claro");
    p.aplica = [](data::Connection& c) { converteSenhas(c); };
    return p;
}

} // namespace esquema
