#pragma once
#include <QVariant>

namespace data {
class Connection;
}

// The bank and branch behind an account's reduced code (AGENCIAS.COD_CTREDUZ), as the
// register windows store them beside the code. When more than one AGENCIAS row carries
// the code, the active one is taken, as the reports do.
struct BancoAgencia {
    int banco = 0;
    int agencia = 0;
};

// Throws data::DbError with a text for the user when the code is missing, not positive
// or belongs to no account: a row is never written with a bank and branch that are not
// its account's.
BancoAgencia bancoAgenciaDaConta(data::Connection& conexao, const QVariant& codCtreduz);
