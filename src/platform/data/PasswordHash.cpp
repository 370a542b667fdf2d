/*
 * Turns passwords into the 20-character stored form and checks typed passwords against it.
 * hashPassword draws a random salt and appends a shortened PBKDF2 digest. isPasswordHash
 * recognises that form by its length, its leading '$' and its alphabet. checkPassword either
 * derives the digest again from the stored salt or, for any other stored text, compares the two as
 * clear text; each comparison goes through the constant-time iguais, and OpenSSL failures come out
 * as DbError.
 */
#include "platform/data/PasswordHash.h"
#include "platform/data/Error.h"
#include <QByteArray>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

namespace data {

namespace {

constexpr int kSal = 6, kResumo = 8;
// Example: 6 bytes are 48 bits, so 8 characters of 6 bits each; 8 bytes are 64 bits, so 11
// characters once the trailing '=' is dropped; 1 + 8 + 11 = 20.
constexpr int kTextoSal = 8, kTextoResumo = 11;  // base64 without padding of 6 and 8 bytes
const QByteArray::Base64Options kBase64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray pbkdf2(const QString& senha, const QByteArray& sal) {
    const QByteArray texto = senha.toUtf8();
    QByteArray saida(kResumo, '\0');
    // Only the first kResumo (8) bytes of the SHA-256 output are asked for; any return other than
    // 1 means OpenSSL failed.
    if (PKCS5_PBKDF2_HMAC(texto.constData(), int(texto.size()), reinterpret_cast<const unsigned char*>(sal.constData()),
                          int(sal.size()), kPasswordHashIterations, EVP_sha256(), kResumo,
                          reinterpret_cast<unsigned char*>(saida.data())) != 1)
        throw DbError(QStringLiteral("Não foi possível calcular o resumo da senha."));
    return saida;
}

bool iguais(const QByteArray& a, const QByteArray& b) {
    // The sizes are checked first because CRYPTO_memcmp takes one length for both buffers; buffers
    // of equal size are compared without stopping at the first difference.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

QByteArray sha256(const QByteArray& b) {
    QByteArray r(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(b.constData()), size_t(b.size()),
           reinterpret_cast<unsigned char*>(r.data()));
    return r;
}

bool base64Url(QStringView s) {
    for (QChar ch : s)
        if (!(ch.isDigit() || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || ch == '-' || ch == '_'))
            return false;
    return true;
}

} // namespace

QString hashPassword(const QString& senha) {
    QByteArray sal(kSal, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), kSal) != 1)
        throw DbError(QStringLiteral("Não foi possível sortear o sal da senha."));
    return QLatin1Char('$') + QString::fromLatin1(sal.toBase64(kBase64)) +
           QString::fromLatin1(pbkdf2(senha, sal).toBase64(kBase64));
}

bool isPasswordHash(const QString& guardada) {
    return guardada.size() == 1 + kTextoSal + kTextoResumo && guardada.startsWith(QLatin1Char('$')) &&
           base64Url(QStringView(guardada).mid(1));
}

bool checkPassword(const QString& digitada, const QString& guardada) {
    // A stored value in clear is compared through the SHA-256 of both sides, so both inputs are
    // always 32 bytes and the time taken does not depend on the stored text's length.
    if (!isPasswordHash(guardada)) return iguais(sha256(digitada.toUtf8()), sha256(guardada.toUtf8()));
    const auto sal = QByteArray::fromBase64Encoding(guardada.mid(1, kTextoSal).toLatin1(), kBase64);
    const auto resumo = QByteArray::fromBase64Encoding(guardada.mid(1 + kTextoSal).toLatin1(), kBase64);
    // A decoding error, or decoded sizes other than 6 and 8 bytes, rejects the password instead of
    // comparing.
    if (!sal || !resumo || sal.decoded.size() != kSal || resumo.decoded.size() != kResumo) return false;
    return iguais(pbkdf2(digitada, sal.decoded), resumo.decoded);
}

} // namespace data
