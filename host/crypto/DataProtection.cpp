/*
 * Seals bytes with AES-256-GCM under a key kept in a per-user file, and opens them again. Both
 * public functions get the key through userKey, which reads the file and creates it only when it
 * is missing. Sealing and opening use the same offsets, so the length constants fix the stored
 * format. In each direction the cipher calls form one && chain that stops at the first failure.
 */
#include "DataProtection.h"

#include "Crypto.h"
#include "files/DriveMap.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::crypto {

namespace {

constexpr char kBlobVersion = 1;
constexpr int kKeyLength = 32;
constexpr int kNonceLength = 12;
constexpr int kTagLength = 16;

// The key's bytes, wiped when they go.
class Key {
public:
    Key() : bytes_(kKeyLength, '\0') {}
    ~Key() { OPENSSL_cleanse(bytes_.data(), size_t(bytes_.size())); }
    // With copying off, there is one buffer and one destructor that wipes it.
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    unsigned char* data() { return reinterpret_cast<unsigned char*>(bytes_.data()); }

private:
    QByteArray bytes_;
};

QByteArray keyPath() {
    return QFile::encodeName(DriveMap::instance().orvaneRoot() + QStringLiteral("/user.key"));
}

// Reads the whole key: a regular file of exactly its length, the user's own
// and open to nobody else, never through a link. A pipe or a device in its
// place is refused, not waited on; so is a key others could have read or
// put there, which would keep no secret.
Status readKey(const QByteArray& path, Key* key) {
    // O_NONBLOCK lets the open of a pipe return at once, so the type check below can refuse it.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return Status::fromErrno(errno);
    struct stat info {};
    Status status;
    // The checks use the descriptor, not the path, so the file examined is the file read.
    if (::fstat(fd, &info) != 0)
        status = Status::fromErrno(errno);
    else if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
             (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        status = Status(ERROR_ACCESS_DENIED);
    else if (info.st_size != kKeyLength || ::read(fd, key->data(), kKeyLength) != kKeyLength)
        status = Status(ERROR_INVALID_DATA);
    ::close(fd);
    return status;
}

// Writes a new key beside its place and links it there, so the file appears
// whole or not at all, and a key another process made meanwhile wins.
Status makeKey(const QByteArray& path) {
    QByteArray bytes = randomBytes(kKeyLength);
    if (bytes.size() != kKeyLength)
        return Status(ERROR_GEN_FAILURE);
    // The process id keeps two processes off each other's temporary file. Unlinking first clears a
    // leftover of the same name, which O_EXCL would refuse.
    const QByteArray temporary = path + ".new." + QByteArray::number(::getpid());
    ::unlink(temporary.constData());
    const int fd =
        ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    Status status;
    if (fd < 0) {
        status = Status::fromErrno(errno);
    } else {
        // The bytes are flushed before the link, so the final name is not given to a key still
        // unwritten.
        if (::write(fd, bytes.constData(), size_t(kKeyLength)) != kKeyLength || ::fsync(fd) != 0)
            status = Status::fromErrno(errno ? errno : EIO);
        ::close(fd);
        // link never replaces an existing file, as rename would. EEXIST therefore counts as
        // success: the key already there stays.
        if (status.ok() && ::link(temporary.constData(), path.constData()) != 0 && errno != EEXIST)
            status = Status::fromErrno(errno);
        ::unlink(temporary.constData());
    }
    OPENSSL_cleanse(bytes.data(), size_t(bytes.size()));
    return status;
}

Status userKey(Key* key) {
    const QByteArray path = keyPath();
    Status status = readKey(path, key);
    // Other errors leave the file alone, since a new key could not open blobs sealed with the old
    // one.
    if (status.code() == ERROR_FILE_NOT_FOUND) {
        status = makeKey(path);
        // The key is read back because the file may hold another process's key, not the one
        // generated here.
        if (status.ok())
            status = readKey(path, key);
    }
    return status;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

unsigned char* bytesOf(QByteArray& array, qsizetype offset = 0) {
    return reinterpret_cast<unsigned char*>(array.data()) + offset;
}
const unsigned char* bytesOf(const QByteArray& array, qsizetype offset = 0) {
    return reinterpret_cast<const unsigned char*>(array.constData()) + offset;
}

} // namespace

Result<QByteArray> protectData(const QByteArray& plain) {
    Key key;
    if (const Status status = userKey(&key); !status.ok())
        return status;
    // GCM needs a different nonce for each message under one key, so every call draws a new one
    // and stores it in the blob.
    const QByteArray nonce = randomBytes(kNonceLength);
    if (nonce.size() != kNonceLength)
        return Status(ERROR_GEN_FAILURE);
    // GCM adds no padding: 100 plain bytes give a blob of 1 + 12 + 100 + 16 = 129, with cipher
    // text from offset 13 and the tag from 113.
    QByteArray blob(1 + kNonceLength + plain.size() + kTagLength, '\0');
    blob[0] = kBlobVersion;
    std::copy(nonce.begin(), nonce.end(), blob.begin() + 1);
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int finished = 0;
    // The version byte is authenticated with the rest, so it cannot be changed either.
    const bool sealed =
        context &&
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) &&
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, key.data(), bytesOf(nonce)) &&
        EVP_EncryptUpdate(context.get(), nullptr, &written, bytesOf(blob), 1) &&
        EVP_EncryptUpdate(context.get(), bytesOf(blob, 1 + kNonceLength), &written, bytesOf(plain),
                          int(plain.size())) &&
        EVP_EncryptFinal_ex(context.get(), bytesOf(blob, 1 + kNonceLength + written), &finished) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength,
                            bytesOf(blob, blob.size() - kTagLength));
    if (!sealed)
        return Status(ERROR_GEN_FAILURE);
    return blob;
}

Result<QByteArray> unprotectData(const QByteArray& blob) {
    // The shortest blob is 29 bytes and holds empty data. The size test comes first so that
    // blob[0] exists.
    if (blob.size() < 1 + kNonceLength + kTagLength || blob[0] != kBlobVersion)
        return Status(ERROR_INVALID_DATA);
    Key key;
    if (const Status status = userKey(&key); !status.ok())
        return status;
    const qsizetype length = blob.size() - 1 - kNonceLength - kTagLength;
    QByteArray plain(length, '\0');
    // A separate copy, because the control call takes a non-const pointer.
    QByteArray tag = blob.right(kTagLength);
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int written = 0;
    int finished = 0;
    // The version byte goes in with a null output, as in sealing, or the tag would not match. The
    // tag is compared only in the final call, after the plain bytes have been written.
    const bool opened =
        context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) &&
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, key.data(), bytesOf(blob, 1)) &&
        EVP_DecryptUpdate(context.get(), nullptr, &written, bytesOf(blob), 1) &&
        EVP_DecryptUpdate(context.get(), bytesOf(plain), &written, bytesOf(blob, 1 + kNonceLength),
                          int(length)) &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, bytesOf(tag)) &&
        EVP_DecryptFinal_ex(context.get(), bytesOf(plain, written), &finished) == 1;
    // What was decrypted before the tag failed is unverified, so it is wiped and not returned.
    if (!opened) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return Status(ERROR_INVALID_DATA);
    }
    return plain;
}

} // namespace host::crypto
