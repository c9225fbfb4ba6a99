// Writing files whole: copies, new files and replacements, each taking its
// name only once its content is complete.

#include "DriveMap.h"
#include "FileCalls.h"
#include "Files.h"
#include "FolderNameIndex.h"
#include "NameMapping.h"

#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace host::files {

using detail::Access;
using detail::encode;
using detail::injectedFailure;
using detail::lastError;
using detail::openRegularFile;
using detail::resolveFor;

namespace {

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

// Where a new file goes: a folder, by a descriptor of it or by the process's
// current directory (AT_FDCWD), and the file's name relative to it.
struct Place {
    int folder = AT_FDCWD;
    QByteArray folderName; // the folder itself, relative to `folder`
    QByteArray prefix;     // what comes before a name in the folder
    QByteArray name;       // the file's name in the folder
    QByteArray target() const { return prefix + name; }
};

Place placeOfPath(const QString& linuxTarget) {
    const QFileInfo info(linuxTarget);
    const QByteArray folder = encode(info.path());
    return {AT_FDCWD, folder, folder + '/', encode(info.fileName())};
}

// A new file in the folder of a target, under a name nothing else has
// (hidden, the target's name and random letters), for a whole new content
// that is then renamed over the target. No leftover of an earlier run can
// stand in its way. The name, relative to the place's folder, goes to
// `temporary`.
int createHiddenIn(const Place& place, QByteArray* temporary, Status* status) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    *status = Status();
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = place.prefix + '.' + place.name + '.';
        for (int i = 0; i < 6; ++i)
            name += kLetters[::arc4random_uniform(sizeof kLetters - 1)];
        const int fd =
            ::openat(place.folder, name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *temporary = name;
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    *status = errno == ENOENT ? Status(ERROR_PATH_NOT_FOUND) : lastError();
    return -1;
}

int createTemporaryBeside(const QString& linuxTarget, QByteArray* temporary, Status* status) {
    return createHiddenIn(placeOfPath(linuxTarget), temporary, status);
}

// Flushes and closes a temporary file and renames it over its target; on any
// failure the temporary file is removed.
Status finishTemporary(int fd, int folder, const QByteArray& temporary, const QByteArray& target,
                       Status written) {
    if (written.ok() && ::fsync(fd) != 0)
        written = lastError();
    if (::close(fd) != 0 && written.ok())
        written = lastError();
    if (written.ok() && ::renameat(folder, temporary.constData(), folder, target.constData()) != 0)
        written = lastError();
    if (!written.ok())
        ::unlinkat(folder, temporary.constData(), 0);
    return written;
}

// Whether /proc lets this process name its open files; it does or it does
// not for the whole run, so it is asked once rather than for every copy.
bool procLinksAvailable() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

// Gives an unnamed file its name. Linking the descriptor itself spares the
// walk through /proc; kernels that keep that to processes that may look up
// any file refuse it, and the first refusal where /proc then succeeds
// settles it for the run.
bool linkUnnamed(int fd, int folder, const QByteArray& target) {
    static std::atomic<bool> byDescriptor = true;
    if (byDescriptor.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", folder, target.constData(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != ENOENT && errno != EPERM)
            return false;
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), folder, target.constData(), AT_SYMLINK_FOLLOW) != 0)
        return false;
    byDescriptor.store(false, std::memory_order_relaxed);
    return true;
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

    // The file for a target with these permissions, less the process's
    // mask.
    Status open(const Place& place, Naming naming, mode_t mode) {
        folder_ = place.folder;
        target_ = place.target();
        naming_ = naming;
        // A link cannot replace.
        if (naming == Naming::NeverReplace && unnamedFilesAllowed() && procLinksAvailable()) {
            fd_ = ::openat(place.folder, place.folderName.constData(),
                           O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd_ >= 0)
                return Status();
        }
        Status status;
        fd_ = createHiddenIn(place, &temporary_, &status);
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
            Status linked;
            if (!linkUnnamed(fd_, folder_, target_))
                linked = errno == EEXIST ? Status(ERROR_FILE_EXISTS) : lastError();
            if (::close(fd_) != 0 && linked.ok())
                linked = lastError();
            fd_ = -1;
            return linked;
        }
        if (naming_ == Naming::Replace) {
            // The old file stays until the new one is on the disk.
            const Status done =
                finishTemporary(std::exchange(fd_, -1), folder_, temporary_, target_, written);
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
        if (::renameat2(folder_, temporary_.constData(), folder_, target_.constData(),
                        RENAME_NOREPLACE) == 0) {
            temporary_.clear();
            return result;
        }
        result = errno == EEXIST ? Status(ERROR_FILE_EXISTS) : lastError();
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: a hard link
            // cannot replace either.
            if (::linkat(folder_, temporary_.constData(), folder_, target_.constData(), 0) == 0)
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
            ::unlinkat(folder_, temporary_.constData(), 0);
        temporary_.clear();
    }

    int fd_ = -1;
    int folder_ = AT_FDCWD;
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

// Copies a file (a Linux path) to a place, keeping its modification time.
// `absent` says the place's folder was just seen to hold nothing of the
// name.
Status copyInto(const QString& source, const Place& place, CopyMode mode, bool absent) {
    Status opened;
    struct stat st;
    const int in = openRegularFile(source, &opened, &st);
    if (in < 0)
        return opened;
    const QByteArray target = place.target();
    if (mode == CopyMode::Overwrite) {
        if (detail::refusesReplacement(place.folder, target.constData())) {
            ::close(in);
            return Status(ERROR_ACCESS_DENIED);
        }
    } else if (!absent && ::faccessat(place.folder, target.constData(), F_OK, 0) == 0) {
        // Known before a byte is copied; the naming still refuses a file
        // that comes meanwhile.
        ::close(in);
        return Status(ERROR_FILE_EXISTS);
    }
    PendingFile copy;
    opened = copy.open(place,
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

} // namespace

namespace detail {

bool refusesReplacement(int folder, const char* name) {
    struct stat entry, behind;
    if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    if (S_ISLNK(entry.st_mode))
        return ::fstatat(folder, name, &behind, 0) == 0 && S_ISDIR(behind.st_mode);
    return S_ISDIR(entry.st_mode) || (entry.st_mode & 0222) == 0;
}

void useUnnamedFilesForTests(bool use) {
    unnamedFilesAllowed() = use;
}

} // namespace detail

Status copyFile(const QString& from, const QString& to, CopyMode mode) {
    QString source, target;
    bool absent = false;
    if (Status s = resolveFor(from, Access::Read, &source); !s.ok())
        return s;
    if (Status s = resolveFor(to, Access::Create, &target, &absent); !s.ok())
        return s;
    return copyInto(source, placeOfPath(target), mode, absent);
}

CopyFolder::CopyFolder(const QString& windowsFolder) {
    QString linux;
    NormalisedPath normal = normaliseWindowsPath(windowsFolder, currentDirectory());
    status_ = normal.status;
    if (status_.ok())
        status_ = resolveFor(windowsFolder, Access::Query, &linux);
    if (!status_.ok())
        return;
    windows_ = normal.text();
    if (!windows_.endsWith(u'\\'))
        windows_ += u'\\';
    linux_ = linux;
    fd_ = ::open(encode(linux).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        status_ = errno == ENOENT || errno == ENOTDIR ? Status(ERROR_PATH_NOT_FOUND) : lastError();
}

CopyFolder::~CopyFolder() {
    if (fd_ >= 0)
        ::close(fd_);
}

Status CopyFolder::copyIn(const QString& from, const QString& name) const {
    if (!status_.ok())
        return status_;
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..") || !isValidWindowsName(name))
        return Status(ERROR_INVALID_NAME);
    const QString target = windows_ + name;
    if (target.size() >= kMaxPath)
        return Status(ERROR_FILENAME_EXCED_RANGE);
    if (Status s = injectedFailure(target, Access::Create); !s.ok())
        return s;
    QString source;
    if (Status s = resolveFor(from, Access::Read, &source); !s.ok())
        return s;
    struct stat folder;
    if (::fstat(fd_, &folder) != 0)
        return lastError();
    const QString linuxName = linuxNameFromWindows(name);
    const QString match = findEntry(linux_, linuxName, folder);
    return copyInto(source, Place{fd_, ".", {}, encode(match.isEmpty() ? linuxName : match)},
                    CopyMode::FailIfExists, match.isEmpty());
}

Status writeNewFile(const QString& path, const QByteArray& bytes) {
    QString target;
    bool absent = false;
    if (Status s = resolveFor(path, Access::Create, &target, &absent); !s.ok())
        return s;
    if (!absent && ::access(encode(target).constData(), F_OK) == 0)
        return Status(ERROR_FILE_EXISTS);
    PendingFile file;
    if (Status opened = file.open(placeOfPath(target), PendingFile::Naming::NeverReplace, 0666);
        !opened.ok())
        return opened;
    return file.finish(writeAll(file.fd(), bytes.constData(), bytes.size()));
}

Status replaceFile(const QString& path, const QByteArray& bytes, Flush flush) {
    StagedReplacement replacement;
    if (Status s = replacement.stage(path, bytes, flush); !s.ok())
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

Status StagedReplacement::stage(const QString& path, const QByteArray& bytes, Flush flush) {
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
    if (written.ok() && flush == Flush::ToDisk && ::fsync(fd) != 0)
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
    if (detail::refusesReplacement(AT_FDCWD, target_.constData()))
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

} // namespace host::files
