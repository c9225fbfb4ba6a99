#pragma once

#include "SettingsFile.h"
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

// ftp.ini as the dialog read it.
class FtpSettingsFile {
public:
    explicit FtpSettingsFile(const QString& path = QString()) : file_(path) {}

    // The fields the file holds; a protected password that does not open
    // (another user's, a changed line) reads as none. A missing file gives
    // all empty.
    FtpSettings Load();
    // Writes the file whole (server, user, the protected password, left out
    // when the password is empty or cannot be protected, folder) when the
    // settings differ from those read or the file holds a password in
    // clear; nothing otherwise.
    host::Status Save(const FtpSettings& settings);

    const SettingsFile& file() const { return file_; }

private:
    SettingsFile file_;
    FtpSettings stored_;
    bool clearPassword_ = false;
};

// What a file holds, for a reader that does not write it back.
FtpSettings LoadFtpSettings(const QString& path);
