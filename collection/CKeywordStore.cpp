#include "CKeywordStore.h"

#include "CAppFolders.h"
#include "FolderRename.h"
#include "StorableNames.h"
#include "files/Files.h"
#include "files/TextFile.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kLengthDigits = 4;

// A path keywords.ini can hold on its File: line, whose length fits the
// entry's four digits.
bool fitsAnEntry(const QString& path) {
    return path.size() <= CKeywordStore::kLongestPath && FitsOnOneLine(path);
}

QString makeEntry(const QString& path, const QString& keyword) {
    return QStringLiteral("%1").arg(path.size(), kLengthDigits, 10, QLatin1Char('0')) + path +
           keyword;
}

} // namespace

CKeywordStore::CKeywordStore() {
    Load();
}

CKeywordStore::~CKeywordStore() {
    if (dirty && changed_)
        Save().ignore(host::Because::NobodyToTell); // the file stays as it was
}

QString CKeywordStore::FilePath() {
    return CAppFolders().GetWorkFolder() + QStringLiteral("keywords.ini");
}

void CKeywordStore::Load() {
    std::vector<Slot> entries;
    bool unread = false;
    std::optional<QString> pendingPath;
    host::files::TextFileReader file(FilePath(), host::files::largestListFile);
    while (std::optional<QString> line = file.readLineText()) {
        if (line->startsWith(QLatin1String("File:"))) {
            unread = unread || pendingPath.has_value();
            pendingPath = line->mid(5);
        } else if (line->startsWith(QLatin1String("Keyword:"))) {
            // A path whose length does not fit the entry's four digits would
            // hand part of the path to the keyword.
            QString path = pendingPath.value_or(QString());
            if (fitsAnEntry(path))
                entries.push_back({std::move(path), line->mid(8)});
            else
                unread = true;
            pendingPath.reset();
        } else if (!line->isEmpty()) {
            unread = true;
        }
    }
    unread = unread || pendingPath.has_value();
    if (const host::Status status = file.status(); !status.ok()) {
        entries.clear();
        // A file that is there but could not be read is not the store's to replace.
        unread = status.code() != host::ERROR_FILE_NOT_FOUND &&
                 status.code() != host::ERROR_PATH_NOT_FOUND;
    }
    rebuild(std::move(entries));
    unread_ = unread;
    changed_ = false;
}

host::Status CKeywordStore::Save() {
    if (unread_) {
        if (const host::Status kept = host::files::keepAside(FilePath());
            !kept.ok() && kept.code() != host::ERROR_FILE_NOT_FOUND)
            return kept;
    }
    host::files::TextFileWriter file(FilePath());
    for (const Slot& slot : slots_) {
        if (!slot.removed)
            file.write(QStringLiteral("File:%1\nKeyword:%2\n").arg(slot.path, slot.keyword));
    }
    const host::Status written = file.close();
    if (written.ok()) {
        unread_ = false;
        changed_ = false;
    }
    return written;
}

QStringList CKeywordStore::GetEntries() const {
    QStringList entries;
    entries.reserve(live_);
    for (const Slot& slot : slots_) {
        if (!slot.removed)
            entries.append(makeEntry(slot.path, slot.keyword));
    }
    return entries;
}

int CKeywordStore::GetCurrentIndex() const {
    const int slot = indexOf(currentPath_);
    if (slot < 0)
        return -1;
    return int(std::count_if(slots_.begin(), slots_.begin() + slot,
                             [](const Slot& s) { return !s.removed; }));
}

void CKeywordStore::rebuild(std::vector<Slot> entries) {
    slots_.clear();
    firstSlot_.clear();
    laterSlots_.clear();
    live_ = 0;
    // Room to grow, so that the next additions do not wait for the table to
    // be laid out again.
    firstSlot_.reserve(qsizetype(entries.size()) * 3 / 2 + 64);
    for (Slot& slot : entries)
        append(std::move(slot.path), std::move(slot.keyword));
}

void CKeywordStore::append(QString path, QString keyword) {
    const int slot = int(slots_.size());
    int& first = firstSlot_[path];
    if (first == 0)
        first = slot + 1;
    else
        laterSlots_[path].append(slot);
    slots_.push_back({std::move(path), std::move(keyword)});
    ++live_;
}

int CKeywordStore::indexOf(const QString& path) const {
    return firstSlot_.value(path, 0) - 1;
}

bool CKeywordStore::removeFirst(const QString& path) {
    const auto first = firstSlot_.find(path);
    if (first == firstSlot_.end())
        return false;
    slots_[size_t(*first - 1)] = {QString(), QString(), true};
    --live_;
    const auto later = laterSlots_.find(path);
    if (later == laterSlots_.end()) {
        firstSlot_.erase(first);
        return true;
    }
    *first = later->takeFirst() + 1;
    if (later->isEmpty())
        laterSlots_.erase(later);
    return true;
}

bool CKeywordStore::removeAll(const QString& path) {
    const auto first = firstSlot_.find(path);
    if (first == firstSlot_.end())
        return false;
    slots_[size_t(*first - 1)] = {QString(), QString(), true};
    --live_;
    firstSlot_.erase(first);
    const auto later = laterSlots_.find(path);
    if (later == laterSlots_.end())
        return true;
    for (int slot : *later)
        slots_[size_t(slot)] = {QString(), QString(), true};
    live_ -= later->size();
    laterSlots_.erase(later);
    return true;
}

bool CKeywordStore::FileHasKeyword(const QString& key, const QString& path) const {
    const int i = indexOf(path);
    return i >= 0 && slots_[size_t(i)].keyword.contains(key);
}

QString CKeywordStore::FindKeyword(const QString& path) {
    currentPath_ = path;
    if (path.isEmpty())
        return QString();
    const int i = indexOf(path);
    return i < 0 ? QString() : slots_[size_t(i)].keyword;
}

bool CKeywordStore::SetKeyword(const QString& path, const QString& keyword) {
    if (keyword.isEmpty()) {
        changed_ = removeFirst(path) || changed_;
        return true;
    }
    if (!fitsAnEntry(path) || !FitsOnOneLine(keyword))
        return false;
    const int i = indexOf(path);
    if (i < 0)
        append(path, keyword);
    else if (slots_[size_t(i)].keyword != keyword)
        slots_[size_t(i)].keyword = keyword;
    else
        return true;
    changed_ = true;
    return true;
}

void CKeywordStore::RenameEntry(const QString& oldPath, const QString& newPath) {
    if (oldPath == newPath)
        return;
    const int i = indexOf(oldPath);
    const QString keyword = i >= 0 ? slots_[size_t(i)].keyword : QString();
    const bool removedOld = removeAll(oldPath);
    const bool removedNew = removeAll(newPath);
    if (i >= 0 && fitsAnEntry(newPath))
        append(newPath, keyword);
    changed_ = removedOld || removedNew || changed_;
}

void CKeywordStore::RenameFolder(const QString& oldFolder, const QString& newFolder) {
    const FolderRename rename{oldFolder, newFolder};
    std::vector<Slot> kept;
    kept.reserve(size_t(live_));
    bool changed = false;
    for (const Slot& slot : slots_) {
        if (slot.removed)
            continue;
        const QString carried = CarriedPath(slot.path, rename);
        if (carried != slot.path) {
            if (fitsAnEntry(carried))
                kept.push_back({carried, slot.keyword});
            changed = true;
        } else if (!IsAtOrBelow(slot.path, newFolder)) {
            kept.push_back(slot);
        } else {
            changed = true;
        }
    }
    if (!changed)
        return;
    rebuild(std::move(kept));
    changed_ = true;
}

void CKeywordStore::RemoveEntry(const QString& path) {
    changed_ = removeAll(path) || changed_;
}
