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
    // The entries go straight into the store as they are read; a file that
    // fails part way leaves none.
    clear(0);
    bool unread = false;
    std::optional<QString> pendingPath;
    host::files::TextFileReader file(FilePath(), host::files::largestListFile);
    // Each line as bytes, and only its value made text: the file holds two
    // lines for every picture of the collection.
    QByteArray line;
    auto valueAfter = [&line](qsizetype key) {
        return QString::fromUtf8(line.constData() + key, line.size() - key);
    };
    while (file.readLine(&line)) {
        if (line.startsWith("File:")) {
            unread = unread || pendingPath.has_value();
            pendingPath = valueAfter(5);
        } else if (line.startsWith("Keyword:")) {
            // A path whose length does not fit the entry's four digits would
            // hand part of the path to the keyword.
            QString entryPath = std::move(pendingPath).value_or(QString());
            if (fitsAnEntry(entryPath))
                append(std::move(entryPath), valueAfter(8));
            else
                unread = true;
            pendingPath.reset();
        } else if (!line.isEmpty()) {
            unread = true;
        }
    }
    unread = unread || pendingPath.has_value();
    if (const host::Status status = file.status(); !status.ok()) {
        clear(0);
        // A file that is there but could not be read is not the store's to replace.
        unread = status.code() != host::ERROR_FILE_NOT_FOUND &&
                 status.code() != host::ERROR_PATH_NOT_FOUND;
    }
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

void CKeywordStore::clear(qsizetype expectedEntries) {
    slots_.clear();
    firstSlot_.clear();
    laterSlots_.clear();
    live_ = 0;
    // Room to grow, so that the next additions do not wait for the table to
    // be laid out again.
    firstSlot_.reserve(size_t(expectedEntries) * 3 / 2 + 64);
}

void CKeywordStore::rebuild(std::vector<Slot> entries) {
    clear(qsizetype(entries.size()));
    for (Slot& slot : entries)
        append(std::move(slot.path), std::move(slot.keyword));
}

void CKeywordStore::append(QString path, QString keyword) {
    const int slot = int(slots_.size());
    const std::uint32_t hash = hashOf(path);
    if (firstOf(path, hash) == 0)
        firstSlot_.insert(hash, std::uint32_t(slot + 1));
    else
        laterSlots_[path].append(slot);
    slots_.push_back({std::move(path), std::move(keyword)});
    ++live_;
}

std::uint32_t CKeywordStore::hashOf(const QString& path) {
    return std::uint32_t(qHash(path));
}

std::uint32_t CKeywordStore::firstOf(const QString& path, std::uint32_t hash) const {
    return firstSlot_.find(hash,
                           [&](std::uint32_t first) { return slots_[first - 1].path == path; });
}

int CKeywordStore::indexOf(const QString& path) const {
    return int(firstOf(path, hashOf(path))) - 1;
}

void CKeywordStore::dropSlot(int slot) {
    slots_[size_t(slot)] = {QString(), QString(), true};
    --live_;
}

bool CKeywordStore::removeFirst(const QString& path) {
    const std::uint32_t hash = hashOf(path);
    const std::uint32_t first = firstOf(path, hash);
    if (first == 0)
        return false;
    const auto later = laterSlots_.find(path);
    if (later == laterSlots_.end()) {
        firstSlot_.erase(hash, first);
    } else {
        firstSlot_.replace(hash, first, std::uint32_t(later->takeFirst() + 1));
        if (later->isEmpty())
            laterSlots_.erase(later);
    }
    dropSlot(int(first) - 1);
    return true;
}

bool CKeywordStore::removeAll(const QString& path) {
    const std::uint32_t hash = hashOf(path);
    const std::uint32_t first = firstOf(path, hash);
    if (first == 0)
        return false;
    firstSlot_.erase(hash, first);
    dropSlot(int(first) - 1);
    const auto later = laterSlots_.find(path);
    if (later == laterSlots_.end())
        return true;
    for (int slot : *later)
        dropSlot(slot);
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
