/*
 * Clears the folder a disc is gathered in and fills it with numbered copies of pictures. Both
 * steps carry on past a file that fails; only the copying reports each outcome to its caller.
 */
#include "BurnFolder.h"

#include "PathParts.h"
#include "files/Files.h"

namespace files = host::files;

void EmptyBurnFolder(const QString& folder) {
    const files::Listing listing = files::listFolder(folder);
    if (!listing.status.ok())
        return;
    const QString base = WithBackslash(folder);
    for (const files::FolderEntry& entry : listing.entries) {
        if (entry.isFolder)
            continue;
        // A file that stays is burned with the rest; the old program went
        // on in silence too.
        files::makeWritable(base + entry.name).ignore(host::Because::NextStepReports);
        files::deleteFile(base + entry.name).ignore(host::Because::CleanUp);
    }
}

QString NumberedCopyName(int number, const QString& picturePath) {
    // The folder is cut off before the last four characters are taken, so a short name cannot pull
    // in part of it: "C:\x\ab" as number 1 gives "1ab".
    return QString::number(number) + picturePath.section(u'\\', -1).right(4);
}

void CopyPicturesNumbered(
    const QStringList& pictures, const QString& folder,
    const std::function<void(const QString& picturePath, const host::Status& copied)>& afterEach) {
    const QString base = WithBackslash(folder);
    for (int i = 0; i < pictures.size(); ++i) {
        const QString& picture = pictures[i];
        // The number follows the place in the list, so a failed copy leaves a gap and the later
        // pictures keep their numbers.
        const host::Status copied = files::copyFile(
            picture, base + NumberedCopyName(i + 1, picture), files::CopyMode::Overwrite);
        afterEach(picture, copied);
    }
}
