/*
 * Carries out file and folder operations asked for by Windows path, using Linux system calls and
 * handing failures back as Windows error codes. A disk operation first sends its path through
 * resolveFor, which gets the Linux path from DriveMap and then lets an injected fault refuse the
 * access; only after that is the disk touched. Failures mostly come from errno, with a few cases
 * mapped by hand where the plain translation would say the wrong thing. The current directory, the
 * injected faults and the remembered answers about devices live as long as the process.
 */
#include "Files.h"

#include "DriveMap.h"
#include "FileCalls.h"
#include "NameMapping.h"

#include <QDir>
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

namespace detail {

QByteArray encode(const QString& path) {
    return encodeLinuxName(path);
}

// Must run before any other call can change errno, close() included; readFile takes its status
// before closing for that reason.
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
    // The check is made on the open descriptor, not on the path, so it speaks of the very file
    // that will be read even if the name is given to another one meanwhile.
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        *status = Status(ERROR_ACCESS_DENIED);
        return -1;
    }
    // Regular files never block; reads go on as usual. O_NONBLOCK is the
    // only status flag the file was opened with.
    ::fcntl(fd, F_SETFL, 0);
    *status = Status();
    return fd;
}

} // namespace detail

using detail::encode;
using detail::lastError;
using detail::openRegularFile;

namespace {

struct Injected {
    QString path; // normalised Windows path, lower case
    InjectedFailure failure;
};

std::vector<Injected>& injected() {
    static std::vector<Injected> list;
    return list;
}

// Taken from the process's working directory once, at first use. After that only
// setCurrentDirectory changes it; a chdir() elsewhere goes unnoticed.
QString& currentDirectoryValue() {
    static QString value = DriveMap::instance().toWindows(QDir::currentPath());
    return value;
}

// Nanoseconds are cut to whole milliseconds, not rounded: 1 s and 999999999 ns gives 1000 + 999 =
// 1999 ms.
QDateTime toLocal(const struct timespec& ts) {
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000,
                                          Qt::LocalTime);
}

void fill(const struct stat& st, const QString& name, bool& isFolder, qint64& size,
          QDateTime& modified, bool& readOnly, bool& hidden, FolderIdentity& identity) {
    isFolder = S_ISDIR(st.st_mode);
    size = isFolder ? 0 : qint64(st.st_size);
    modified = toLocal(st.st_mtim);
    // Read-only means that nobody may write: 0444 counts, while 0464 does not, since the group
    // still has its write bit. Whether this process itself may write is not asked.
    readOnly = (st.st_mode & 0222) == 0;
    hidden = name.startsWith(u'.');
    identity = {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino)};
}

// A file system that cannot be queried counts as an ordinary one, so its folder is still listed.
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

// On a mismatch only the latest '*' is stretched by one character and the match resumes after it.
// With "*.jpg" and "a.b.jpg", the star first takes "a", the first dot matches, "b" fails against
// "j", and the star grows to "a.b", after which ".jpg" fits. "*.*" is accepted outright, so it
// also covers names without a dot.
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
            // The star starts out matching nothing; mark remembers where in the name its text
            // would begin to grow.
            star = m++;
            mark = n;
        } else if (star >= 0) {
            m = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so whatever is left of the mask may only be stars: "abc*" matches
    // "abc", "abc?" does not.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

// Compares device and inode instead of paths, so a hard link or a symbolic link to the running
// program is recognised too.
bool isOwnExecutable(const QString& linux) {
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return false;
    // readlink() writes no terminating zero; the byte held back from its size above leaves room
    // for this one.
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
    // An exclusive request clashes with shared and exclusive locks alike, and LOCK_NB makes it
    // fail instead of waiting. If the lock is granted, the close below gives it up again. The
    // answer is worked out before that close, which could change errno.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace

namespace detail {

// The path is resolved before the faults are consulted because they are matched against its
// normalised form; a real resolving error therefore wins over an injected one. The output pointers
// may be null and are written only on success.
Status resolveFor(const QString& windowsPath, Access access, QString* linuxPath, bool* absent) {
    ResolvedPath resolved = DriveMap::instance().resolve(
        windowsPath, access == Access::Create ? DriveMap::Expect::New : DriveMap::Expect::Existing);
    if (!resolved.status.ok())
        return resolved.status;
    if (Status s = injectedFailure(resolved.windowsPath, access); !s.ok())
        return s;
    if (linuxPath)
        *linuxPath = resolved.linuxPath;
    if (absent)
        *absent = resolved.absent;
    return Status();
}

// Faults are tried in the order they were injected. One that covers the path but does not concern
// this kind of access lets the search go on, so several faults on one path add up.
Status injectedFailure(const QString& windowsPath, Access access) {
    if (injected().empty())
        return Status();
    const QString lower = windowsPath.toLower();
    for (const Injected& fault : injected()) {
        // The added backslash keeps the match to whole names: a fault on "c:\pics" covers
        // "c:\pics\a.jpg" but not "c:\pics2\a.jpg".
        bool below = lower.startsWith(fault.path + u'\\');
        // A drive root such as "c:\" already ends in a backslash, so the test above would look for
        // two of them; the plain prefix test covers that case.
        if (lower != fault.path && !below &&
            !(fault.path.endsWith(u'\\') && lower.startsWith(fault.path)))
            continue;
        switch (fault.failure) {
        case InjectedFailure::Missing:
            // The missing entry itself is a file not found; for anything under it, a folder on the
            // way is what is missing.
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
            // Queries still get through, so a file in use can be looked up and listed but not
            // read, written or removed.
            if (access != Access::Query)
                return Status(ERROR_SHARING_VIOLATION);
            break;
        case InjectedFailure::HeldOpen:
            // moveFile resolves its source with Remove access as well, so this refuses moves along
            // with deletions.
            if (access == Access::Remove)
                return Status(ERROR_SHARING_VIOLATION);
            break;
        }
    }
    return Status();
}

bool isRegularLinuxFile(const QString& linuxPath) {
    struct stat st;
    return ::stat(encode(linuxPath).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace detail

using detail::Access;
using detail::resolveFor;

// Stores the path in the form injectedFailure compares with: normalised and in lower case. A path
// that cannot be normalised is kept as given, apart from its case.
void injectFailure(const QString& windowsPath, InjectedFailure failure) {
    NormalisedPath normal = normaliseWindowsPath(windowsPath, currentDirectory());
    QString key = normal.status.ok() ? normal.text().toLower() : windowsPath.toLower();
    // More than three characters means more than a drive root: "c:\pics\" loses its backslash,
    // "c:\" keeps it.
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
    return linuxPathForQt(linux);
}

QString userFolderPath(const QString& windowsPath) {
    const QString linux = linuxPath(windowsPath);
    if (linux.isEmpty())
        return QString();
    // canonicalFilePath() is empty for a path that does not exist, which includes a link whose
    // target is gone; the unfollowed path is then returned.
    const QString followed = QFileInfo(linux).canonicalFilePath();
    return followed.isEmpty() ? linux : followed;
}

QString windowsPath(const QString& linuxPath) {
    return DriveMap::instance().toWindows(linuxPath);
}

// stat() follows links, so size, time and attributes are those of the target, and a link whose
// target is gone fails. The hidden flag still comes from the name of the entry itself.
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

// Any failure counts as absence. A dangling link does not exist by this measure, though isLink()
// still reports it.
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

// Really opens the file, so missing read permission is noticed too, which a look at its attributes
// would not show.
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
    // The process's umask takes its bits away from 0777, as usual for new folders.
    if (::mkdir(encode(linux).constData(), 0777) != 0) {
        // mkdir() says ENOENT when the parent is missing, so the path is reported and not the
        // folder being made.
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
    // rmdir() does not follow a link in the last place: a link to a folder gives ENOTDIR and is
    // left alone.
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
    // The entry itself is examined, since unlink() removes a link and not its target. A link to a
    // folder can therefore be deleted here, while a real folder is refused.
    if (::lstat(name.constData(), &st) != 0)
        return lastError();
    if (S_ISDIR(st.st_mode))
        return Status(ERROR_ACCESS_DENIED);
    // Linux asks for write permission on the folder, not on the file, when unlinking, so a
    // read-only file would go without complaint if this test were dropped.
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
    if (::lstat(name.constData(), &st) != 0)
        return lastError();
    const mode_t mode = st.st_mode & 07777;
    // Setting read-only clears all three write bits, but clearing it gives back only the owner's:
    // 0664 becomes 0444 and then 0644.
    return detail::setEntryMode(name, st, readOnly ? (mode & ~mode_t(0222)) : (mode | S_IWUSR));
}

namespace detail {

// Expects st to come from lstat(); with stat() a link would look like its target and pass the
// first test. An unchanged mode returns early, so no right to change it is needed.
Status setEntryMode(const QByteArray& name, const struct stat& st, mode_t mode) {
    if (S_ISLNK(st.st_mode) || mode == (st.st_mode & 07777))
        return Status();
    if (::fchmodat(AT_FDCWD, name.constData(), mode, AT_SYMLINK_NOFOLLOW) != 0) {
        // A link put in the entry's place meanwhile: nothing of it to change.
        if (errno == EOPNOTSUPP)
            return Status();
        return lastError();
    }
    return Status();
}

} // namespace detail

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
        // Keeps the source's folder and takes only the last name from the request. Moving
        // "C:\Pics\a.JPG" to "C:\Pics\A.jpg" resolves both to the existing file, and the new
        // spelling has to be put back here for the rename to do anything.
        target =
            QFileInfo(source).path() + u'/' + linuxNameFromWindows(requested.section(u'\\', -1));
        if (target == source)
            return Status();
    }
    const QByteArray dst = encode(target);
    // RENAME_NOREPLACE makes the check for an existing target and the rename one step, so a file
    // that appears in between cannot be overwritten.
    if (::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0)
        return Status();
    if (errno == EEXIST)
        return Status(ERROR_ALREADY_EXISTS);
    // ENOENT may mean either end. With the source still there, it is the target's folder that is
    // missing.
    if (errno == ENOENT && ::access(src.constData(), F_OK) == 0)
        return Status(ERROR_PATH_NOT_FOUND);
    // A rename cannot cross file systems, so a file is copied and its source then removed. A
    // folder is not copied; its move fails with the error from the rename.
    if (errno == EXDEV && !S_ISDIR(st.st_mode)) {
        if (Status s = copyFile(from, to, CopyMode::FailIfExists); !s.ok())
            return s;
        // Done only after the copy has succeeded, so a failed copy leaves the source's mode
        // untouched.
        detail::setEntryMode(src, st, (st.st_mode & 07777) | S_IWUSR)
            .ignore(Because::NextStepReports);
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
    // A target that does not exist is fine: the rename then simply gives the new file its name.
    if (::stat(encode(destination).constData(), &old) == 0 && S_ISDIR(old.st_mode))
        return Status(ERROR_ACCESS_DENIED);
    // rename() swaps the file in as one step but only within one file system. Unlike moveFile,
    // there is no fallback to copying, which would lose that property.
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
    // Checked without holding the lock, so a slow file system does not hold up other threads. Two
    // threads may both check the same device; emplace() keeps the first answer.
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

// Splits off a last part with wildcards as the mask: "D:\Pics\*.jpg" gives the folder "D:\Pics\"
// and the mask "*.jpg". Without wildcards the whole text is the folder and everything in it is
// listed.
Listing listEntries(const QString& folderOrPattern) {
    Listing listing;
    QString folder = folderOrPattern;
    QString mask = QStringLiteral("*");
    folder.replace(u'/', u'\\');
    const QString last = folder.section(u'\\', -1);
    if (last.contains(u'*') || last.contains(u'?')) {
        mask = last;
        folder.chop(last.size());
        // A bare pattern such as "*.jpg" leaves no folder, which means the current directory.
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
        // The status is still ok here, so callers see an empty folder and not a failure.
        return listing;
    }
    // Listed in the order of the names as the user knows them.
    std::vector<std::pair<QString, FolderEntry>> found;
    while (dirent* entry = ::readdir(dir)) {
        const char* raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        // The decoded name serves for matching, sorting and display, while the calls below use the
        // raw bytes, so the lookup does not depend on the name surviving a conversion there and
        // back.
        const QString linuxName = decodeLinuxName(raw);
        const QString name = windowsNameFromLinux(linuxName);
        if (!wildcardMatch(mask, name))
            continue;
        struct stat st;
        // The first call follows links, so a link to a folder is listed as a folder. The second
        // describes a dangling link by itself, so that it still appears; if both fail, the entry
        // has probably just gone and is left out.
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
        // Names that differ only in case are ordered by exact comparison, "A.jpg" before "a.jpg",
        // so the result does not depend on the order readdir() gives.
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
    // The extra byte lets the end of the file be seen without growing the buffer: 5000 bytes get a
    // buffer of 5001, the first read fills 5000 and the next returns 0. A limit of 0 gives an
    // empty buffer and ends the loop at once.
    QByteArray data(std::min<qint64>(std::max<qint64>(st.st_size, 0) + 1, cap), Qt::Uninitialized);
    for (;;) {
        // Growing a full buffer first means read() is never asked for zero bytes, so a result of 0
        // can only mean the end of the file.
        if (filled == data.size()) {
            if (filled >= cap)
                break;
            // At least 64 KiB, then doubling, never past the limit. A file that reports size 0 but
            // has content starts with 1 byte and goes straight to 65536.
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
    // Cuts off the part no read has filled, which was never initialised.
    data.truncate(filled);
    return data;
}

// Relies on moveFile never replacing anything: a taken name shows up as ERROR_ALREADY_EXISTS and
// the next number is tried, up to ".unread-999". Any other failure ends the search and is
// returned, with keptAs left as it was.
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

// A relative path is taken from the present current directory. The stored value changes only once
// the folder is known to exist, so a failure leaves the old one; the working directory of the
// Linux process is not touched.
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
    // Stored without a closing backslash except for a drive root: "C:\Pics\" becomes "C:\Pics",
    // while "C:\" stays.
    if (text.size() > 3 && text.endsWith(u'\\'))
        text.chop(1);
    currentDirectoryValue() = text;
    return Status();
}

} // namespace host::files
