#pragma once

#include "Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct stat;

// Files and folders by their Windows paths. Every path the program handles is
// a Windows path; only this layer knows the Linux path behind it. The
// semantics are those the program was written against: copies and moves never
// replace, deleting refuses folders and read-only files, a folder does not
// "open for reading".
namespace host::files {

// Device and inode of a folder, so that a walk can refuse to enter it twice.
struct FolderIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FolderIdentity&, const FolderIdentity&) = default;
};

struct FileInfo {
    bool isFolder = false;
    qint64 size = 0;
    QDateTime modified; // local time
    bool readOnly = false;
    bool hidden = false;
    FolderIdentity identity;
};

struct FolderEntry {
    QString name;
    bool isFolder = false; // a link to a folder counts as a folder
    qint64 size = 0;
    QDateTime modified;
    bool readOnly = false;
    bool hidden = false;
    FolderIdentity identity;
};

struct Listing {
    Status status;
    std::vector<FolderEntry> entries; // without "." and "..", sorted by name ignoring case
};

// The Linux path behind a Windows path, as Qt and other programs take it,
// or an empty string when it has none; empty too when a name in it is no
// UTF-8, since no text handed to them could name it (they would reach
// another file, or none).
QString linuxPath(const QString& windowsPath);
// The Windows form of a Linux path as Qt gives it (Z:\ for anything outside
// the other drives).
QString windowsPath(const QString& linuxPath);
// Where a Windows path lies as the machine's user knows it: the Linux path
// with links followed, so "C:\My Documents" is the user's pictures folder.
// The Linux path as it stands when it does not exist; empty when it has none.
QString userFolderPath(const QString& windowsPath);

Result<FileInfo> fileInfo(const QString& path);
bool exists(const QString& path);
bool isFolder(const QString& path);
// True when the entry itself is a symbolic link, to a folder or to a file.
bool isLink(const QString& path);
// What fopen(path, "r") would say: false for folders and missing files, and
// false for FIFOs and devices, which are never read as files.
bool opensForReading(const QString& path);

Status createFolder(const QString& path); // the parent must exist; an existing one fails
Status removeFolder(const QString& path); // must be empty
// Refuses folders, read-only files and a file that a running program holds
// (its own file, or one it keeps a lock on).
Status deleteFile(const QString& path);
// The entry itself, never what a symbolic link in its place points to: a
// link has no permissions of its own and is left as it is, so making a
// picture writable before it is replaced or deleted never changes a file
// outside its folder.
Status setReadOnly(const QString& path, bool readOnly);
inline Status makeWritable(const QString& path) {
    return setReadOnly(path, false);
}

enum class CopyMode { FailIfExists, Overwrite };
// Copies a file, keeping its modification time. The copy is written beside
// the target and takes its name only once whole, so no failure leaves part
// of a file under the name; with FailIfExists a file that holds the name,
// even one that came meanwhile, is never replaced (ERROR_FILE_EXISTS).
Status copyFile(const QString& from, const QString& to, CopyMode mode);
// A folder that a run copies many files into, looked up once for them all:
// each copy then costs no walk of the folder's path. The copies go to the
// folder as it was found, wherever it is moved meanwhile.
class CopyFolder {
public:
    explicit CopyFolder(const QString& windowsFolder);
    ~CopyFolder();
    CopyFolder(const CopyFolder&) = delete;
    CopyFolder& operator=(const CopyFolder&) = delete;

    // Why the folder cannot be copied into (every copy fails so), or ok.
    const Status& status() const { return status_; }
    // Copies as copyFile(from, the folder's path and name, FailIfExists)
    // would, with its failures; name is one Windows name.
    Status copyIn(const QString& from, const QString& name) const;

private:
    Status status_;
    QString windows_; // with its backslash
    QString linux_;
    int fd_ = -1;
};
// Writes a new file whole in the same way: ERROR_FILE_EXISTS when something
// holds the name, and nothing under the name unless every byte was written.
Status writeNewFile(const QString& path, const QByteArray& bytes);
// Moves or renames a file or folder; never replaces what is at the target.
Status moveFile(const QString& from, const QString& to);
// Puts a file written under another name in the same folder in the place of
// the target in one step, replacing it: the target is either the old file
// or the new one, never half of either. Refuses folders.
Status replaceWithFile(const QString& replacement, const QString& target);

// Lists a folder, or the entries of a folder that match a pattern
// ("C:\Pics\*.*", "D:\*.jpg"). Folders of kernel pseudo file systems list empty.
// (A walk of a tree reads its folders through WalkedFolder instead.)
Listing listFolder(const QString& folderOrPattern);

// Reads a regular file (up to `limit` bytes); a folder, a FIFO or a device is
// refused with ERROR_ACCESS_DENIED, without waiting on it.
Result<QByteArray> readFile(const QString& path, qint64 limit = -1);
// Whether a replacement waits for the disk to hold the new content before it
// takes the file's place. A file written afresh whenever it is wanted (a
// generated page, say) need not wait, which on a busy disk is a wait of its
// own: a crash of the process still leaves the old content or the new, and
// a power loss may leave neither, which the next writing mends anyway.
enum class Flush { ToDisk, NotNeeded };

// Replaces a file that is written whole: a temporary file beside it, flushed,
// then renamed over it, so a crash or a full disk never leaves half a file.
Status replaceFile(const QString& path, const QByteArray& bytes, Flush flush = Flush::ToDisk);

// replaceFile in two steps: the new content written (and flushed, as asked)
// beside the file under a hidden name of its own, then renamed over it by
// commit(), or removed when the replacement is dropped uncommitted. What must be done
// before the file may be replaced (a check of the bytes, the turn of an
// earlier replacement) runs while the bytes are written.
class StagedReplacement {
public:
    StagedReplacement() = default;
    ~StagedReplacement();
    StagedReplacement(StagedReplacement&& other) noexcept;
    StagedReplacement& operator=(StagedReplacement&& other) noexcept;
    StagedReplacement(const StagedReplacement&) = delete;
    StagedReplacement& operator=(const StagedReplacement&) = delete;

    // Fails as replaceFile would, leaving nothing behind; a read-only file
    // is refused only by commit(), so that it may be made writable meanwhile.
    Status stage(const QString& path, const QByteArray& bytes, Flush flush = Flush::ToDisk);
    bool isStaged() const { return !temporary_.isEmpty(); }
    // The staged content takes the file's place; on failure it is removed.
    Status commit();
    void discard();

private:
    QByteArray temporary_; // Linux names
    QByteArray target_;
};

// Moves a file that could not be read whole out of the way of a writer that
// would replace it, so that what it held is never lost: it becomes
// path + ".unread" (or ".unread-2", ...), replacing nothing, and a warning on
// stderr names both. ERROR_FILE_NOT_FOUND when there is no such file.
Status keepAside(const QString& path, QString* keptAs = nullptr);

// The process's current directory in Windows form ("C:\Program Files\Orvane").
QString currentDirectory();
Status setCurrentDirectory(const QString& path);

// Faults that tests inject on a path and everything below it. HeldOpen is a
// file another program keeps open: it cannot be removed or moved, but its
// attributes can still be changed.
enum class InjectedFailure { ReadOnly, Full, InUse, Missing, HeldOpen };
void injectFailure(const QString& windowsPath, InjectedFailure failure);
void clearInjectedFailures();

namespace detail {
enum class Access { Query, Read, Write, Create, Remove };
// Resolves a path for an operation, applying injected failures. For a file
// about to be made (Create), absent tells whether its folder is known to
// hold no entry of its name in any case.
Status resolveFor(const QString& windowsPath, Access access, QString* linuxPath,
                  bool* absent = nullptr);
// The injected failure an operation on a normalised path meets, if any.
Status injectedFailure(const QString& windowsPath, Access access);
// What opening a folder that failed with errno `error` says.
Status folderOpenError(int error);
// True when an open folder lies on a kernel pseudo file system, whose folders
// list empty. With the identity the folder's parent listing gave it, the
// answer for its device is remembered, so a walk checks each device once.
bool onPseudoFileSystem(int folder, const FolderIdentity* known);
// Fills an entry, its name already set, from what stat() said of it.
void fillEntry(const struct stat& st, FolderEntry* entry);
// New files are made unnamed where the file system can (O_TMPFILE); tests
// turn that off to take the road of file systems that cannot.
void useUnnamedFilesForTests(bool use);
// True for a regular file (through links): the host's own files are looked
// at first, since opening a FIFO of that name would wait for a writer.
bool isRegularLinuxFile(const QString& linuxPath);
} // namespace detail

} // namespace host::files
