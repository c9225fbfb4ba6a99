#include "FtpSettings.h"

#include "CAppFolders.h"
#include "StorableNames.h"
#include "crypto/DataProtection.h"
#include "files/TextFile.h"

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

FtpSettings LoadFtpSettings(const QString& path) {
    FtpSettings settings;
    const QStringList keys = {QStringLiteral("Server:"), QStringLiteral("User:"),
                              QStringLiteral("ProtectedPassword:"), QStringLiteral("Password:"),
                              QStringLiteral("Folder:")};
    host::files::readKeyedLines(path, keys, [&](int key, const QString& value) {
        switch (key) {
        case Server:
            settings.server = value;
            break;
        case User:
            settings.user = value;
            break;
        case ProtectedPassword:
            settings.password = UnprotectedPassword(value);
            break;
        case Password:
            settings.password = value;
            break;
        case Folder:
            settings.folder = value;
            break;
        }
    });
    return settings;
}

host::Status SaveFtpSettings(const QString& path, const FtpSettings& settings) {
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
    return writeLineFile(path, lines);
}
