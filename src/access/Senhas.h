#pragma once
#include "platform/data/Connection.h"
#include <QString>

namespace acesso {

// Passwords of ZEL_USUARIO are kept as salted, slow hashes in the SENHA column itself
// (VARCHAR(20)), so that the layout every workstation knows stays as it was:
//   "$" + 8 characters of salt (6 random bytes) + 11 characters of PBKDF2-HMAC-SHA256
//   (kIteracoesSenha rounds, first 8 bytes), both in the URL-safe base64 alphabet.
// A value of another form is a password still in clear (a database not yet upgraded):
// it is compared as typed and replaced by its hash at the user's next sign-in.
inline constexpr int kIteracoesSenha = 210000;

// The stored form of a password typed by the user.
QString cifraSenha(const QString& senha);

// Whether a stored value is a hash (and not a password in clear).
bool senhaCifrada(const QString& guardada);

// Whether `digitada` is the password stored as `guardada` (hash or clear), compared in
// constant time.
bool confereSenha(const QString& digitada, const QString& guardada);

// Replaces every password still in clear by its hash, in one transaction; returns how
// many were converted.
int converteSenhas(data::Connection& c);

} // namespace acesso
