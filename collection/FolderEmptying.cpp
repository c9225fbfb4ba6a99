/*
 * Deletes or counts the pictures directly in a folder. EmptyFolder and CountFolderPictures share
 * one entry test, so both pick pictures by the same rule; EmptyFolder gathers full paths and
 * leaves the deleting to DeletePictureFiles.
 */
#include "FolderEmptying.h"

#include "CPictureFilter.h"
#include "PathParts.h"
#include "files/Files.h"

#include <algorithm>

namespace files = host::files;

namespace {

bool isPictureEntry(const files::FolderEntry& entry) {
    // A folder named like a picture is not a picture.
    return !entry.isFolder && IsPictureFileName(entry.name);
}

} // namespace

int EmptyFolder(const QString& folder) {
    const files::Listing listing = files::listFolder(folder);
    if (!listing.status.ok())
        return 0;
    const QString prefix = WithBackslash(folder);
    QStringList pictures;
    for (const files::FolderEntry& entry : listing.entries) {
        if (isPictureEntry(entry))
            pictures << prefix + entry.name;
    }
    return DeletePictureFiles(pictures);
}

int DeletePictureFiles(const QStringList& paths) {
    int result = 0;
    for (const QString& path : paths) {
        // A failure here is dropped because a file that stays locked makes the deletion below
        // fail, and that is counted.
        files::makeWritable(path).ignore(host::Because::NextStepReports);
        // Two deleted and one left give 1 + 1 - 1 = 1, so 0 can also mean one of each.
        result += files::deleteFile(path).ok() ? 1 : -1;
    }
    return result;
}

std::optional<int> CountFolderPictures(const QString& folder) {
    const files::Listing listing = files::listFolder(folder);
    if (!listing.status.ok())
        return std::nullopt;
    return int(std::count_if(listing.entries.begin(), listing.entries.end(), isPictureEntry));
}
