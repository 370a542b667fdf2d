#include "access/UZEL_Cons_Usuario.h"

namespace acesso {

TFZEL_Cons_Usuario::TFZEL_Cons_Usuario(data::Connection& c, QWidget* parent)
    : JanelaConsulta(c, parent, QStringLiteral("Consulta Usuários"), QStringLiteral("Nome"),
                     QStringLiteral("COD_USUARIO")) {
    setObjectName(QStringLiteral("FZEL_Cons_Usuario"));
    colunas({{QStringLiteral("COD_USUARIO"), QStringLiteral("Código"), 8},
             {QStringLiteral("NOME"), QStringLiteral("NOME"), 30},
             {QStringLiteral("N_USUARIO"), QStringLiteral("Login"), 15},
             {QStringLiteral("DESCRICAO"), QStringLiteral("Perfil"), 24}});
}

// Name and login are searched together ("NAME/LOGIN"): users whose profile does not
// exist, or without a name or a login, are not found.
QString TFZEL_Cons_Usuario::instrucao(bool alfabetica) const {
    return QStringLiteral(" select ZEL_USUARIO.cod_usuario,ZEL_USUARIO.nome,ZEL_USUARIO.n_usuario, zel_perfil.descricao"
                          " from ZEL_USUARIO,zel_perfil  Where zel_usuario.cod_perfil=zel_perfil.cod_perfil    and (") +
           widgets::SearchBar::likeClause(QStringLiteral("upper(ZEL_USUARIO.Nome)||'/'||upper(ZEL_USUARIO.N_USUARIO)")) +
           QStringLiteral(")") +
           (alfabetica ? QStringLiteral(" Order by Nome") : QStringLiteral(" Order by COD_USUARIO"));
}

} // namespace acesso
