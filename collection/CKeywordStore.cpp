#include "CKeywordStore.h"

#include "CAppFolders.h"
#include "FolderRename.h"
#include "files/TextFile.h"

#include <optional>

namespace {

constexpr int kLineBuffer = 330;
constexpr int kLengthDigits = 4;

// Nothing for a path whose length does not fit the four digits: an entry
// with a wrong length would hand part of the path to the keyword.
std::optional<QString> makeEntry(const QString& path, const QString& keyword) {
    if (path.size() > CKeywordStore::kLongestPath)
        return std::nullopt;
    return QStringLiteral("%1").arg(path.size(), kLengthDigits, 10, QLatin1Char('0')) + path +
           keyword;
}

qsizetype pathLength(const QString& entry) {
    return entry.left(kLengthDigits).toInt();
}

QStringView pathOf(const QString& entry) {
    return QStringView(entry).mid(kLengthDigits, pathLength(entry));
}

QStringView keywordOf(const QString& entry) {
    return QStringView(entry).mid(kLengthDigits + pathLength(entry));
}

} // namespace

CKeywordStore::CKeywordStore() {
    Load();
}

CKeywordStore::~CKeywordStore() {
    if (dirty)
        Save();
}

QString CKeywordStore::FilePath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("keywords.ini");
}

void CKeywordStore::Load() {
    entries_.clear();
    changed();
    QString pendingPath;
    const QStringList keys = {QStringLiteral("File:"), QStringLiteral("Keyword:")};
    host::files::readKeyedLines(FilePath(), keys, kLineBuffer, [&](int key, const QString& value) {
        if (key == 0) {
            pendingPath = value;
            return;
        }
        if (std::optional<QString> entry = makeEntry(pendingPath, value))
            entries_.append(*entry);
        pendingPath.clear();
    });
}

host::Status CKeywordStore::Save() const {
    host::files::TextFileWriter file(FilePath());
    for (const QString& entry : entries_) {
        file.write(QStringLiteral("File:%1\nKeyword:%2\n").arg(pathOf(entry), keywordOf(entry)));
    }
    return file.close();
}

int CKeywordStore::indexOf(const QString& path) const {
    if (!indexValid_) {
        firstEntry_.clear();
        // Backwards, so that the first entry of a path is the one kept.
        for (int i = int(entries_.size()) - 1; i >= 0; --i)
            firstEntry_.insert(pathOf(entries_[i]).toString(), i);
        indexValid_ = true;
    }
    return firstEntry_.value(path, -1);
}

bool CKeywordStore::FileHasKeyword(const QString& key, const QString& path) const {
    const int i = indexOf(path);
    return i >= 0 && keywordOf(entries_[i]).contains(key);
}

QString CKeywordStore::FindKeyword(const QString& path) {
    currentPath_ = path;
    if (path.isEmpty())
        return QString();
    const int i = indexOf(path);
    return i < 0 ? QString() : keywordOf(entries_[i]).toString();
}

bool CKeywordStore::SetKeyword(const QString& path, const QString& keyword) {
    const int i = indexOf(path);
    if (keyword.isEmpty()) {
        if (i >= 0) {
            entries_.removeAt(i);
            changed();
        }
        return true;
    }
    std::optional<QString> entry = makeEntry(path, keyword);
    if (!entry)
        return false;
    if (i >= 0) {
        entries_[i] = *entry;
    } else {
        entries_.append(*entry);
        changed();
    }
    return true;
}

void CKeywordStore::removeAll(const QString& path) {
    if (entries_.removeIf([&](const QString& entry) { return pathOf(entry) == path; }) > 0)
        changed();
}

void CKeywordStore::RenameEntry(const QString& oldPath, const QString& newPath) {
    if (oldPath == newPath)
        return;
    const int i = indexOf(oldPath);
    std::optional<QString> moved;
    if (i >= 0)
        moved = makeEntry(newPath, keywordOf(entries_[i]).toString());
    removeAll(oldPath);
    removeAll(newPath);
    if (moved) {
        entries_.append(*moved);
        changed();
    }
}

void CKeywordStore::RenameFolder(const QString& oldFolder, const QString& newFolder) {
    const FolderRename rename{oldFolder, newFolder};
    QStringList kept;
    kept.reserve(entries_.size());
    for (const QString& entry : entries_) {
        const QString path = pathOf(entry).toString();
        const QString carried = CarriedPath(path, rename);
        if (carried != path) {
            if (std::optional<QString> moved = makeEntry(carried, keywordOf(entry).toString()))
                kept.append(*moved);
        } else if (!IsAtOrBelow(path, newFolder)) {
            kept.append(entry);
        }
    }
    entries_ = std::move(kept);
    changed();
}

void CKeywordStore::RemoveEntry(const QString& path) {
    removeAll(path);
}
