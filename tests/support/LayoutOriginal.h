#pragma once
#include "platform/data/Connection.h"

namespace testsupport {

// Turns a database made from db/ back into the original layout, rows untouched: no
// version record, GRAFICO an ordinary table shared by every connection, none of the
// indexes of db/05..07, procedures without index plans or the account's lock, and no
// account triggers of db/08.
void voltaAoLayoutOriginal(data::Connection& c);

} // namespace testsupport
