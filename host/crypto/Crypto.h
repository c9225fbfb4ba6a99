#pragma once

#include <QByteArray>

// The cryptography the program needs, over OpenSSL.
namespace host::crypto {

// PBKDF2 with HMAC-SHA-256 as its pseudo-random function; empty when the
// derivation fails (a count below 1 or a length below 1).
QByteArray pbkdf2HmacSha256(const QByteArray& password, const QByteArray& salt, int iterations,
                            int length);

// Bytes from the system's cryptographic random generator; empty when none
// can be had.
QByteArray randomBytes(int count);

// Compares two byte strings in a time that does not depend on where they differ.
bool constantTimeEqual(const QByteArray& a, const QByteArray& b);

} // namespace host::crypto
