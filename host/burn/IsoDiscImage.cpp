#include "IsoDiscImage.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <libburn/libburn.h>
#include <libisofs/libisofs.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host::burn {

namespace {

Status isoFailure(int result) {
    switch (result) {
    case int(ISO_FILE_DOESNT_EXIST):
        return Status(ERROR_FILE_NOT_FOUND);
    case int(ISO_FILE_ACCESS_DENIED):
        return Status(ERROR_ACCESS_DENIED);
    case int(ISO_OUT_OF_MEM):
        return Status(ERROR_NOT_ENOUGH_MEMORY);
    case int(ISO_RR_NAME_TOO_LONG):
    case int(ISO_RR_NAME_RESERVED):
    case int(ISO_RR_PATH_TOO_LONG):
        return Status(ERROR_INVALID_NAME);
    default:
        return Status(ERROR_GEN_FAILURE);
    }
}

// The names of a folder's entries, in byte order, without "." and "..".
Status readNames(const QByteArray& folder, std::vector<QByteArray>* names) {
    DIR* listing = opendir(folder.constData());
    if (!listing)
        return Status::fromErrno(errno);
    while (const dirent* entry = readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names->push_back(name);
    }
    closedir(listing);
    std::sort(names->begin(), names->end());
    return Status::success();
}

// Whether the bytes of a file can be read: libisofs opens files only as it
// writes them and would put zeros on the disc for one it cannot open.
Status opensForReading(const QByteArray& path) {
    const int descriptor = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return Status::fromErrno(errno);
    close(descriptor);
    return Status::success();
}

} // namespace

// The folders being walked, outermost first: a link back to one of them
// would make the tree endless.
struct IsoDiscImage::Walk {
    struct Identity {
        dev_t device;
        ino_t inode;
        bool operator==(const Identity&) const = default;
    };
    std::vector<Identity> open;
};

CreatedImage IsoDiscImage::create() {
    IsoImage* image = nullptr;
    const int result = iso_image_new("", &image);
    if (result < 0)
        return {isoFailure(result), nullptr};
    // A link is burned as what it leads to: the disc is read where links mean
    // nothing (Joliet has none).
    iso_tree_set_follow_symlinks(image, 1);
    // No access lists and extended attributes: they mean nothing on another
    // computer.
    iso_image_set_ignore_aclea(image, 1 | 2);
    return {Status::success(), std::unique_ptr<DiscImage>(new IsoDiscImage(image))};
}

IsoDiscImage::~IsoDiscImage() {
    if (source_)
        ::burn::burn_source_free(reinterpret_cast<::burn::burn_source*>(source_));
    iso_image_unref(image_);
}

DiscImage::Added IsoDiscImage::addFolder(const QString& folder, const QString& discFolder) {
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if (stat(path.constData(), &info) != 0)
        return {Status::fromErrno(errno), QString()};
    if (!S_ISDIR(info.st_mode))
        return {Status(ERROR_DIRECTORY), QString()};
    IsoDir* parent = iso_image_get_root(image_);
    int level = 1;
    if (!discFolder.isEmpty()) {
        IsoDir* made = nullptr;
        const int result = iso_tree_add_new_dir(parent, discFolder.toUtf8().constData(), &made);
        if (result < 0)
            return {isoFailure(result), QString()};
        parent = made;
        level = 2;
        depth_ = std::max(depth_, level);
    }
    Walk walk;
    walk.open.push_back({info.st_dev, info.st_ino});
    return addContents(walk, parent, path, level);
}

DiscImage::Added IsoDiscImage::addContents(Walk& walk, IsoDir* parent, const QByteArray& folder,
                                           int level) {
    std::vector<QByteArray> names;
    if (const Status listed = readNames(folder, &names); !listed.ok())
        return {listed, QFile::decodeName(folder)};
    for (const QByteArray& name : names) {
        const QByteArray path = folder + '/' + name;
        const QString shownPath = QFile::decodeName(path);
        struct stat info {};
        if (stat(path.constData(), &info) != 0)
            return {Status::fromErrno(errno), shownPath};
        const bool isFolder = S_ISDIR(info.st_mode);
        if (!isFolder && !S_ISREG(info.st_mode))
            return {Status(ERROR_INVALID_NAME), shownPath};
        if (!isFolder) {
            if (const Status readable = opensForReading(path); !readable.ok())
                return {readable, shownPath};
        }
        const Walk::Identity identity{info.st_dev, info.st_ino};
        if (isFolder && std::find(walk.open.begin(), walk.open.end(), identity) != walk.open.end())
            return {Status(ERROR_BAD_PATHNAME), shownPath};
        IsoNode* node = nullptr;
        const int result =
            iso_tree_add_new_node(image_, parent, name.constData(), path.constData(), &node);
        if (result < 0)
            return {isoFailure(result), shownPath};
        if (!isFolder)
            continue;
        depth_ = std::max(depth_, level + 1);
        walk.open.push_back(identity);
        const Added inside = addContents(walk, reinterpret_cast<IsoDir*>(node), path, level + 1);
        walk.open.pop_back();
        if (!inside.status.ok())
            return inside;
    }
    return {Status::success(), QString()};
}

Status IsoDiscImage::prepare(const QString& label, int startBlock) {
    const QByteArray volumeId = label.toUtf8();
    iso_image_set_volume_id(image_, volumeId.constData());
    iso_image_set_publisher_id(image_, "OVNA");
    iso_image_set_data_preparer_id(image_, "OVNA");

    IsoWriteOpts* options = nullptr;
    int result = iso_write_opts_new(&options, 1);
    if (result < 0)
        return isoFailure(result);
    iso_write_opts_set_iso_level(options, 3);
    iso_write_opts_set_rockridge(options, 1);
    iso_write_opts_set_joliet(options, 1);
    // Joliet's own limit is 64 characters a name; 103, which every reader
    // of Joliet takes, cuts far fewer of the names Rock Ridge keeps whole.
    iso_write_opts_set_joliet_long_names(options, 1);
    iso_write_opts_set_joliet_longer_paths(options, 1);
    // Joliet's own characters stop at U+FFFF, and libisofs writes "_" for
    // the rest; in UTF-16, which Windows reads, a name such as one with an
    // emoji stays whole, as Rock Ridge keeps it.
    iso_write_opts_set_joliet_utf16(options, 1);
    // Owners and permission bits of this computer would lock the files away
    // on another one: the disc's are readable by all. Times are kept.
    iso_write_opts_set_replace_mode(options, 1, 1, 1, 1);
    iso_write_opts_set_ms_block(options, uint32_t(std::max(0, startBlock)));
    ::burn_source* source = nullptr;
    result = iso_image_create_burn_source(image_, options, &source);
    iso_write_opts_free(options);
    if (result < 0)
        return isoFailure(result);
    if (source_)
        ::burn::burn_source_free(reinterpret_cast<::burn::burn_source*>(source_));
    source_ = source;
    return Status::success();
}

} // namespace host::burn
