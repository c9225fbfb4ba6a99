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
    // A clear password is replaced even when nothing else changed.
    if (settings == stored_ && !clearPassword_)
        return host::Status();
    QStringList lines{QStringLiteral("Server:") + settings.server,
                      QStringLiteral("User:") + settings.user};
    if (!settings.password.isEmpty()) {
        const host::Result<QByteArray> sealed =
            host::crypto::protectData(settings.password.toUtf8());
        if (sealed)
            lines << QStringLiteral("ProtectedPassword:") +
                         QString::fromLatin1(sealed->toHex().toUpper());
    }
    lines << QStringLiteral("Folder:") + settings.folder;
    const host::Status written = file_.Write(lines);
    if (written.ok()) {
        stored_ = settings;
        clearPassword_ = false;
    }
    return written;
}

FtpSettings LoadFtpSettings(const QString& path) {
    return FtpSettingsFile(path).Load();
}
