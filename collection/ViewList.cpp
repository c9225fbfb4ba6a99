/*
 * Keeps the folder list in one text file that is read and written whole, with no copy held between
 * calls.
 */
#include "ViewList.h"

#include "CAppFolders.h"
#include "StorableNames.h"
#include "files/TextFile.h"

namespace viewlist {

QString filePath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("view.ini");
}

std::optional<QStringList> read() {
    // One folder a line: a list that grows with the collection.
    return host::files::readTextLines(filePath(), host::files::largestListFile);
}

host::Status write(const QStringList& folders) {
    return writeLineFile(filePath(), folders);
}

Extended addFirst(const QString& folder) {
    QStringList folders{folder};
    // A file that does not open adds nothing, and the list is then the new folder alone.
    folders += read().value_or(QStringList());
    const host::Status written = write(folders);
    return Extended{std::move(folders), written};
}

} // namespace viewlist
