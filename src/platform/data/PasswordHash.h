#pragma once
#include <QString>

namespace data {

// Passwords kept as salted, slow hashes in a text column as narrow as 20 characters:
//   "$" + 8 characters of salt (6 random bytes) + 11 characters of PBKDF2-HMAC-SHA256
//   (kPasswordHashIterations rounds, first 8 bytes), both in the URL-safe base64 alphabet.
// A stored value of any other form is a password still in clear.
inline constexpr int kPasswordHashIterations = 210000;

// The stored form of a password.
QString hashPassword(const QString& password);

// Whether a stored value is a hash (and not a password in clear).
bool isPasswordHash(const QString& stored);

// Whether `typed` is the password stored as `stored` (hash or clear), compared in
// constant time.
bool checkPassword(const QString& typed, const QString& stored);

} // namespace data
