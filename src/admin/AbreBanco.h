#pragma once
#include "platform/data/Connection.h"
#include <QString>

namespace admin {

// The connection parameters of a database named on the command line: a local path
// (opened in-process), or "servidor/porta:caminho" / "servidor:caminho" on a Firebird
// server. A one-letter name before ":" is a Windows drive, not a server. The account is
// the tool's own unless ISC_USER / ISC_PASSWORD say otherwise.
data::ConnectionParams parametrosDoBanco(const QString& banco);

// Opens that database with the tool's account. Throws DbError whose text says why it
// could not be opened (a local file that does not exist is not created).
void abreBanco(data::Connection& c, const QString& banco);

} // namespace admin
