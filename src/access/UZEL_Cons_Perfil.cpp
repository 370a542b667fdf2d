/*
 * Sets up the profile search window: its title, search label, key column and two grid columns. It
 * also gives the base window the query it runs, with a like clause over the description and code
 * joined by '/'.
 */
#include "access/UZEL_Cons_Perfil.h"

namespace acesso {

TFZEL_Cons_Perfil::TFZEL_Cons_Perfil(data::Connection& c, QWidget* parent)
    : JanelaConsulta(c, parent, QStringLiteral("Consulta Perfil"), QStringLiteral("Perfil"),
                     QStringLiteral("COD_PERFIL")) {
    setObjectName(QStringLiteral("FZEL_Cons_Perfil"));
    colunas({{QStringLiteral("COD_PERFIL"), QStringLiteral("Código"), 8},
             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 30}});
}

// "2" finds profiles 2, 12 and 20 as well as any description with a 2 in it.
QString TFZEL_Cons_Perfil::instrucao(bool alfabetica) const {
    // alfabetica orders by description; otherwise the query orders by code.
    return QStringLiteral(" select * from ZEL_PERFIL Where (") +
           widgets::SearchBar::likeClause(QStringLiteral("upper(DESCRICAO)||'/'||upper(COD_PERFIL)")) +
           QStringLiteral(")") +
           (alfabetica ? QStringLiteral(" Order by DESCRICAO") : QStringLiteral(" Order by COD_PERFIL"));
}

} // namespace acesso
