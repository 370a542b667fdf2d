#pragma once
// The CMC-7 code line printed at the foot of a cheque, as a reader types it: the
// numbers taken by position and, on a full 30-digit line, its three check digits.
#include <QString>
#include <QStringView>
#include <optional>

namespace cheques {

struct LeituraCMC7 {
    int banco = 0;
    int agencia = 0;
    int conta = 0;
    int cheque = 0;
    bool operator==(const LeituraCMC7&) const = default;
};

// Blanks around the line and the separator symbols a reader sends between the
// groups ("<", ">", ":") removed.
QString limpaCMC7(const QString& texto);

// Modulo 10 with weights 2, 1, 2, 1 ... from the rightmost digit, the digits of each
// product added: (10 - sum mod 10) mod 10. `digitos` holds digits only.
int digitoCMC7(QStringView digitos);

// Which check digit of a 30-digit line does not match its group.
enum class FalhaCMC7 {
    Nenhuma,
    Compensacao,   // position 8, of positions 9-18 (clearing code, cheque number, type)
    BancoAgencia,  // position 19, of positions 1-7
    Conta,         // position 30, of positions 20-29
};

// True for a line of exactly 30 digits, the full code line whose check digits are known.
bool linhaCompleta(const QString& linha);
// The first check digit of a full line that fails (Nenhuma for any other line).
FalhaCMC7 confereCMC7(const QString& linha);
// What the operator is told about a failed group.
QString descreve(FalhaCMC7 falha);

// Bank, branch, cheque number and account cut out by position (1-based): bank 1-3,
// branch 4-7, cheque 12-17, account 21-29 for bank 104, 23-29 for bank 237, 24-29 for
// any other. A piece reaching past the end is shorter; nothing when a piece is empty
// or not a whole number.
std::optional<LeituraCMC7> leCMC7(const QString& linha);

} // namespace cheques
