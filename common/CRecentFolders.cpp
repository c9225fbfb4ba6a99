#include "CRecentFolders.h"

#include "CAppFolders.h"
#include "PathParts.h"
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
        {QStringLiteral("PFolder:"), QStringLiteral("AFolder:"), QStringLiteral("MFolder:")}, 330,
        [this](int key, const QString& value) {
            QString* members[] = {&pictureFolder_, &albumFolder_, &copyFolder_};
            *members[key] = value;
        });
    for (QString* member : {&pictureFolder_, &albumFolder_, &copyFolder_}) {
        if (member->isEmpty())
            *member = kDefaultFolder;
    }
}

CRecentFolders::~CRecentFolders() {
    Save();
}

void CRecentFolders::Save() {
    host::files::TextFileWriter file(folderIniPath());
    if (!file.isOpen())
        return;
    file.write(QStringLiteral("PFolder:") + pictureFolder_ + u'\n');
    file.write(QStringLiteral("AFolder:") + albumFolder_ + u'\n');
    file.write(QStringLiteral("MFolder:") + copyFolder_ + u'\n');
    file.close();
}

QString CRecentFolders::GetFolderPart(const QString& path) {
    return ::GetFolderPart(path);
}
