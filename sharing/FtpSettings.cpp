#include "FtpSettings.h"

#include "CAppFolders.h"
#include "StorableNames.h"
#include "crypto/DataProtection.h"

#include <QStringList>
#include <algorithm>

namespace {

enum Key { Server, User, ProtectedPassword, Password, Folder };

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The password a protected line holds; empty when it is not whole
// hexadecimal or does not open.
QString UnprotectedPassword(const QString& hex) {
    const QByteArray digits = hex.toLatin1();
    if (digits.isEmpty() || digits.size() % 2 != 0 ||
        !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return QString();
    const host::Result<QByteArray> opened =
        host::crypto::unprotectData(QByteArray::fromHex(digits));
    return opened ? QString::fromUtf8(*opened) : QString();
}

} // namespace

QString FtpSettingsPath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("ftp.ini");
}

FtpSettings FtpSettingsFile::Load() {
    FtpSettings settings;
    clearPassword_ = false;
    sealedLine_.clear();
    sealedPassword_.clear();
    file_ = SettingsFile(file_.path());
    const QStringList keys = {QStringLiteral("Server:"), QStringLiteral("User:"),
                              QStringLiteral("ProtectedPassword:"), QStringLiteral("Password:"),
                              QStringLiteral("Folder:")};
    file_.Read(keys, [&](int key, const QString& value) {
        switch (key) {
        case Server:
            if (FitsOnOneLine(value))
                settings.server = value;
            break;
        case User:
            if (FitsOnOneLine(value))
                settings.user = value;
            break;
        case ProtectedPassword:
            settings.password = UnprotectedPassword(value);
            // A value no line can hold leaves the file not read whole, and
            // kept aside.
            sealedLine_ = FitsOnOneLine(value) ? value : QString();
            sealedPassword_ = settings.password;
            break;
        case Password:
            // Sealed by the next save whatever it holds.
            settings.password = value;
            clearPassword_ = true;
            break;
        case Folder:
            if (FitsOnOneLine(value))
                settings.folder = value;
            break;
        }
    });
    stored_ = settings;
    return settings;
}

host::Status FtpSettingsFile::Save(const FtpSettings& settings) {
    unsealed_ = host::Status();
    // A clear password is replaced even when nothing else changed.
    if (settings == stored_ && !clearPassword_)
        return host::Status();
    // The sealed line stays as it is unless a new one takes its place or the
    // user cleared the password: one this key cannot open now (a key refused
    // for its mode, say) opens again once the key is mended.
    QString sealed = sealedLine_;
    QString sealedPassword = sealedPassword_;
    if (settings.password.isEmpty()) {
        if (!stored_.password.isEmpty()) {
            sealed.clear();
            sealedPassword.clear();
        }
    } else {
        const host::Result<QByteArray> blob = host::crypto::protectData(settings.password.toUtf8());
        if (blob) {
            sealed = QString::fromLatin1(blob->toHex().toUpper());
            sealedPassword = settings.password;
        } else {
            unsealed_ = blob.status();
        }
    }
    QStringList lines{QStringLiteral("Server:") + settings.server,
                      QStringLiteral("User:") + settings.user};
    if (!sealed.isEmpty())
        lines << QStringLiteral("ProtectedPassword:") + sealed;
    lines << QStringLiteral("Folder:") + settings.folder;
    const host::Status written = file_.Write(lines);
    if (written.ok()) {
        // What the file holds now: a password that was not sealed is not.
        stored_ = settings;
        stored_.password = sealedPassword;
        sealedLine_ = sealed;
        sealedPassword_ = sealedPassword;
        clearPassword_ = false;
    }
    return written;
}

FtpSettings LoadFtpSettings(const QString& path) {
    return FtpSettingsFile(path).Load();
}
