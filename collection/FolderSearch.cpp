#include "FolderSearch.h"

#include "CPictureFilter.h"
#include "PathParts.h"

namespace files = host::files;

namespace {

// One row of the skip rule, tried on the lower-cased full path.
struct SkipRow {
    enum Match { Equals, Contains } match;
    const char* text;
    // Rows that apply only below a certain depth: the path must be deeper
    // than this (-1: any depth) ...
    int depthAbove;
    // ... and must not hold this text.
    const char* unless;
};

constexpr SkipRow kSkipRows[] = {
    {SkipRow::Equals, "c:\\program files", -1, nullptr},
    {SkipRow::Equals, "c:\\recycler", -1, nullptr},
    {SkipRow::Equals, "c:\\windows", -1, nullptr},
    {SkipRow::Equals, "c:\\winnt", -1, nullptr},
    {SkipRow::Contains, "c:\\windows", -1, nullptr},
    // A user's own folder in Documents and Settings is searched; the settings
    // folders below it are not, except for the user's documents.
    {SkipRow::Contains, "c:\\documents and settings", 2, "my documents"},
};

bool rowApplies(const SkipRow& row, const QString& lower) {
    const QString text = QString::fromLatin1(row.text);
    if (row.match == SkipRow::Equals ? lower != text : !lower.contains(text))
        return false;
    if (row.depthAbove >= 0 && CountPathDepth(lower) <= row.depthAbove)
        return false;
    return !(row.unless && lower.contains(QString::fromLatin1(row.unless)));
}

} // namespace

int CountPathDepth(const QString& path) {
    return int(QStringView(path).left(path.size() - 1).count(u'\\'));
}

bool IsCollectionPicture(const CPictureFilter& filter, const QString& typeList, const QString& path,
                         const host::files::FolderEntry& entry) {
    return !GetFileNamePart(path).isEmpty() && filter.Matches(path, typeList, entry);
}

bool isSkippedFolder(const QString& path) {
    const QString lower = path.toLower();
    for (const SkipRow& row : kSkipRows) {
        if (rowApplies(row, lower))
            return true;
    }
    return false;
}

QString childPath(const QString& folder, const QString& name) {
    return folder.size() < 4 ? folder + name : folder + u'\\' + name;
}

FolderSearch::FolderSearch(PictureMatcher matcher) : matcher_(std::move(matcher)) {}

FolderSearch::FolderFacts FolderSearch::examine(const QString& folder,
                                                const files::FolderIdentity* seenAs) const {
    FolderFacts facts;
    // An empty path names no folder (not the current one).
    if (folder.isEmpty())
        return facts;
    const files::Listing listing =
        seenAs ? files::listFolder(folder, *seenAs) : files::listFolder(folder);
    for (const files::FolderEntry& entry : listing.entries) {
        if (entry.isFolder)
            facts.subfolders.push_back({entry.name, entry.identity});
        else if (!facts.hasPictures && matcher_(childPath(folder, entry.name), entry))
            facts.hasPictures = true;
    }
    return facts;
}

FolderSearch::FolderFacts FolderSearch::takeFacts(const QString& folder,
                                                  const files::FolderIdentity* seenAs) {
    auto it = learnt_.find(folder);
    if (it == learnt_.end())
        return examine(folder, seenAs);
    FolderFacts facts = std::move(it.value());
    learnt_.erase(it);
    return facts;
}

void FolderSearch::startVisits(const QString& root, Visited* visited) {
    visited->clear();
    files::FileInfo info;
    if (files::fileInfo(root, &info).ok())
        visited->insert(info.identity);
}

int FolderSearch::countFolders(const QString& root, const SearchStep& step) {
    learnt_.clear();
    startVisits(root, &countVisited_);
    return countBelow(root, nullptr, step);
}

int FolderSearch::countBelow(const QString& folder, const files::FolderIdentity* seenAs,
                             const SearchStep& step) {
    FolderFacts facts = examine(folder, seenAs);
    int count = 0;
    for (const Subfolder& sub : facts.subfolders) {
        if (step)
            step();
        ++count;
        const QString path = childPath(folder, sub.name);
        if (!isSkippedFolder(path) && countVisited_.insert(sub.identity).second)
            count += countBelow(path, &sub.identity, step);
    }
    learnt_.insert(folder, std::move(facts));
    return count;
}

int FolderSearch::scanFolders(const QString& root, const SearchStep& step,
                              const std::function<void(const QString&)>& onFound) {
    startVisits(root, &walkVisited_);
    const FolderFacts rootFacts = takeFacts(root);
    int found = 0;
    for (const Subfolder& sub : rootFacts.subfolders) {
        if (step)
            step();
        const QString path = childPath(root, sub.name);
        if (isSkippedFolder(path) || !walkVisited_.insert(sub.identity).second)
            continue;
        walkBelow(path, sub.identity, step, onFound, &found);
    }
    // A folder whose subfolders hold no pictures stands for itself; a drive
    // root never does.
    if (root.size() > 3 && found == 0 && rootFacts.hasPictures) {
        onFound(root);
        found = 1;
    }
    learnt_.clear();
    return found;
}

void FolderSearch::walkBelow(const QString& folder, const files::FolderIdentity& seenAs,
                             const SearchStep& step,
                             const std::function<void(const QString&)>& onFound, int* found) {
    const FolderFacts facts = takeFacts(folder, &seenAs);
    if (facts.hasPictures) {
        onFound(folder);
        ++*found;
    }
    for (const Subfolder& sub : facts.subfolders) {
        if (step)
            step();
        const QString path = childPath(folder, sub.name);
        if (isSkippedFolder(path) || !walkVisited_.insert(sub.identity).second)
            continue;
        walkBelow(path, sub.identity, step, onFound, found);
    }
}

bool FolderSearch::folderHasPictures(const QString& folder) {
    if (folder.isEmpty())
        return false;
    const files::Listing listing = files::listFolder(folder);
    for (const files::FolderEntry& entry : listing.entries) {
        if (!entry.isFolder && matcher_(childPath(folder, entry.name), entry))
            return true;
    }
    return false;
}
