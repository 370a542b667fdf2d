#pragma once
#include <QString>

namespace data {
class Dataset;
}

// The search scheme of the document-type and history lists: a base statement, an
// optional filter on a text typed by the user (bound, never pasted into the SQL) and
// one of two orderings that a click on a column title alternates.
namespace pesquisa {

enum class Ordem { Nenhuma, Primeira, Segunda };

// a title click: the first ordering becomes the second; the second or none, the first
Ordem aposClique(Ordem atual);

struct Esquema {
    QString base;      // "SELECT * FROM ... Where ..."
    QString expressao; // what the text is looked for in, e.g. "(COD_TPDOCUM||upper(DESCRICAO))"
    QString primeira;  // " Order By ..."
    QString segunda;
};

// The statement for a search text and an ordering: the base, " and (<expr> like :PESQ)"
// when the text is not empty, then the ordering.
QString instrucao(const Esquema& esquema, const QString& texto, Ordem ordem);

// Reopens the list with that statement, the text bound to :PESQ (letters a-z upper-cased,
// anywhere in the expression). A row still in edit is saved first; when it cannot be, the
// list stays as it is (data::Abort after the refusal, or the database's error).
void executa(data::Dataset& lista, const Esquema& esquema, const QString& texto, Ordem ordem);

} // namespace pesquisa
