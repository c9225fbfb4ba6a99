/*
 * Loads three folders from a keyed text file on construction and writes them back on destruction,
 * so a changed folder lasts without an explicit Save.
 */
#include "CRecentFolders.h"

#include "CAppFolders.h"
#include "PathParts.h"
#include "StorableNames.h"
#include "files/TextFile.h"

namespace {

const QString kDefaultFolder = QStringLiteral("C:\\My Documents\\");

QString folderIniPath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("folder.ini");
}

} // namespace

CRecentFolders::CRecentFolders() {
    host::files::readKeyedLines(
        folderIniPath(),
        {QStringLiteral("PFolder:"), QStringLiteral("AFolder:"), QStringLiteral("MFolder:")},
        [this](int key, const QString& value) {
            // The key is used as an index, so this order must match the prefixes above: key 1 is
            // "AFolder:" and fills albumFolder_.
            QString* members[] = {&pictureFolder_, &albumFolder_, &copyFolder_};
            *members[key] = value;
        });
    for (QString* member : {&pictureFolder_, &albumFolder_, &copyFolder_}) {
        if (member->isEmpty())
            *member = kDefaultFolder;
    }
}

CRecentFolders::~CRecentFolders() {
    // A destructor cannot return the status; a caller that needs it calls Save itself.
    Save().ignore(host::Because::BestEffort);
}

host::Status CRecentFolders::Save() {
    return writeLineFile(folderIniPath(), {QStringLiteral("PFolder:") + pictureFolder_,
                                           QStringLiteral("AFolder:") + albumFolder_,
                                           QStringLiteral("MFolder:") + copyFolder_});
}

QString CRecentFolders::GetFolderPart(const QString& path) {
    // Without the leading :: this would call itself endlessly.
    return ::GetFolderPart(path);
}
