#include "ViewerSettings.h"

#include "CAppFolders.h"
#include "StorableNames.h"
#include "files/TextFile.h"

namespace {

// Keys in the order they are tried and written, with the values they hold.
const QStringList kKeys = {
    QStringLiteral("Color:"),    QStringLiteral("Effects:"),     QStringLiteral("Folder:"),
    QStringLiteral("Bookmark:"), QStringLiteral("Screensaver:"), QStringLiteral("Music:"),
    QStringLiteral("Filter:"),   QStringLiteral("View:"),
};
QString ViewerSettings::*const kValues[] = {
    &ViewerSettings::color,    &ViewerSettings::effects,     &ViewerSettings::folder,
    &ViewerSettings::bookmark, &ViewerSettings::screensaver, &ViewerSettings::music,
    &ViewerSettings::filter,   &ViewerSettings::view,
};

} // namespace

QString ViewerSettings::FilePath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("varn.ini");
}

bool ViewerSettings::Load() {
    return host::files::readKeyedLines(
        FilePath(), kKeys, [&](int key, const QString& value) { this->*kValues[key] = value; });
}

host::Status ViewerSettings::Save() const {
    const ViewerSettings defaults;
    QStringList lines;
    for (int i = 0; i < kKeys.size(); ++i) {
        // A value the file cannot hold (a line break or another control
        // character would break its line) is left out alone: its key keeps
        // the default, and the other values are still kept.
        const QString& value = this->*kValues[i];
        lines.append(kKeys[i] + (FitsOnOneLine(value) ? value : defaults.*kValues[i]));
    }
    return writeLineFile(FilePath(), lines);
}
