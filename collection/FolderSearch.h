#pragma once

#include "files/Files.h"
#include "files/FolderWalk.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

// Which plain files of a folder count as matching pictures. A search is handed
// the listing's own entry, so no file is looked at a second time, and asks of
// a folder's files only until one passes: a matcher has no side effects.
using PictureMatcher =
    std::function<bool(const QString& path, const host::files::FolderEntry& entry)>;

class CPictureFilter;

// The test a folder search and a picture listing apply to each plain file:
// the filter's chain with the listing's type list (the filter's own when
// that is empty). A name that passes the type test but has no file-name part
// (no dot before its last three characters, as "photojpg") is no picture:
// its row would stand for the folder itself.
bool IsCollectionPicture(const CPictureFilter& filter, const QString& typeList, const QString& path,
                         const host::files::FolderEntry& entry);

// Called once for every subfolder a count or a walk meets (skipped ones too),
// so a progress display can step and pump.
using SearchStep = std::function<void()>;

// The folders a search never tests nor enters: the system's own folders on
// drive C and the per-user settings below "Documents and Settings" (but not
// the user's documents there). Folders of the same names on other drives are
// searched.
bool isSkippedFolder(const QString& path);
// The backslashes of a path, its last character not counted: a user's folder
// directly in "C:\Documents and Settings" has the depth 2.
int CountPathDepth(const QString& path);

// The path of an entry of a folder met by a walk: a drive root already ends
// in its backslash.
QString childPath(const QString& folder, const QString& name);

// One search of a drive or folder: the count of the folders it will visit,
// then the walk that reports the folders holding matching pictures.
//
// A folder is entered at most once, by its identity (device and inode), so
// links that point back up the tree cannot make the search loop, and a folder
// reached through two links is reported once. The count and the walk meet the
// same folders; what the count learnt about each folder (its subfolders and
// whether it holds a matching picture) is kept for the walk, so one search
// lists each folder once.
class FolderSearch {
public:
    explicit FolderSearch(PictureMatcher matcher);

    // The number of subfolders below root that the walk will meet; root
    // itself is not counted, skipped folders are, what lies below them is not.
    int countFolders(const QString& root, const SearchStep& step);

    // Reports, in the order met, every folder below root that holds a matching
    // picture; a folder always comes before the folders below it. When nothing
    // below a root longer than a drive root was found, root itself is tested
    // last. A drive root is never reported. Returns the number reported.
    int scanFolders(const QString& root, const SearchStep& step,
                    const std::function<void(const QString& folder)>& onFound);

    // The folder test on its own: at least one plain file of the folder
    // (not of its subfolders) is a matching picture.
    bool folderHasPictures(const QString& folder);

private:
    using Subfolder = host::files::WalkSubfolder;
    using Folder = host::files::WalkedFolder;
    struct FolderFacts {
        bool hasPictures = false;
        std::vector<Subfolder> subfolders;
    };

    struct IdentityHash {
        size_t operator()(const host::files::FolderIdentity& identity) const {
            return std::hash<std::uint64_t>()(identity.inode * 31 + identity.device);
        }
    };
    using Visited = std::unordered_set<host::files::FolderIdentity, IdentityHash>;

    // path: the folder's path as the search spells it, for the matcher.
    FolderFacts examine(const Folder& folder, const QString& path) const;
    // What the count learnt of a folder, or else what reading it says; the
    // folder is opened through its parent when that is open (into opened).
    FolderFacts takeFacts(const QString& path, const Folder* parent, const Subfolder* seenAs,
                          std::optional<Folder>* opened);
    int countBelow(const Folder& folder, const QString& path, const SearchStep& step);
    void walkBelow(const Folder* parent, const Subfolder& seenAs, const QString& path,
                   const SearchStep& step, const std::function<void(const QString&)>& onFound,
                   int* found);
    static void startVisits(const QString& root, Visited* visited);

    PictureMatcher matcher_;
    QHash<QString, FolderFacts> learnt_;
    Visited countVisited_;
    Visited walkVisited_;
};
