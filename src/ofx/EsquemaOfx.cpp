/*
 * Checks the database catalogue for the EXTRATO_OFX table before any import.
 */
#include "ofx/EsquemaOfx.h"

namespace ofx::esquema {

bool presente(data::Connection& c) {
    return !c.scalar(QStringLiteral("select 1 from RDB$RELATIONS where RDB$RELATION_NAME = 'EXTRATO_OFX'")).isNull();
}

} // namespace ofx::esquema
