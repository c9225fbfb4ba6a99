/*
 * Makes and checks the one-line password record. makePasswordRecord derives a key from the folded
 * password and a random salt, then writes count, salt and key as text. checkPassword tests the
 * record's shape first, repeats the derivation with the count and salt found there and compares
 * the keys. Both must fold the password alike, or no entry would match.
 */
#include "AlbumPassword.h"

#include "crypto/Crypto.h"

#include <QStringList>

namespace {

// Only A-Z are folded: the same bytes on every machine, whatever its locale.
QByteArray foldedPassword(const QString& password) {
    QByteArray bytes = password.toUtf8();
    // Bytes of a multi-byte UTF-8 character lie outside A-Z, so they pass unchanged and "É" stays
    // different from "é".
    for (char& c : bytes)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return bytes;
}

bool isHex(const QString& text, int digits) {
    if (text.size() != digits)
        return false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

int iterationCount(const QString& text) {
    // Seven digits at most keep the sum below within an int; 0 is the answer for every refusal.
    if (text.isEmpty() || text.size() > 7 || text.front() == u'0')
        return 0;
    int value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - '0');
    }
    return value <= 1000000 ? value : 0;
}

} // namespace

QString makePasswordRecord(const QString& password) {
    const QByteArray salt = host::crypto::randomBytes(passwordSaltBytes);
    if (salt.size() != passwordSaltBytes)
        return {};
    const QByteArray key = host::crypto::pbkdf2HmacSha256(foldedPassword(password), salt,
                                                          passwordIterations, passwordKeyBytes);
    if (key.size() != passwordKeyBytes)
        return {};
    return QString::number(passwordIterations) + u':' + QString::fromLatin1(salt.toHex()) + u':' +
           QString::fromLatin1(key.toHex());
}

bool isPasswordRecord(const QString& line) {
    const QStringList fields = line.split(u':');
    return fields.size() == 3 && iterationCount(fields[0]) > 0 &&
           isHex(fields[1], 2 * passwordSaltBytes) && isHex(fields[2], 2 * passwordKeyBytes);
}

PasswordCheck checkPassword(const QString& record, const QString& entry) {
    if (!isPasswordRecord(record))
        return PasswordCheck::DamagedRecord;
    const QStringList fields = record.split(u':');
    const QByteArray salt = QByteArray::fromHex(fields[1].toLatin1());
    const QByteArray expected = QByteArray::fromHex(fields[2].toLatin1());
    // The count comes from the record, not from passwordIterations, so records made with another
    // count still check.
    const QByteArray key = host::crypto::pbkdf2HmacSha256(
        foldedPassword(entry), salt, iterationCount(fields[0]), passwordKeyBytes);
    // A failed derivation says nothing about the entry, so it is not reported as Wrong.
    if (key.size() != passwordKeyBytes)
        return PasswordCheck::DamagedRecord;
    return host::crypto::constantTimeEqual(key, expected) ? PasswordCheck::Right
                                                          : PasswordCheck::Wrong;
}
