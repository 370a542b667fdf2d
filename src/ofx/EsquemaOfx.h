#pragma once
#include "platform/data/Connection.h"

// The import needs the table of imported bank transactions (EXTRATO_OFX): a new database
// has it (db/13_ofx.sql), an older one gets it from schema step 7 (quelto-admin atualiza).
namespace ofx::esquema {

bool presente(data::Connection& c);

} // namespace ofx::esquema
