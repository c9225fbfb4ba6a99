#include "FolderEmptying.h"

#include "files/Files.h"

namespace files = host::files;

namespace {

bool hasPictureEnding(const QString& name) {
    const QString ending = name.right(4).toLower();
    return ending == u".jpg" || ending == u".gif" || ending == u".bmp" || ending == u".png";
}

} // namespace

int EmptyFolder(const QString& folder) {
    const files::Listing listing = files::listFolder(folder);
    if (!listing.status.ok())
        return 0;
    const QString prefix = folder.endsWith(u'\\') ? folder : folder + u'\\';
    int result = 0;
    for (const files::FolderEntry& entry : listing.entries) {
        // A folder named like a picture is not a picture.
        if (entry.isFolder || !hasPictureEnding(entry.name))
            continue;
        const QString path = prefix + entry.name;
        files::makeWritable(path);
        result += files::deleteFile(path).ok() ? 1 : -1;
    }
    return result;
}
