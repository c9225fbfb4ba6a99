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
    // Writes the file whole (server, user, the protected password, folder)
    // when the settings differ from those read or the file holds a password
    // in clear; nothing otherwise. A password that cannot be sealed
    // (PasswordFailure) is not stored, in clear least of all: the file's
    // sealed line is written back as it stands, as it is while the password
    // is empty (a line that does not open now reads as none). Only a
    // password the user cleared leaves the line out.
    host::Status Save(const FtpSettings& settings);
    // Why the last Save could not seal the password typed (the key file's
    // error), or success.
    const host::Status& PasswordFailure() const { return unsealed_; }

    const SettingsFile& file() const { return file_; }

private:
    SettingsFile file_;
    FtpSettings stored_;
    bool clearPassword_ = false;
    // The file's last ProtectedPassword value, and what it opened to (empty
    // when it does not open).
    QString sealedLine_;
    QString sealedPassword_;
    host::Status unsealed_;
};

// What a file holds, for a reader that does not write it back.
FtpSettings LoadFtpSettings(const QString& path);
