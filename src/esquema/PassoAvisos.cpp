// Step 8: the statement and the cheque table announce their changes (db/20_avisos.sql).
#include "esquema/Esquema.h"

namespace esquema {

Passo passoAvisos() {
    return passoDoScript(8, QStringLiteral("avisos de mudança do extrato e dos cheques às outras estações (eventos)"),
                         QStringLiteral("20_avisos.sql"));
}

} // namespace esquema
