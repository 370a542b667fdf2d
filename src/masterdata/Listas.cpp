/*
 * Builds a named, read-only dataset owned by the given QObject, sets its SQL and opens it before
 * returning it.
 */
#include "masterdata/Listas.h"
#include "platform/data/Dataset.h"

namespace masterdata {

data::Dataset* lista(data::Connection& conexao, QObject* dono, const char* nome, const QString& sql) {
    auto* ds = new data::Dataset(&conexao, dono);
    ds->setObjectName(QLatin1String(nome));
    ds->readOnly = true;
    ds->setSql(sql);
    ds->open();
    return ds;
}

} // namespace masterdata
