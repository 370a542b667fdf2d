#pragma once
#include "platform/data/Connection.h"

namespace data {

// The database account a program connects with: ISC_USER / ISC_PASSWORD of the
// environment (the engine's own convention) win over what params already hold (the
// configured account, else the built-in default). A variable that is unset or empty
// changes nothing.
void applyEnvironmentAccount(ConnectionParams& params);

} // namespace data
