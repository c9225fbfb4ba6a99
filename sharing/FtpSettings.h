#pragma once

#include "files/Status.h"

#include <QString>

// ftp.ini in the work folder: the Upload Pictures dialog's server, user,
// password and folder. The password is kept only in the form the user's data
// protection seals it in, as hexadecimal ("ProtectedPassword:"); a clear
// "Password:" line of an earlier version is read, and the next save replaces it.

QString FtpSettingsPath();

struct FtpSettings {
    QString server;
    QString user;
    QString password;
    QString folder;
    friend bool operator==(const FtpSettings&, const FtpSettings&) = default;
};

// The fields a file holds; a protected password that does not open (another
// user's, a changed line) reads as none. A missing file gives all empty.
FtpSettings LoadFtpSettings(const QString& path);
// Writes the file whole: server, user, the protected password (left out when
// the password is empty or cannot be protected), folder.
host::Status SaveFtpSettings(const QString& path, const FtpSettings& settings);
