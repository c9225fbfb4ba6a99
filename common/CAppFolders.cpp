/*
 * Creates the program's folders on construction and keeps the paths of four of them for the
 * getters. Each stored path ends in a backslash, so callers append a file name directly.
 */
#include "CAppFolders.h"

#include "files/Files.h"

namespace files = host::files;

CAppFolders::CAppFolders() {
    // Parents stand before their children, so each call has only one level to create.
    static const char* const kFolders[] = {
        "C:\\Program Files\\",
        "C:\\Program Files\\Orvane\\",
        "C:\\Program Files\\Orvane\\Albums\\",
        "C:\\Program Files\\Orvane\\Mosaic\\",
        "C:\\Program Files\\Orvane\\ScreenCapture\\",
        "C:\\Orvane Archive\\",
        "C:\\Program Files\\Orvane\\Burn\\",
    };
    // An existing folder, missing rights or no drive C: are all left to the
    // file operations that later use these folders.
    for (const char* folder : kFolders)
        files::createFolder(QString::fromLatin1(folder)).ignore(host::Because::AlreadyThere);
    workFolder_ = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");
    mosaicFolder_ = QStringLiteral("C:\\Program Files\\Orvane\\Mosaic\\");
    screenCaptureFolder_ = QStringLiteral("C:\\Program Files\\Orvane\\ScreenCapture\\");
    burnFolder_ = QStringLiteral("C:\\Program Files\\Orvane\\Burn\\");
}

CAppFolders::~CAppFolders() = default;

QString CAppFolders::GetCurrentFolder() {
    QString folder = files::currentDirectory();
    if (folder.size() > 3)
        folder += u'\\';
    return folder;
}
