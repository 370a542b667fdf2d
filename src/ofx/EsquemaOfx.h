#pragma once
#include "platform/data/Connection.h"
#include <QString>

// The schema step that brings the table of imported bank transactions (EXTRATO_OFX)
// and its indexes to an existing database; a new database gets the same from db/13_ofx.sql.
namespace ofx::esquema {

constexpr int kPasso = 7;
QString descricao();
// nothing blocks this step: it only adds
QString bloqueio(data::Connection& c);
// adds what is missing, looking at the catalog; running it twice changes nothing
void aplica(data::Connection& c);
// the table is there (the import needs it)
bool presente(data::Connection& c);

} // namespace ofx::esquema
