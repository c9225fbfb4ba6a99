#include "EditFiles.h"

#include "CAppFolders.h"
#include "PathParts.h"
#include "files/Files.h"

namespace files = host::files;

EditPaths EditPathsFor(const QString& picturePath) {
    const QString work = CAppFolders().GetWorkFolder();
    const QString name = GetFileNamePart(picturePath);
    EditPaths paths;
    paths.picture = picturePath;
    paths.workingCopy = work + QStringLiteral("_ENHC_") + name;
    paths.undoCopy = work + QStringLiteral("_UNDO_") + name;
    paths.temp = TempPathFor(paths.workingCopy);
    return paths;
}

QString TempPathFor(const QString& path) {
    return CAppFolders().GetWorkFolder() + QStringLiteral("_T_") + GetFileNamePart(path);
}

void RemoveWorkFile(const QString& path) {
    if (!files::opensForReading(path))
        return;
    files::makeWritable(path);
    files::deleteFile(path);
}

CommitResult CommitRenderedFile(const EditPaths& paths, UndoRefresh refresh) {
    CommitResult result;
    QByteArray before;
    const bool keptBefore =
        refresh == UndoRefresh::Refresh && files::readFile(paths.workingCopy, &before).ok();
    result.replaced = ReplaceWorkingCopy(paths, paths.temp);
    if (!result.replaced.ok())
        return result;
    if (keptBefore) {
        files::makeWritable(paths.undoCopy);
        result.undoRefreshed = files::replaceFile(paths.undoCopy, before).ok();
    }
    files::makeWritable(paths.temp);
    result.tempRemoved = files::deleteFile(paths.temp).ok();
    return result;
}

host::Status ReplaceWorkingCopy(const EditPaths& paths, const QString& from) {
    files::makeWritable(paths.workingCopy);
    return files::copyFile(from, paths.workingCopy, files::CopyMode::Overwrite);
}
