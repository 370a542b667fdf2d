// Step 7: the table of bank transactions imported from OFX files, with its indexes,
// as db/13_ofx.sql creates them in a new database.
#include "esquema/Catalogo.h"
#include "esquema/Esquema.h"

namespace esquema {

Passo passoExtratoOfx() {
    Passo p;
    p.numero = 7;
    p.descricao = QStringLiteral("lançamentos importados de extratos OFX (EXTRATO_OFX) e seus índices");
    p.bloqueio = [](data::Connection&) { return QStringList(); };   // it only adds
    p.aplica = [](data::Connection& c) {
        const QString script = QStringLiteral("13_ofx.sql");
        if (!temTabela(c, QStringLiteral("EXTRATO_OFX")))
            c.executeImmediate(comandoQueCria(script, QStringLiteral("EXTRATO_OFX")));
        for (const QString& indice : {QStringLiteral("IX_EXTRATO_OFX_DATA"), QStringLiteral("IX_EXTRATO_CTREDUZ_HIST")})
            if (!temIndice(c, indice)) c.executeImmediate(comandoQueCria(script, indice));
    };
    return p;
}

} // namespace esquema
