#include "Files.h"

#include "DriveMap.h"
#include "NameMapping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace host::files {

namespace {

struct Injected {
    QString path; // normalised Windows path, lower case
    InjectedFailure failure;
};

std::vector<Injected>& injected() {
    static std::vector<Injected> list;
    return list;
}

QString& currentDirectoryValue() {
    static QString value = DriveMap::instance().toWindows(QDir::currentPath());
    return value;
}

QByteArray encode(const QString& path) {
    return QFile::encodeName(path);
}

QDateTime toLocal(const struct timespec& ts) {
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000,
                                          Qt::LocalTime);
}

void fill(const struct stat& st, const QString& name, bool& isFolder, qint64& size,
          QDateTime& modified, bool& readOnly, bool& hidden, FolderIdentity& identity) {
    isFolder = S_ISDIR(st.st_mode);
    size = isFolder ? 0 : qint64(st.st_size);
    modified = toLocal(st.st_mtim);
    readOnly = (st.st_mode & 0222) == 0;
    hidden = name.startsWith(u'.');
    identity = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

bool isPseudoFileSystem(int folder) {
    struct statfs fs;
    if (::fstatfs(folder, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x9fa0:     // proc
    case 0x62656572: // sysfs
    case 0x1cd1:     // devpts
    case 0x27e0eb:   // cgroup
    case 0x63677270: // cgroup2
    case 0x73636673: // securityfs
    case 0x64626720: // debugfs
    case 0x74726163: // tracefs
    case 0x6165676C: // pstore
    case 0xcafe4a11: // bpf
    case 0x62656570: // configfs
    case 0x19800202: // mqueue
    case 0x958458f6: // hugetlbfs
    case 0x42494e4d: // binfmt_misc
    case 0xde5e81e4: // efivarfs
    case 0x65735543: // fusectl
    case 0x0187:     // autofs
    case 0x6e736673: // nsfs
        return true;
    default:
        break;
    }
    // devtmpfs carries the tmpfs magic; tell it apart by being /dev itself.
    struct stat dev, here;
    return ::stat("/dev", &dev) == 0 && ::fstat(folder, &here) == 0 && dev.st_dev == here.st_dev;
}

bool wildcardMatch(const QString& mask, const QString& name) {
    if (mask == QStringLiteral("*") || mask == QStringLiteral("*.*"))
        return true;
    // Classic backtracking glob over '*' and '?', ignoring case as Windows does.
    int m = 0, n = 0, star = -1, mark = 0;
    while (n < name.size()) {
        if (m < mask.size() &&
            (mask[m] == u'?' || mask[m].toCaseFolded() == name[n].toCaseFolded())) {
            ++m;
            ++n;
        } else if (m < mask.size() && mask[m] == u'*') {
            star = m++;
            mark = n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

bool isOwnExecutable(const QString& linux) {
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return false;
    self[n] = 0;
    struct stat a, b;
    return ::stat(self, &a) == 0 && ::stat(encode(linux).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether another open of the file holds a lock on it, as a running program
// holds its own file (host::system::holdOwnExecutable).
bool heldByAProgram(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

Status lastError() {
    return Status::fromErrno(errno);
}

// Opens a file for reading without waiting: a FIFO or a device named like a
// picture or a settings file would otherwise block the open, or the reads,
// for good. Only regular files are read; anything else is refused the way a
// folder is.
int openRegularFile(const QString& linux, Status* status, struct stat* st) {
    const int fd = ::open(encode(linux).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *status = lastError();
        return -1;
    }
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        *status = Status(ERROR_ACCESS_DENIED);
        return -1;
    }
    // Regular files never block; reads go on as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    *status = Status();
    return fd;
}

Status writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        data += n;
        size -= n;
    }
    return Status();
}

mode_t creationMask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A new file in the folder of a target, under a name nothing else has
// (hidden, the target's name and random letters), for a whole new content
// that is then renamed over the target. No leftover of an earlier run can
// stand in its way.
int createTemporaryBeside(const QString& linuxTarget, QByteArray* temporary, Status* status) {
    const QFileInfo info(linuxTarget);
    *temporary =
        encode(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary->data(), O_CLOEXEC);
    if (fd < 0)
        *status = errno == ENOENT ? Status(ERROR_PATH_NOT_FOUND) : lastError();
    else
        *status = Status();
    return fd;
}

// Flushes and closes a temporary file and renames it over its target; on any
// failure the temporary file is removed.
Status finishTemporary(int fd, const QByteArray& temporary, const QByteArray& target,
                       Status written) {
    if (written.ok() && ::fsync(fd) != 0)
        written = lastError();
    if (::close(fd) != 0 && written.ok())
        written = lastError();
    if (written.ok() && ::rename(temporary.constData(), target.constData()) != 0)
        written = lastError();
    if (!written.ok())
        ::unlink(temporary.constData());
    return written;
}

bool& unnamedFilesAllowed() {
    static bool allowed = true;
    return allowed;
}

// A new file that takes its name only once it is whole, so a full disk, a
// removed drive or a crash never leaves part of a file under the name.
// Where the file system has unnamed files (O_TMPFILE) the file is one until
// it is linked under its name, which never replaces what holds the name and
// touches the folder once; elsewhere it is written under a hidden name
// beside the target and renamed.
class PendingFile {
public:
    enum class Naming { NeverReplace, Replace };

    PendingFile() = default;
    ~PendingFile() { discard(); }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // The file for a target (a Linux path) with these permissions, less
    // the process's mask.
    Status open(const QString& linuxTarget, Naming naming, mode_t mode) {
        target_ = encode(linuxTarget);
        naming_ = naming;
        // A link cannot replace, and it is made through /proc.
        if (naming == Naming::NeverReplace && unnamedFilesAllowed() &&
            ::access("/proc/self/fd", X_OK) == 0) {
            const QByteArray folder = encode(QFileInfo(linuxTarget).path());
            fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd_ >= 0)
                return Status();
        }
        Status status;
        fd_ = createTemporaryBeside(linuxTarget, &temporary_, &status);
        if (fd_ >= 0)
            ::fchmod(fd_, mode & ~creationMask());
        return status;
    }
    int fd() const { return fd_; }

    // The file takes its name once `written` says it is whole; otherwise, or
    // when something holds the name and replacing it was not asked
    // (ERROR_FILE_EXISTS), it goes.
    Status finish(Status written) {
        if (!written.ok()) {
            discard();
            return written;
        }
        if (temporary_.isEmpty()) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
            Status linked;
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target_.constData(),
                         AT_SYMLINK_FOLLOW) != 0)
                linked = errno == EEXIST ? Status(ERROR_FILE_EXISTS) : lastError();
            if (::close(fd_) != 0 && linked.ok())
                linked = lastError();
            fd_ = -1;
            return linked;
        }
        if (naming_ == Naming::Replace) {
            // The old file stays until the new one is on the disk.
            const Status done =
                finishTemporary(std::exchange(fd_, -1), temporary_, target_, written);
            temporary_.clear();
            return done;
        }
        if (::close(std::exchange(fd_, -1)) != 0) {
            written = lastError();
            discard();
            return written;
        }
        return renameWithoutReplacing();
    }

private:
    Status renameWithoutReplacing() {
        Status result;
        if (::renameat2(AT_FDCWD, temporary_.constData(), AT_FDCWD, target_.constData(),
                        RENAME_NOREPLACE) == 0) {
            temporary_.clear();
            return result;
        }
        result = errno == EEXIST ? Status(ERROR_FILE_EXISTS) : lastError();
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: a hard link
            // cannot replace either.
            if (::link(temporary_.constData(), target_.constData()) == 0)
                result = Status();
            else
                result = errno == EEXIST ? Status(ERROR_FILE_EXISTS) : lastError();
        }
        discard();
        return result;
    }
    void discard() {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
        if (!temporary_.isEmpty())
            ::unlink(temporary_.constData());
        temporary_.clear();
    }

    int fd_ = -1;
    QByteArray temporary_; // empty for an unnamed file
    QByteArray target_;
    Naming naming_ = Naming::NeverReplace;
};

// Copies what is left of `in` to `out`. The kernel copies between the files
// itself where it can, which spares passing every byte through the process;
// where it cannot (other file systems, older kernels) a 64 KiB buffer does.
Status copyContents(int in, int out, off_t size) {
    off_t left = size;
    while (left > 0) {
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; // not supported here, or the file ended early: the buffer goes on
        left -= n;
    }
    char buffer[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        if (n == 0)
            return Status();
        if (Status written = writeAll(out, buffer, n); !written.ok())
            return written;
    }
}

} // namespace

namespace detail {

Status resolveFor(const QString& windowsPath, Access access, QString* linuxPath) {
    ResolvedPath resolved = DriveMap::instance().resolve(
        windowsPath, access == Access::Create ? DriveMap::Expect::New : DriveMap::Expect::Existing);
    if (!resolved.status.ok())
        return resolved.status;
    if (Status s = injectedFailure(resolved.windowsPath, access); !s.ok())
        return s;
    if (linuxPath)
        *linuxPath = resolved.linuxPath;
    return Status();
}

Status injectedFailure(const QString& windowsPath, Access access) {
    if (injected().empty())
        return Status();
    const QString lower = windowsPath.toLower();
    for (const Injected& fault : injected()) {
        bool below = lower.startsWith(fault.path + u'\\');
        if (lower != fault.path && !below &&
            !(fault.path.endsWith(u'\\') && lower.startsWith(fault.path)))
            continue;
        switch (fault.failure) {
        case InjectedFailure::Missing:
            return Status(below ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND);
        case InjectedFailure::ReadOnly:
            if (access == Access::Write || access == Access::Create || access == Access::Remove)
                return Status(ERROR_ACCESS_DENIED);
            break;
        case InjectedFailure::Full:
            if (access == Access::Write || access == Access::Create)
                return Status(ERROR_DISK_FULL);
            break;
        case InjectedFailure::InUse:
            if (access != Access::Query)
                return Status(ERROR_SHARING_VIOLATION);
            break;
        case InjectedFailure::HeldOpen:
            if (access == Access::Remove)
                return Status(ERROR_SHARING_VIOLATION);
            break;
        }
    }
    return Status();
}

void useUnnamedFilesForTests(bool use) {
    unnamedFilesAllowed() = use;
}

bool isRegularLinuxFile(const QString& linuxPath) {
    struct stat st;
    return ::stat(encode(linuxPath).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace detail

using detail::Access;
using detail::resolveFor;

void injectFailure(const QString& windowsPath, InjectedFailure failure) {
    NormalisedPath normal = normaliseWindowsPath(windowsPath, currentDirectory());
    QString key = normal.status.ok() ? normal.text().toLower() : windowsPath.toLower();
    if (key.endsWith(u'\\') && key.size() > 3)
        key.chop(1);
    injected().push_back({key, failure});
}

void clearInjectedFailures() {
    injected().clear();
}

QString linuxPath(const QString& windowsPath) {
    QString linux;
    if (!resolveFor(windowsPath, Access::Query, &linux).ok())
        return QString();
    return linux;
}

QString userFolderPath(const QString& windowsPath) {
    const QString linux = linuxPath(windowsPath);
    if (linux.isEmpty())
        return QString();
    const QString followed = QFileInfo(linux).canonicalFilePath();
    return followed.isEmpty() ? linux : followed;
}

QString windowsPath(const QString& linuxPath) {
    return DriveMap::instance().toWindows(linuxPath);
}

Result<FileInfo> fileInfo(const QString& path) {
    QString linux;
    if (Status s = resolveFor(path, Access::Query, &linux); !s.ok())
        return s;
    struct stat st;
    if (::stat(encode(linux).constData(), &st) != 0)
        return lastError();
    FileInfo info;
    fill(st, QFileInfo(linux).fileName(), info.isFolder, info.size, info.modified, info.readOnly,
         info.hidden, info.identity);
    return info;
}

bool exists(const QString& path) {
    return fileInfo(path).ok();
}

bool isLink(const QString& path) {
    QString linux;
    if (!resolveFor(path, Access::Query, &linux).ok())
        return false;
    struct stat st;
    return ::lstat(encode(linux).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isFolder(const QString& path) {
    const Result<FileInfo> info = fileInfo(path);
    return info && info->isFolder;
}

bool opensForReading(const QString& path) {
    QString linux;
    if (!resolveFor(path, Access::Read, &linux).ok())
        return false;
    Status status;
    struct stat st;
    const int fd = openRegularFile(linux, &status, &st);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

Status createFolder(const QString& path) {
    QString linux;
    if (Status s = resolveFor(path, Access::Create, &linux); !s.ok())
        return s;
    if (::mkdir(encode(linux).constData(), 0777) != 0) {
        if (errno == ENOENT)
            return Status(ERROR_PATH_NOT_FOUND);
        return lastError();
    }
    return Status();
}

Status removeFolder(const QString& path) {
    QString linux;
    if (Status s = resolveFor(path, Access::Remove, &linux); !s.ok())
        return s;
    if (::rmdir(encode(linux).constData()) != 0)
        return errno == ENOTDIR ? Status(ERROR_DIRECTORY) : lastError();
    return Status();
}

Status deleteFile(const QString& path) {
    QString linux;
    if (Status s = resolveFor(path, Access::Remove, &linux); !s.ok())
        return s;
    const QByteArray name = encode(linux);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return lastError();
    if (S_ISDIR(st.st_mode))
        return Status(ERROR_ACCESS_DENIED);
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        return Status(ERROR_ACCESS_DENIED);
    // A running program holds its own file open; Windows refuses to delete it.
    if (isOwnExecutable(linux))
        return Status(ERROR_ACCESS_DENIED);
    if (S_ISREG(st.st_mode) && heldByAProgram(name))
        return Status(ERROR_SHARING_VIOLATION);
    if (::unlink(name.constData()) != 0)
        return lastError();
    return Status();
}

Status setReadOnly(const QString& path, bool readOnly) {
    QString linux;
    if (Status s = resolveFor(path, Access::Write, &linux); !s.ok())
        return s;
    const QByteArray name = encode(linux);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return lastError();
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (::chmod(name.constData(), mode) != 0)
        return lastError();
    return Status();
}

Status makeEntryWritable(const QString& path) {
    QString linux;
    if (Status s = resolveFor(path, Access::Write, &linux); !s.ok())
        return s;
    const QByteArray name = encode(linux);
    struct stat st;
    if (::lstat(name.constData(), &st) != 0)
        return lastError();
    if (S_ISLNK(st.st_mode) || (st.st_mode & S_IWUSR))
        return Status();
    if (::fchmodat(AT_FDCWD, name.constData(), (st.st_mode & 07777) | S_IWUSR,
                   AT_SYMLINK_NOFOLLOW) != 0) {
        // A link put in the entry's place meanwhile: nothing of it to change.
        if (errno == EOPNOTSUPP)
            return Status();
        return lastError();
    }
    return Status();
}

Status copyFile(const QString& from, const QString& to, CopyMode mode) {
    QString source, target;
    if (Status s = resolveFor(from, Access::Read, &source); !s.ok())
        return s;
    if (Status s = resolveFor(to, Access::Create, &target); !s.ok())
        return s;
    Status opened;
    struct stat st;
    const int in = openRegularFile(source, &opened, &st);
    if (in < 0)
        return opened;
    const QByteArray targetName = encode(target);
    if (mode == CopyMode::Overwrite) {
        struct stat existing;
        if (::stat(targetName.constData(), &existing) == 0 &&
            (S_ISDIR(existing.st_mode) || (existing.st_mode & 0222) == 0)) {
            ::close(in);
            return Status(ERROR_ACCESS_DENIED);
        }
    } else if (::access(targetName.constData(), F_OK) == 0) {
        // Known before a byte is copied; the naming still refuses a file
        // that comes meanwhile.
        ::close(in);
        return Status(ERROR_FILE_EXISTS);
    }
    PendingFile copy;
    opened = copy.open(target,
                       mode == CopyMode::Overwrite ? PendingFile::Naming::Replace
                                                   : PendingFile::Naming::NeverReplace,
                       st.st_mode & 0777);
    if (!opened.ok()) {
        ::close(in);
        return opened;
    }
    Status result = copyContents(in, copy.fd(), st.st_size);
    ::close(in);
    if (result.ok()) {
        struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(copy.fd(), times);
    }
    return copy.finish(result);
}

Status writeNewFile(const QString& path, const QByteArray& bytes) {
    QString target;
    if (Status s = resolveFor(path, Access::Create, &target); !s.ok())
        return s;
    if (::access(encode(target).constData(), F_OK) == 0)
        return Status(ERROR_FILE_EXISTS);
    PendingFile file;
    if (Status opened = file.open(target, PendingFile::Naming::NeverReplace, 0666); !opened.ok())
        return opened;
    return file.finish(writeAll(file.fd(), bytes.constData(), bytes.size()));
}

Status moveFile(const QString& from, const QString& to) {
    QString source, target;
    if (Status s = resolveFor(from, Access::Remove, &source); !s.ok())
        return s;
    if (Status s = resolveFor(to, Access::Create, &target); !s.ok())
        return s;
    const QByteArray src = encode(source);
    struct stat st;
    if (::lstat(src.constData(), &st) != 0)
        return lastError();
    if (target == source) {
        // A change of case only: the target resolved to the source itself.
        QString requested = to;
        requested.replace(u'/', u'\\');
        target =
            QFileInfo(source).path() + u'/' + linuxNameFromWindows(requested.section(u'\\', -1));
        if (target == source)
            return Status();
    }
    const QByteArray dst = encode(target);
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return Status();
    if (errno == EEXIST)
        return Status(ERROR_ALREADY_EXISTS);
    if (errno == ENOENT && ::access(src.constData(), F_OK) == 0)
        return Status(ERROR_PATH_NOT_FOUND);
    if (errno == EXDEV && !S_ISDIR(st.st_mode)) {
        if (Status s = copyFile(from, to, CopyMode::FailIfExists); !s.ok())
            return s;
        ::chmod(src.constData(), st.st_mode | S_IWUSR);
        if (::unlink(src.constData()) != 0)
            return lastError();
        return Status();
    }
    return lastError();
}

Status replaceWithFile(const QString& replacement, const QString& target) {
    QString source, destination;
    if (Status s = resolveFor(replacement, Access::Remove, &source); !s.ok())
        return s;
    if (Status s = resolveFor(target, Access::Write, &destination); !s.ok())
        return s;
    struct stat st;
    if (::stat(encode(source).constData(), &st) != 0)
        return lastError();
    if (S_ISDIR(st.st_mode))
        return Status(ERROR_ACCESS_DENIED);
    struct stat old;
    if (::stat(encode(destination).constData(), &old) == 0 && S_ISDIR(old.st_mode))
        return Status(ERROR_ACCESS_DENIED);
    if (::rename(encode(source).constData(), encode(destination).constData()) != 0)
        return lastError();
    return Status();
}

namespace detail {

// Device numbers stay with their file system while it is mounted; a number
// reused by a later mount of another kind could go unseen here, which costs
// at most a listing of entries that the walk's identity check then bounds.
bool onPseudoFileSystem(int folder, const FolderIdentity* known) {
    if (!known)
        return isPseudoFileSystem(folder);
    static std::mutex lock;
    static std::unordered_map<std::uint64_t, bool> devices;
    {
        const std::lock_guard<std::mutex> held(lock);
        if (const auto it = devices.find(known->device); it != devices.end())
            return it->second;
    }
    const bool pseudo = isPseudoFileSystem(folder);
    const std::lock_guard<std::mutex> held(lock);
    devices.emplace(known->device, pseudo);
    return pseudo;
}

Status folderOpenError(int error) {
    return error == ENOTDIR  ? Status(ERROR_DIRECTORY)
           : error == ENOENT ? Status(ERROR_PATH_NOT_FOUND)
                             : Status::fromErrno(error);
}

void fillEntry(const struct stat& st, FolderEntry* entry) {
    fill(st, entry->name, entry->isFolder, entry->size, entry->modified, entry->readOnly,
         entry->hidden, entry->identity);
}

} // namespace detail

namespace {

Listing listEntries(const QString& folderOrPattern) {
    Listing listing;
    QString folder = folderOrPattern;
    QString mask = QStringLiteral("*");
    folder.replace(u'/', u'\\');
    const QString last = folder.section(u'\\', -1);
    if (last.contains(u'*') || last.contains(u'?')) {
        mask = last;
        folder.chop(last.size());
        if (folder.isEmpty())
            folder = currentDirectory();
    }
    QString linux;
    if (listing.status = resolveFor(folder, Access::Query, &linux); !listing.status.ok())
        return listing;
    const QByteArray dirName = encode(linux);
    DIR* dir = ::opendir(dirName.constData());
    if (!dir) {
        listing.status = detail::folderOpenError(errno);
        return listing;
    }
    const int dirFd = ::dirfd(dir);
    if (detail::onPseudoFileSystem(dirFd, nullptr)) {
        ::closedir(dir);
        return listing;
    }
    // Listed in the order of the names as the user knows them.
    std::vector<std::pair<QString, FolderEntry>> found;
    while (dirent* entry = ::readdir(dir)) {
        const char* raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        const QString linuxName = QFile::decodeName(raw);
        const QString name = windowsNameFromLinux(linuxName);
        if (!wildcardMatch(mask, name))
            continue;
        struct stat st;
        if (::fstatat(dirFd, raw, &st, 0) != 0 &&
            ::fstatat(dirFd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        FolderEntry item;
        item.name = name;
        detail::fillEntry(st, &item);
        found.emplace_back(linuxName, std::move(item));
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        int c = a.first.compare(b.first, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a.first < b.first;
    });
    listing.entries.reserve(found.size());
    for (auto& [linuxName, item] : found)
        listing.entries.push_back(std::move(item));
    return listing;
}

} // namespace

Listing listFolder(const QString& folderOrPattern) {
    return listEntries(folderOrPattern);
}

Result<QByteArray> readFile(const QString& path, qint64 limit) {
    QString linux;
    if (Status s = resolveFor(path, Access::Read, &linux); !s.ok())
        return s;
    Status opened;
    struct stat st;
    const int fd = openRegularFile(linux, &opened, &st);
    if (fd < 0)
        return opened;
    // Read straight into a buffer of the size the file has now, a page's
    // picture in a few calls; one that grows meanwhile is read to its end.
    const qint64 cap = limit >= 0 ? limit : std::numeric_limits<qint64>::max();
    qint64 filled = 0;
    QByteArray data(std::min<qint64>(std::max<qint64>(st.st_size, 0) + 1, cap), Qt::Uninitialized);
    for (;;) {
        if (filled == data.size()) {
            if (filled >= cap)
                break;
            data.resize(std::min<qint64>(std::max<qint64>(filled * 2, 1 << 16), cap));
        }
        const ssize_t n = ::read(fd, data.data() + filled, size_t(data.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Status s = lastError();
            ::close(fd);
            return s;
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::close(fd);
    data.truncate(filled);
    return data;
}

Status replaceFile(const QString& path, const QByteArray& bytes) {
    StagedReplacement replacement;
    if (Status s = replacement.stage(path, bytes); !s.ok())
        return s;
    return replacement.commit();
}

StagedReplacement::~StagedReplacement() {
    discard();
}

StagedReplacement::StagedReplacement(StagedReplacement&& other) noexcept
    : temporary_(std::exchange(other.temporary_, QByteArray())),
      target_(std::exchange(other.target_, QByteArray())) {}

StagedReplacement& StagedReplacement::operator=(StagedReplacement&& other) noexcept {
    if (this != &other) {
        discard();
        temporary_ = std::exchange(other.temporary_, QByteArray());
        target_ = std::exchange(other.target_, QByteArray());
    }
    return *this;
}

Status StagedReplacement::stage(const QString& path, const QByteArray& bytes) {
    discard();
    QString linux;
    if (Status s = resolveFor(path, Access::Write, &linux); !s.ok())
        return s;
    const QByteArray name = encode(linux);
    mode_t mode = 0666 & ~creationMask();
    struct stat existing;
    if (::stat(name.constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            return Status(ERROR_ACCESS_DENIED);
        // A read-only target is refused at the commit, after the caller
        // may have made it writable.
        mode = (existing.st_mode & 07777) | S_IWUSR;
    }
    QByteArray temporary;
    Status created;
    const int fd = createTemporaryBeside(linux, &temporary, &created);
    if (fd < 0)
        return created;
    ::fchmod(fd, mode);
    Status written = writeAll(fd, bytes.constData(), bytes.size());
    if (written.ok() && ::fsync(fd) != 0)
        written = lastError();
    if (::close(fd) != 0 && written.ok())
        written = lastError();
    if (!written.ok()) {
        ::unlink(temporary.constData());
        return written;
    }
    temporary_ = temporary;
    target_ = name;
    return Status();
}

Status StagedReplacement::commit() {
    if (!isStaged())
        return Status(ERROR_INVALID_PARAMETER);
    Status renamed;
    struct stat existing;
    if (::stat(target_.constData(), &existing) == 0 &&
        (S_ISDIR(existing.st_mode) || (existing.st_mode & 0222) == 0))
        renamed = Status(ERROR_ACCESS_DENIED);
    else if (::rename(temporary_.constData(), target_.constData()) != 0)
        renamed = lastError();
    if (!renamed.ok())
        ::unlink(temporary_.constData());
    temporary_.clear();
    target_.clear();
    return renamed;
}

void StagedReplacement::discard() {
    if (isStaged())
        ::unlink(temporary_.constData());
    temporary_.clear();
    target_.clear();
}

Status keepAside(const QString& path, QString* keptAs) {
    for (int n = 1; n < 1000; ++n) {
        const QString aside =
            path + (n == 1 ? QStringLiteral(".unread") : QStringLiteral(".unread-%1").arg(n));
        const Status moved = moveFile(path, aside);
        if (moved.code() == ERROR_ALREADY_EXISTS)
            continue;
        if (moved.ok()) {
            std::fprintf(stderr,
                         "Orvane: %s could not be read whole; it is kept as %s and a new one "
                         "takes its place\n",
                         path.toLocal8Bit().constData(), aside.toLocal8Bit().constData());
            if (keptAs)
                *keptAs = aside;
        }
        return moved;
    }
    return Status(ERROR_ALREADY_EXISTS);
}

QString currentDirectory() {
    return currentDirectoryValue();
}

Status setCurrentDirectory(const QString& path) {
    NormalisedPath normal = normaliseWindowsPath(path, currentDirectory());
    if (!normal.status.ok())
        return normal.status;
    const Result<FileInfo> info = fileInfo(normal.text());
    if (!info)
        return info.status();
    if (!info->isFolder)
        return Status(ERROR_DIRECTORY);
    QString text = normal.text();
    if (text.size() > 3 && text.endsWith(u'\\'))
        text.chop(1);
    currentDirectoryValue() = text;
    return Status();
}

} // namespace host::files
