/*
 * Reads a folder's listing in full during construction and divides it into subfolders, sorted
 * afterwards, and plain file names packed end to end. Both constructors lead to one openat call,
 * from a resolved path or from the parent's descriptor, and read only when that gave a descriptor
 * not on a pseudo file system. A failure on the way to the descriptor is left in the status with
 * the lists empty. The same descriptor later serves the looks at plain files, so it is closed only
 * on destruction.
 */
#include "FolderWalk.h"

#include "DriveMap.h"
#include "NameMapping.h"

#include <QStringBuilder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace host::files {

namespace {

FolderIdentity identityOf(const struct stat& st) {
    return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// What a full listing would say of an entry: through links first, the link
// itself when it leads nowhere; false when the entry is gone.
bool lookAt(int folder, const char* name, struct stat* st) {
    return ::fstatat(folder, name, st, 0) == 0 ||
           ::fstatat(folder, name, st, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace

WalkedFolder::WalkedFolder(const QString& windowsPath) {
    openByPath(windowsPath);
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return;
    identity_ = identityOf(st);
    if (!detail::onPseudoFileSystem(fd_, nullptr))
        read();
}

void WalkedFolder::openByPath(const QString& windowsPath) {
    QString linux;
    if (status_ = detail::resolveFor(windowsPath, detail::Access::Query, &linux); !status_.ok())
        return;
    // The argument may be windowsPath_ itself, when a subfolder is opened by its path, so it must
    // not be read after this assignment.
    windowsPath_ = normaliseWindowsPath(windowsPath, currentDirectory()).text();
    open(AT_FDCWD, encodeLinuxName(linux).constData());
}

WalkedFolder::WalkedFolder(const WalkedFolder& parent, const WalkSubfolder& subfolder)
    : identity_(subfolder.identity) {
    // A path of up to three characters, such as "C:\", already ends in its separator: "C:\" and
    // "Docs" give "C:\Docs", and below that "Docs" and "A" need one put between them.
    windowsPath_ = parent.windowsPath_.size() <= 3
                       ? QString(parent.windowsPath_ % subfolder.name)
                       : QString(parent.windowsPath_ % u'\\' % subfolder.name);
    // The same refusals a path resolved from its text would meet.
    if (windowsPath_.size() >= kMaxPath) {
        status_ = Status(ERROR_FILENAME_EXCED_RANGE);
        return;
    }
    if (status_ = detail::injectedFailure(windowsPath_, detail::Access::Query); !status_.ok())
        return;
    if (subfolder.linuxName.isEmpty())
        openByPath(windowsPath_);
    else if (parent.fd_ >= 0)
        open(parent.fd_, subfolder.linuxName.constData());
    else
        status_ = Status(ERROR_PATH_NOT_FOUND);
    if (fd_ >= 0 && !detail::onPseudoFileSystem(fd_, &identity_))
        read();
}

WalkedFolder::~WalkedFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

void WalkedFolder::open(int parent, const char* name) {
    // The name is looked up from the parent's descriptor, so the parent must be open during this
    // call but not afterwards. O_DIRECTORY makes the open fail if the entry is no longer a folder.
    fd_ = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        status_ = detail::folderOpenError(errno);
}

void WalkedFolder::read() {
    std::vector<QString> sortKeys;
    alignas(struct dirent64) char buffer[1 << 15];
    for (;;) {
        const ssize_t got = ::getdents64(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
            // Records vary in length, so the step to the next comes from the record itself.
            at += entry->d_reclen;
            addEntry(entry->d_name, entry->d_type, &sortKeys);
        }
    }
    // In the order of the names as the user knows them, as a listing is.
    std::vector<size_t> order(subfolders_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Indexes are sorted because the keys lie in a separate list with matching positions. Names
    // equal but for case fall back to an exact comparison, so "Foo" comes before "foo" whatever
    // order the file system gave.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const int c = sortKeys[a].compare(sortKeys[b], Qt::CaseInsensitive);
        return c != 0 ? c < 0 : sortKeys[a] < sortKeys[b];
    });
    std::vector<WalkSubfolder> sorted;
    sorted.reserve(order.size());
    for (size_t i : order)
        sorted.push_back(std::move(subfolders_[i]));
    subfolders_ = std::move(sorted);
}

void WalkedFolder::addEntry(const char* name, unsigned char kind, std::vector<QString>* sortKeys) {
    if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
        return;
    auto plainFile = [&] { plainFiles_.append(name, std::strlen(name) + 1); };
    // The listing names the kind of most entries; only a link, or an entry
    // of a file system that does not say, needs a look to tell a folder.
    if (kind != DT_DIR && kind != DT_LNK && kind != DT_UNKNOWN) {
        plainFile();
        return;
    }
    struct stat st;
    if (!lookAt(fd_, name, &st))
        return;
    // A link that leads nowhere was looked at as the link itself, so it is kept as a plain file.
    if (!S_ISDIR(st.st_mode)) {
        plainFile();
        return;
    }
    QString linuxName = decodeLinuxName(name);
    subfolders_.push_back({windowsNameFromLinux(linuxName), identityOf(st), QByteArray(name)});
    // Added together with the subfolder, so that position i means the same entry in both lists
    // while sorting.
    sortKeys->push_back(std::move(linuxName));
}

bool WalkedFolder::anyPlainFile(const std::function<bool(const FolderEntry&)>& test) const {
    for (size_t at = 0; at < plainFiles_.size();) {
        const char* name = plainFiles_.data() + at;
        // Advanced before the checks, so that skipping an entry still moves on to the next name.
        at += std::strlen(name) + 1;
        struct stat st;
        if (!lookAt(fd_, name, &st) || S_ISDIR(st.st_mode))
            continue;
        FolderEntry entry;
        entry.name = windowsNameFromLinux(decodeLinuxName(name));
        detail::fillEntry(st, &entry);
        if (test(entry))
            return true;
    }
    return false;
}

} // namespace host::files
