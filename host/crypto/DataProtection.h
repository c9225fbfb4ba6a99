#pragma once

#include "files/Result.h"

#include <QByteArray>

// The platform's per-user data protection (CryptProtectData and
// CryptUnprotectData): bytes sealed so that only this user of this machine
// can read them back. The key is 32 random bytes in $ORVANE_ROOT/user.key,
// open to this user alone (mode 0600), made on first use; the bytes are
// sealed with AES-256-GCM. A sealed blob is one version byte, the 12-byte
// nonce, the cipher text and the 16-byte tag.
namespace host::crypto {

// The blob that holds the bytes. Fails with the key file's error when no key
// can be read or made: ERROR_ACCESS_DENIED where a key file is there but is
// not a regular file of this user's own, open to nobody else; such a file is
// never waited on, nor replaced.
Result<QByteArray> protectData(const QByteArray& plain);

// The bytes a blob holds. ERROR_INVALID_DATA for a blob that this user's key
// did not seal, that was changed, or that is not a blob at all; the key
// file's error as above.
Result<QByteArray> unprotectData(const QByteArray& blob);

} // namespace host::crypto
