/*
 * Wraps OpenSSL's key derivation, random generator and constant-time comparison for QByteArray
 * values. The functions share no state, and the two that produce bytes return either the full
 * requested length or an empty array, so a caller detects failure by size.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace host::crypto {

QByteArray pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations,
                            int length) {
    if (iterations < 1 || length < 1)
        return {};
    QByteArray key(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), length,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

QByteArray randomBytes(int count) {
    if (count < 1)
        return {};
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        return {};
    return bytes;
}

bool constantTimeEqual(const QByteArray& a, const QByteArray& b) {
    // CRYPTO_memcmp takes one length for both sides, so unequal sizes must return first.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace host::crypto
