// The list of upgrade steps. To add one: write `esquema::Passo passoAlgo()` in a file
// of its own in this folder (number, description, blocker check, idempotent apply),
// add the same DDL to the db/ scripts of a new database, and add one line below.
// Order here does not matter: the steps run in number order.
#include "esquema/Catalogo.h"
#include "esquema/Esquema.h"
#include <algorithm>

#define QUELTO_PASSOS(X)          \
    X(passoIndices)               \
    X(passoGraficoPorConexao)     \
    X(passoUnicos)                \
    X(passoProcedimentos)         \
    X(passoExtratoOfx)            \
    X(passoSenhas)                \
    X(passoAvisos)                \
    X(passoTravaConta)

namespace esquema {

Passo passoDoScript(int numero, const QString& descricao, const QString& script) {
    Passo p;
    p.numero = numero;
    p.descricao = descricao;
    p.bloqueio = [](data::Connection&) { return QStringList(); };
    p.aplica = [script](data::Connection& c) {
        for (const QString& st : comandosDoScript(script)) c.executeImmediate(st);
    };
    return p;
}

#define QUELTO_DECLARA_PASSO(f) Passo f();
QUELTO_PASSOS(QUELTO_DECLARA_PASSO)
#undef QUELTO_DECLARA_PASSO

const std::vector<Passo>& passos() {
#define QUELTO_ITEM_PASSO(f) f(),
    static const std::vector<Passo> lista = [] {
        std::vector<Passo> l{QUELTO_PASSOS(QUELTO_ITEM_PASSO)};
        std::sort(l.begin(), l.end(), [](const Passo& a, const Passo& b) { return a.numero < b.numero; });
        return l;
    }();
#undef QUELTO_ITEM_PASSO
    return lista;
}

} // namespace esquema
