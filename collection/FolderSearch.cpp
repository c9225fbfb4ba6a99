#include "FolderSearch.h"

#include "CPictureFilter.h"
#include "PathParts.h"

#include <QStringBuilder>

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

// Every row names a place on drive C, so a path that holds no "c:\" is
// searched, whatever else it holds (lowering makes 'c' only of 'C', and no
// ':' or '\' of anything).
constexpr bool everyRowIsOnDriveC() {
    for (const SkipRow& row : kSkipRows) {
        if (row.text[0] != 'c' || row.text[1] != ':' || row.text[2] != '\\')
            return false;
    }
    return true;
}
static_assert(everyRowIsOnDriveC());

bool rowApplies(const SkipRow& row, const QString& lower) {
    const QLatin1StringView text(row.text);
    if (row.match == SkipRow::Equals ? lower != text : !lower.contains(text))
        return false;
    if (row.depthAbove >= 0 && CountPathDepth(lower) <= row.depthAbove)
        return false;
    return !(row.unless && lower.contains(QLatin1StringView(row.unless)));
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
    if (!path.contains(QLatin1StringView("c:\\"), Qt::CaseInsensitive))
        return false;
    const QString lower = path.toLower();
    for (const SkipRow& row : kSkipRows) {
        if (rowApplies(row, lower))
            return true;
    }
    return false;
}

QString childPath(const QString& folder, const QString& name) {
    // Built in one piece: a search builds one for each folder and each file
    // it tests.
    return folder.size() < 4 ? QString(folder % name) : QString(folder % u'\\' % name);
}

FolderSearch::FolderSearch(PictureMatcher matcher) : matcher_(std::move(matcher)) {}

FolderSearch::FolderFacts FolderSearch::examine(const Folder& folder, const QString& path) const {
    // Each test is free of side effects, so the first file that passes
    // decides and the others are never looked at.
    return {folder.anyPlainFile([&](const files::FolderEntry& entry) {
                return matcher_(childPath(path, entry.name), entry);
            }),
            folder.subfolders()};
}

FolderSearch::FolderFacts FolderSearch::takeFacts(const QString& path, const Folder* parent,
                                                  const Subfolder* seenAs,
                                                  std::optional<Folder>* opened) {
    if (auto it = learnt_.find(path); it != learnt_.end()) {
        FolderFacts facts = std::move(it.value());
        learnt_.erase(it);
        return facts;
    }
    // An empty path names no folder (not the current one).
    if (path.isEmpty())
        return {};
    if (parent && seenAs)
        opened->emplace(*parent, *seenAs);
    else
        opened->emplace(path);
    return examine(**opened, path);
}

void FolderSearch::startVisits(const QString& root, Visited* visited) {
    visited->clear();
    if (const host::Result<files::FileInfo> info = files::fileInfo(root))
        visited->insert(info->identity);
}

int FolderSearch::countFolders(const QString& root, const SearchStep& step) {
    learnt_.clear();
    startVisits(root, &countVisited_);
    if (root.isEmpty())
        return 0;
    const Folder folder(root);
    return countBelow(folder, root, step);
}

int FolderSearch::countBelow(const Folder& folder, const QString& path, const SearchStep& step) {
    FolderFacts facts = examine(folder, path);
    int count = 0;
    for (const Subfolder& sub : facts.subfolders) {
        if (step)
            step();
        ++count;
        const QString subPath = childPath(path, sub.name);
        if (!isSkippedFolder(subPath) && countVisited_.insert(sub.identity).second)
            count += countBelow(Folder(folder, sub), subPath, step);
    }
    learnt_.emplace(path, std::move(facts));
    return count;
}

int FolderSearch::scanFolders(const QString& root, const SearchStep& step,
                              const std::function<void(const QString&)>& onFound) {
    startVisits(root, &walkVisited_);
    std::optional<Folder> opened;
    const FolderFacts rootFacts = takeFacts(root, nullptr, nullptr, &opened);
    int found = 0;
    for (const Subfolder& sub : rootFacts.subfolders) {
        if (step)
            step();
        const QString path = childPath(root, sub.name);
        if (isSkippedFolder(path) || !walkVisited_.insert(sub.identity).second)
            continue;
        walkBelow(opened ? &*opened : nullptr, sub, path, step, onFound, &found);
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

void FolderSearch::walkBelow(const Folder* parent, const Subfolder& seenAs, const QString& path,
                             const SearchStep& step,
                             const std::function<void(const QString&)>& onFound, int* found) {
    std::optional<Folder> opened;
    const FolderFacts facts = takeFacts(path, parent, &seenAs, &opened);
    if (facts.hasPictures) {
        onFound(path);
        ++*found;
    }
    for (const Subfolder& sub : facts.subfolders) {
        if (step)
            step();
        const QString subPath = childPath(path, sub.name);
        if (isSkippedFolder(subPath) || !walkVisited_.insert(sub.identity).second)
            continue;
        walkBelow(opened ? &*opened : nullptr, sub, subPath, step, onFound, found);
    }
}

bool FolderSearch::folderHasPictures(const QString& folder) {
    if (folder.isEmpty())
        return false;
    return examine(Folder(folder), folder).hasPictures;
}
