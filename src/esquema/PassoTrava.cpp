// Step 9: a write of a statement row takes its account's lock first (db/14_trava.sql).
#include "esquema/Esquema.h"

namespace esquema {

Passo passoTravaConta() {
    return passoDoScript(9,
                         QStringLiteral("gravação de lançamento trava a conta antes da linha "
                                        "(sem esperas cruzadas entre estações)"),
                         QStringLiteral("14_trava.sql"));
}

} // namespace esquema
