/*
 * Builds and runs search statements from an Esquema: the title-click toggle between the two
 * orderings, the SQL text with an optional like filter, and the reopen that binds the search text.
 */
#include "masterdata/Pesquisa.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/SearchBar.h"

namespace pesquisa {

Ordem aposClique(Ordem atual) { return atual == Ordem::Primeira ? Ordem::Segunda : Ordem::Primeira; }

QString instrucao(const Esquema& esquema, const QString& texto, Ordem ordem) {
    QString sql = esquema.base;
    if (!texto.isEmpty())
        sql += QStringLiteral(" and (") + widgets::SearchBar::likeClause(esquema.expressao) + QLatin1Char(')');
    // Nenhuma appends nothing, so the rows come in whatever order the base statement gives.
    if (ordem == Ordem::Primeira) sql += esquema.primeira;
    else if (ordem == Ordem::Segunda) sql += esquema.segunda;
    return sql;
}

void executa(data::Dataset& lista, const Esquema& esquema, const QString& texto, Ordem ordem) {
    lista.setSql(instrucao(esquema, texto, ordem));
    lista.setParam(QStringLiteral("PESQ"), widgets::SearchBar::likeAnywhere(texto));
    lista.open();
}

} // namespace pesquisa
