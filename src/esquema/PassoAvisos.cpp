// Step 8: the statement and the cheque table announce their changes (db/20_avisos.sql).
#include "esquema/Catalogo.h"
#include "esquema/Esquema.h"

namespace esquema {

Passo passoAvisos() {
    Passo p;
    p.numero = 8;
    p.descricao = QStringLiteral("avisos de mudança do extrato e dos cheques às outras estações (eventos)");
    p.bloqueio = [](data::Connection&) { return QStringList(); };
    // every statement of the script is CREATE OR ALTER: running it again changes nothing
    p.aplica = [](data::Connection& c) {
        for (const QString& st : comandosDoScript(QStringLiteral("20_avisos.sql"))) c.executeImmediate(st);
    };
    return p;
}

} // namespace esquema
