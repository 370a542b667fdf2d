#pragma once
// Private to the data layer: why a database could not be opened, in the user's words.
#include "platform/data/Connection.h"
#include <QString>
#include <cstdint>

namespace data {

// The reason for the failed opening described by the engine's status vector (its gds
// codes, the operation and the operating system's error number): the file or its
// folder is missing, it is not a database, no permission, in use by another program,
// the server was not found or did not answer, the database is read-only... Empty when
// the situation is none of those. `elapsedMs` is how long the attempt took: a server
// that never answered is told from one that refused at once.
QString openFailureReason(const intptr_t* status, const ConnectionParams& params, qint64 elapsedMs);

} // namespace data
