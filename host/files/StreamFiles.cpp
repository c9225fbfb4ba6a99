/*
 * Reads and writes files through raw descriptors for callers that name them by Windows paths. Each
 * path goes through detail::resolveFor to Linux text and through encodeLinuxName to the bytes the
 * system calls take. InputFile and OutputFile each own one descriptor, -1 while closed, and
 * opening another file closes the one held. An output file is created under a fresh directory
 * entry, then filled by write or writeFrom, made executable if wanted while still open, and
 * closed; that close is the last place where a failed write can be reported.
 */
#include "StreamFiles.h"

#include "Files.h"
#include "NameMapping.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace host::files {

namespace {

// Call it straight after the failing call: another system call in between may change errno.
Status lastError() {
    return Status::fromErrno(errno);
}

// Creates a new file `leaf` in an open folder, exclusively and without
// following a link: whatever holds the name (a link, a file left by an
// earlier run) is removed first, never written through, so nothing outside
// the folder is ever written. A folder in the way is refused.
int createReplacing(int dir, const QByteArray& leaf, mode_t mode, Status* status) {
    // O_EXCL makes the open fail on any existing entry, even a link that leads nowhere.
    constexpr int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(dir, leaf.constData(), flags, mode);
    if (fd < 0 && errno == EEXIST) {
        struct stat st;
        // The entry itself is examined, so a link to a folder counts as a link and is removed; a
        // real folder is refused.
        if (::fstatat(dir, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(st.st_mode)) {
            *status = Status(ERROR_ACCESS_DENIED);
            return -1;
        }
        // Unlinking takes away the name alone: other hard links and programs with the old file
        // open keep its contents. There is one retry, so a name taken again in between ends as
        // ERROR_ALREADY_EXISTS.
        if (::unlinkat(dir, leaf.constData(), 0) == 0)
            fd = ::openat(dir, leaf.constData(), flags, mode);
    }
    *status = fd < 0 ? lastError() : Status();
    return fd;
}

} // namespace

InputFile::~InputFile() {
    close();
}

// A failed open leaves the object closed, the earlier file included.
Status InputFile::open(const QString& path) {
    close();
    QString linux;
    if (Status s = detail::resolveFor(path, detail::Access::Read, &linux); !s.ok())
        return s;
    // Without O_NONBLOCK a pipe would hold the open until a writer comes.
    const int fd = ::open(encodeLinuxName(linux).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return lastError();
    // Asked of the descriptor, not the path, so the file checked is the file that was opened.
    // Folders and devices can be opened for reading too, and are turned away here.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status(ERROR_ACCESS_DENIED);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    // The size at the time of opening; it does not follow a file that grows or shrinks later.
    size_ = qint64(st.st_size);
    return Status();
}

// Returns the bytes read, fewer than asked just when the file ends first, or -1. pread leaves the
// descriptor's own position alone, so pieces can be read in any order.
qint64 InputFile::readAt(qint64 offset, char* buffer, qint64 length) const {
    if (fd_ < 0 || offset < 0 || length < 0)
        return -1;
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd_, buffer + done, size_t(length - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void InputFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

// A caller that must know whether the data arrived calls close() itself beforehand.
OutputFile::~OutputFile() {
    close().ignore(host::Because::NobodyToTell);
}

Status OutputFile::create(const QString& path) {
    close().ignore(host::Because::NobodyToTell);
    QString linux;
    if (Status s = detail::resolveFor(path, detail::Access::Write, &linux); !s.ok())
        return s;
    // Splits at the last slash: "/a/b.txt" gives the folder "/a" and the leaf "b.txt". A path that
    // ends in a slash has an empty leaf and is refused below.
    const QFileInfo file(linux);
    const QByteArray leaf = encodeLinuxName(file.fileName());
    if (leaf.isEmpty() || leaf == "." || leaf == "..")
        return Status(ERROR_ACCESS_DENIED);
    const int dir =
        ::open(encodeLinuxName(file.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // ENOENT here means the folder is missing, not the file, hence code 3 instead of the 2 that
    // fromErrno would give.
    if (dir < 0)
        return errno == ENOENT ? Status(ERROR_PATH_NOT_FOUND) : lastError();
    Status created;
    // The process's umask narrows 0666 as for any ordinary new file; createInFolder asks for 0600,
    // the owner alone.
    const int fd = createReplacing(dir, leaf, 0666, &created);
    ::close(dir);
    if (fd < 0)
        return created;
    fd_ = fd;
    position_ = 0;
    return Status();
}

Status OutputFile::createInFolder(const QString& folder, const QString& name) {
    close().ignore(host::Because::NobodyToTell);
    // Checked before the name is joined to the folder, where a separator or ".." would lead to
    // another place.
    if (name.isEmpty() || name == u'.' || name == QStringLiteral("..") || name.contains(u'/') ||
        name.contains(u'\\') || name.contains(u'\0'))
        return Status(ERROR_INVALID_NAME);
    QString linuxFolder, linuxFile;
    if (Status s = detail::resolveFor(folder, detail::Access::Write, &linuxFolder); !s.ok())
        return s;
    QString windowsFolder = folder;
    if (!windowsFolder.endsWith(u'\\'))
        windowsFolder += u'\\';
    if (Status s = detail::resolveFor(windowsFolder + name, detail::Access::Create, &linuxFile);
        !s.ok())
        return s;
    // The name as the drive map spells it on disk; it must still be one entry
    // of the folder itself.
    const QFileInfo fileInfo(linuxFile);
    const QByteArray leaf = encodeLinuxName(fileInfo.fileName());
    if (leaf.isEmpty() || leaf == "." || leaf == ".." || leaf.contains('/') ||
        QFileInfo(fileInfo.path()).absoluteFilePath() != QFileInfo(linuxFolder).absoluteFilePath())
        return Status(ERROR_INVALID_NAME);

    // O_NOFOLLOW makes this fail when the folder's last component is itself a link.
    const int dir = ::open(encodeLinuxName(linuxFolder).constData(),
                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return lastError();
    Status result;
    const int fd = createReplacing(dir, leaf, 0600, &result);
    ::close(dir);
    if (fd < 0)
        return result;
    fd_ = fd;
    position_ = 0;
    return Status();
}

// The kernel may take fewer bytes than offered, so the rest is offered again. After a failure part
// of the data may be in the file, though position_ has not moved.
Status OutputFile::write(const char* data, qint64 length) {
    if (fd_ < 0)
        return Status(ERROR_INVALID_PARAMETER);
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = ::write(fd_, data + done, size_t(length - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return lastError();
        done += n;
    }
    position_ += length;
    return Status();
}

// A source that ends early is still a success, so compare *copied with the length asked for. It
// also holds the count of whole steps written before a failure.
Status OutputFile::writeFrom(const InputFile& source, qint64 offset, qint64 length,
                             qint64* copied) {
    *copied = 0;
    if (fd_ < 0 || source.fd_ < 0 || offset < 0 || length < 0)
        return Status(ERROR_INVALID_PARAMETER);
    // A megabyte a step copies as fast as cp does. The kernel's own copy
    // (copy_file_range) was measured half as fast again here: the entries of
    // a container start and end at any byte, never on a page.
    constexpr qint64 step = qint64(1) << 20;
    // Small copies get a small buffer: 300 bytes for a length of 300, none for 0, when the loop
    // does not run.
    std::vector<char> buffer(std::size_t(std::min(step, length)));
    while (*copied < length) {
        const qint64 got = source.readAt(offset + *copied, buffer.data(),
                                         std::min<qint64>(qint64(buffer.size()), length - *copied));
        if (got < 0)
            return lastError();
        if (got == 0)
            break;
        if (Status s = write(buffer.data(), got); !s.ok())
            return s;
        *copied += got;
    }
    return Status();
}

Status OutputFile::close() {
    if (fd_ < 0)
        return Status();
    const int fd = fd_;
    // Forgotten before the call, so that a failed close is not tried again on a number that may by
    // then belong to another file.
    fd_ = -1;
    position_ = 0;
    if (::close(fd) != 0)
        return lastError();
    return Status();
}

Status OutputFile::makeExecutable() {
    if (fd_ < 0)
        return Status(ERROR_INVALID_PARAMETER);
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return lastError();
    const mode_t mode = st.st_mode & 07777;
    // Whoever may read may also execute, and the owner in any case: 0644 gives 0111 and ends as
    // 0755, 0600 ends as 0700.
    const mode_t execute = ((mode & 0444) >> 2) | S_IXUSR;
    if (::fchmod(fd_, mode | execute) != 0)
        return lastError();
    return Status();
}

// False also when either file cannot be opened or read, so it does not prove a difference. Two
// empty files are equal.
bool haveSameContents(const QString& first, const QString& second) {
    InputFile a, b;
    if (!a.open(first).ok() || !b.open(second).ok() || a.size() != b.size())
        return false;
    constexpr qint64 kPiece = 1 << 20;
    std::vector<char> left(kPiece), right(kPiece);
    for (qint64 offset = 0; offset < a.size(); offset += kPiece) {
        const qint64 n = a.readAt(offset, left.data(), kPiece);
        // With equal sizes both reads should give the same count; a different one, or none before
        // the end, means a file changed or a read failed.
        if (n <= 0 || b.readAt(offset, right.data(), kPiece) != n ||
            !std::equal(left.begin(), left.begin() + n, right.begin()))
            return false;
    }
    return true;
}

Result<QString> createPrivateFolder(const QString& parent, const QString& prefix) {
    QString linuxParent;
    if (Status s = detail::resolveFor(parent, detail::Access::Create, &linuxParent); !s.ok())
        return s;
    // mkdtemp overwrites the six X's in place, so the folder's real name is known from this buffer
    // afterwards.
    QByteArray pattern = encodeLinuxName(linuxParent + u'/' + prefix) + "XXXXXX";
    // mkdtemp makes the folder with mode 0700 and fails rather than reuse one.
    if (::mkdtemp(pattern.data()) == nullptr)
        return lastError();
    QString windowsParent = parent;
    // "C:\" becomes "C:", so that the join below puts in exactly one backslash.
    if (windowsParent.endsWith(u'\\'))
        windowsParent.chop(1);
    const QByteArray made = pattern.mid(pattern.lastIndexOf('/') + 1);
    return windowsParent + u'\\' + windowsNameFromLinux(decodeLinuxName(made));
}

} // namespace host::files
