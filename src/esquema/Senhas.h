#pragma once
#include "esquema/Esquema.h"

namespace esquema {

// Replaces every password of ZEL_USUARIO still in clear by its hash
// (data::hashPassword), in one transaction; returns how many were converted.
int converteSenhas(data::Connection& c);

} // namespace esquema
