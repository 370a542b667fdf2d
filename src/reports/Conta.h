#pragma once
#include "platform/data/Connection.h"
#include <optional>

namespace reports {

// Bank and branch of an account given by its reduced code (COD_CTREDUZ); nothing
// when no account has that code.
struct BancoAgencia {
    int banco = 0;
    int agencia = 0;
};
std::optional<BancoAgencia> resolveConta(data::Connection& c, int codReduz);

} // namespace reports
