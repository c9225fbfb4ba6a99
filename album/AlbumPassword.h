#pragma once

#include <QString>

// The album password record: one line "iterations:salt:key", where key is
// PBKDF2-HMAC-SHA-256 of the lower-cased password with the salt. Album
// creation writes it into the album as password.ini; the album player checks
// an entry against it. Neither keeps any form of the password that could be
// read back.

// Iterations and sizes of every record written.
inline constexpr int passwordIterations = 10000;
inline constexpr int passwordSaltBytes = 16;
inline constexpr int passwordKeyBytes = 32;

// A new record with a fresh salt for the password; empty when the system has
// no cryptographic random source.
QString makePasswordRecord(const QString& password);

// True when a line has the record's shape: an iteration count of 1 to 1000000
// without sign or leading zero, 32 and 64 hexadecimal digits (either case),
// separated by ":".
bool isPasswordRecord(const QString& line);

enum class PasswordCheck { Right, Wrong, DamagedRecord };
// Checks an entry against a record; letters A-Z count as lower case.
PasswordCheck checkPassword(const QString& record, const QString& entry);
