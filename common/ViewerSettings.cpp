#include "ViewerSettings.h"

#include "CAppFolders.h"
#include "StorableNames.h"
#include "files/TextFile.h"

namespace {

// Keys in the order they are tried and written.
const QStringList kKeys = {
    QStringLiteral("Color:"),    QStringLiteral("Effects:"),     QStringLiteral("Folder:"),
    QStringLiteral("Bookmark:"), QStringLiteral("Screensaver:"), QStringLiteral("Music:"),
    QStringLiteral("Filter:"),   QStringLiteral("View:"),
};

} // namespace

QString ViewerSettings::FilePath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("varn.ini");
}

bool ViewerSettings::Load() {
    QString* values[] = {&color,       &effects, &folder, &bookmark,
                         &screensaver, &music,   &filter, &view};
    return host::files::readKeyedLines(
        FilePath(), kKeys, [&](int key, const QString& value) { *values[key] = value; });
}

host::Status ViewerSettings::Save() const {
    const QString* values[] = {&color,       &effects, &folder, &bookmark,
                               &screensaver, &music,   &filter, &view};
    QStringList lines;
    for (int i = 0; i < kKeys.size(); ++i)
        lines.append(kKeys[i] + *values[i]);
    return writeLineFile(FilePath(), lines);
}
