#pragma once

#include "Files.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace host::files {

// A subfolder met in a walked folder; a link to a folder counts as one.
struct WalkSubfolder {
    QString name; // as Windows shows it
    FolderIdentity identity;
    // Its name as the folder lists it, by which it is opened through its
    // parent; empty: opened by its path.
    QByteArray linuxName;
};

// A folder read for a walk of the tree below it. A walk meets every folder
// and every file of a tree, so it looks at no more of them than it needs:
// the folder is opened once, its subfolders are opened through it instead
// of by their paths (only the walk's root is resolved), the kind of each
// entry comes from the listing itself, and a plain file is looked at (its
// size and date) only when a test asks for it. The folder stays open while
// it lives, so a walk holds one open folder per level it has descended.
class WalkedFolder {
public:
    // The folder behind a Windows path.
    explicit WalkedFolder(const QString& windowsPath);
    // A subfolder of an open folder, as its listing gave it.
    WalkedFolder(const WalkedFolder& parent, const WalkSubfolder& subfolder);
    ~WalkedFolder();
    WalkedFolder(const WalkedFolder&) = delete;
    WalkedFolder& operator=(const WalkedFolder&) = delete;

    // Why the folder could not be read; its lists are empty then.
    Status status() const { return status_; }
    // Its own identity (when it was read).
    FolderIdentity identity() const { return identity_; }
    // Its normalised Windows path.
    const QString& windowsPath() const { return windowsPath_; }

    // Sorted by name ignoring case, as a listing is.
    const std::vector<WalkSubfolder>& subfolders() const { return subfolders_; }
    // Hands the plain files to `test` one by one, each looked at just before,
    // until one passes; files that vanished meanwhile are passed over. The
    // files come in the order the file system keeps them. True when one
    // passed.
    bool anyPlainFile(const std::function<bool(const FolderEntry&)>& test) const;

private:
    void open(int parent, const char* name);
    void openByPath(const QString& windowsPath);
    void read();
    void addEntry(const char* name, unsigned char kind, std::vector<QString>* sortKeys);

    Status status_;
    int fd_ = -1;
    FolderIdentity identity_;
    QString windowsPath_;
    std::vector<WalkSubfolder> subfolders_;
    // The plain files' Linux names, each ended by a zero byte.
    std::string plainFiles_;
};

} // namespace host::files
