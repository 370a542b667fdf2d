// Step 9: a write of a statement row takes its account's lock first (db/14_trava.sql).
#include "esquema/Catalogo.h"
#include "esquema/Esquema.h"

namespace esquema {

Passo passoTravaConta() {
    Passo p;
    p.numero = 9;
    p.descricao = QStringLiteral("gravação de lançamento trava a conta antes da linha (sem esperas cruzadas entre estações)");
    p.bloqueio = [](data::Connection&) { return QStringList(); };
    // CREATE OR ALTER only: running it again changes nothing
    p.aplica = [](data::Connection& c) {
        for (const QString& st : comandosDoScript(QStringLiteral("14_trava.sql"))) c.executeImmediate(st);
    };
    return p;
}

} // namespace esquema
