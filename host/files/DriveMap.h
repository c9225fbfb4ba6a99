#pragma once

#include "Status.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace host {

enum class DriveType { NoRootDir, Removable, Fixed, CdRom };

struct Drive {
    QChar letter;      // upper case
    QString linuxPath; // absolute, no trailing slash except for "/"
    DriveType type = DriveType::Fixed;

    QString root() const { return QString(letter) + QStringLiteral(":\\"); }
    friend bool operator==(const Drive&, const Drive&) = default;
};

// A Windows path turned into the Linux path behind it.
struct ResolvedPath {
    Status status;       // failure: no such drive, bad name, too long, ...
    QString windowsPath; // absolute and normalised ("C:\Program Files\Orvane\Albums")
    QString linuxPath;   // the file or folder on disk, case folded where it exists
    std::optional<Drive> drive;
    // For a new file: its folder held no entry of the name in any case a
    // moment ago, so nothing needs to ask again before it is made.
    bool absent = false;
};

// The emulated machine: which Linux folder stands behind each drive letter.
// C: is $ORVANE_ROOT/drive_c, Z: is "/", removable volumes mounted under the
// user's media folders (and the folders listed in drives.ini) get the lowest
// free letter from D: while they are present, and drives.ini may pin letters.
class DriveMap {
public:
    static DriveMap& instance();

    // Reads the environment, drives.ini and the mount table again. Tests call
    // it after pointing ORVANE_ROOT elsewhere.
    void reload();
    // Looks at the mount table and drives.ini again; letters of volumes that
    // are still present never change.
    void refresh();

    QString orvaneRoot() const { return root_; }
    QString picturesFolder() const { return pictures_; }
    std::vector<Drive> drives() const;
    std::optional<Drive> drive(QChar letter) const;

    // What the caller expects of the path's last name: a file about to be
    // made is looked up in its folder's kept names first.
    enum class Expect { Existing, New };
    ResolvedPath resolve(const QString& windowsPath, Expect expect = Expect::Existing) const;
    // The Windows form of a Linux path, by the most specific drive that holds it.
    QString toWindows(const QString& linuxPath) const;

    // The file the mount table is read from (default /proc/self/mounts).
    void setMountTableForTests(const QString& path);

private:
    DriveMap();
    void ensureDriveC() const;
    std::vector<Drive> scanRemovable() const;

    QString root_;
    QString pictures_;
    QString mountTable_ = QStringLiteral("/proc/self/mounts");
    std::vector<Drive> pinned_;
    std::vector<QString> listedFolders_;
    std::vector<Drive> removable_;
    mutable bool driveCReady_ = false;
};

// The longest a normalised path may be, counting its drive: one character
// less than this.
inline constexpr int kMaxPath = 260;

// Normalises a Windows path against a current directory: separators, ".", ".."
// (never above the drive root), the drive letter in upper case. Fails for UNC
// paths, names with characters Windows refuses and paths over MAX_PATH.
struct NormalisedPath {
    Status status;
    QChar letter;
    QStringList components;
    QString text() const;
};
NormalisedPath normaliseWindowsPath(const QString& path, const QString& currentDirectory);

// True for a name component Windows accepts (no <>:"/\|?* or control
// characters) that is the one spelling of its Linux name.
bool isValidWindowsName(const QString& name);

} // namespace host
