// Step 9: a write of a statement row takes its account's lock first (db/14_trava.sql);
// the statement's triggers get their own rights to the procedures they run (also the
// announcement trigger of step 8, which a database may have received without them).
#include "esquema/Catalogo.h"
#include "esquema/Esquema.h"

namespace esquema {

Passo passoTravaConta() {
    Passo p = passoDoScript(9,
                            QStringLiteral("gravação de lançamento trava a conta antes da linha "
                                           "(sem esperas cruzadas entre estações)"),
                            QStringLiteral("14_trava.sql"));
    p.aplica = [trava = p.aplica](data::Connection& c) {
        trava(c);
        for (const QString& st : comandosDoScript(QStringLiteral("20_avisos.sql")))
            if (st.trimmed().startsWith(QLatin1String("GRANT"), Qt::CaseInsensitive)) c.executeImmediate(st);
    };
    return p;
}

} // namespace esquema
