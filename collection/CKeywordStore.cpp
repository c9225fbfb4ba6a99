#include "CKeywordStore.h"

#include "CAppFolders.h"
#include "FolderRename.h"
#include "StorableNames.h"
#include "files/Files.h"
#include "files/TextFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace {

constexpr int kLengthDigits = 4;
// The blocks the loaded entries' text is decoded into, in UTF-16 units.
constexpr qsizetype kTextBlock = 1 << 20;

// A path keywords.ini can hold on its File: line, whose length fits the
// entry's four digits.
bool fitsAnEntry(QStringView path) {
    return path.size() <= CKeywordStore::kLongestPath && FitsOnOneLine(path);
}

QString makeEntry(QStringView path, QStringView keyword) {
    QString entry = QStringLiteral("%1").arg(path.size(), kLengthDigits, 10, QLatin1Char('0'));
    entry.append(path);
    entry.append(keyword);
    return entry;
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
    // The entries go into the store as they are read, and the index over
    // them once their number is known; a file that fails part way leaves none.
    clear(0);
    loadedText_.clear();
    bool unread = false;
    // The File: line's path, as bytes until its Keyword: line comes.
    QByteArray pendingPath;
    bool pending = false;
    host::files::TextFileReader file(FilePath(), host::files::largestListFile);
    // Each line seen where the reader holds it, and only the entry made
    // text, path and keyword into one string: the file holds two lines for
    // every picture of the collection. Each part is decoded apart, as text
    // of its own.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                    QStringConverter::Flag::ConvertInitialBom);
    QByteArrayView line;
    qsizetype used = 0; // of the last block of text
    while (file.readLineView(&line)) {
        if (line.startsWith("File:")) {
            unread = unread || pending;
            // Into the bytes the last path left, which the next takes again.
            pendingPath.resize(0);
            pendingPath.append(line.sliced(5));
            pending = true;
        } else if (line.startsWith("Keyword:")) {
            const QByteArrayView keyword = line.sliced(8);
            const qsizetype most = utf8.requiredSpace(pendingPath.size() + keyword.size());
            if (loadedText_.empty() || loadedText_.back().size() - used < most) {
                loadedText_.emplace_back(std::max(kTextBlock, most), Qt::Uninitialized);
                used = 0;
            }
            QChar* const start = loadedText_.back().data() + used;
            QChar* const pathEnd = utf8.appendToBuffer(start, pendingPath);
            QChar* const end = utf8.appendToBuffer(pathEnd, keyword);
            Slot slot{QString::fromRawData(start, end - start), int(pathEnd - start)};
            // A path whose length does not fit the entry's four digits would
            // hand part of the path to the keyword.
            if (fitsAnEntry(slot.path())) {
                slots_.push_back(std::move(slot));
                used += end - start;
            } else {
                unread = true;
            }
            pendingPath.resize(0);
            pending = false;
        } else if (!line.isEmpty()) {
            unread = true;
        }
    }
    unread = unread || pending;
    if (const host::Status status = file.status(); !status.ok()) {
        clear(0);
        loadedText_.clear();
        // A file that is there but could not be read is not the store's to replace.
        unread = status.code() != host::ERROR_FILE_NOT_FOUND &&
                 status.code() != host::ERROR_PATH_NOT_FOUND;
    } else {
        // The index is laid out once for all the entries, and each slot's
        // place in it asked for a few entries ahead, so that its cache misses
        // overlap instead of following one another.
        firstSlot_.reserve(size_t(slots_.size()) * 3 / 2 + 64);
        std::vector<std::uint32_t> hashes;
        hashes.reserve(slots_.size());
        for (const Slot& slot : slots_)
            hashes.push_back(hashOf(slot.path()));
        constexpr size_t ahead = 8;
        for (size_t slot = 0; slot < hashes.size(); ++slot) {
            if (slot + ahead < hashes.size())
                firstSlot_.prefetch(hashes[slot + ahead]);
            index(int(slot), hashes[slot]);
        }
        live_ = qsizetype(slots_.size());
    }
    unread_ = unread;
    changed_ = false;
}

host::Status CKeywordStore::Save() {
    host::files::TextFileWriter file(FilePath());
    for (const Slot& slot : slots_) {
        if (!slot.removed)
            file.write(QStringLiteral("File:%1\nKeyword:%2\n").arg(slot.path(), slot.keyword()));
    }
    const host::Status written =
        file.close(unread_ ? host::files::OldFile::KeptAside : host::files::OldFile::Replaced);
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
            entries.append(makeEntry(slot.path(), slot.keyword()));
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
        append(std::move(slot));
}

CKeywordStore::Slot CKeywordStore::slotOf(QStringView path, QStringView keyword) {
    Slot slot{QString(), int(path.size())};
    slot.text.reserve(path.size() + keyword.size());
    slot.text.append(path);
    slot.text.append(keyword);
    return slot;
}

void CKeywordStore::append(Slot slot) {
    const std::uint32_t hash = hashOf(slot.path());
    slots_.push_back(std::move(slot));
    index(int(slots_.size()) - 1, hash);
    ++live_;
}

void CKeywordStore::index(int slot, std::uint32_t hash) {
    const QStringView path = slots_[size_t(slot)].path();
    if (firstOf(path, hash) == 0)
        firstSlot_.insert(hash, std::uint32_t(slot + 1));
    else
        laterSlots_[path.toString()].append(slot);
}

std::uint32_t CKeywordStore::hashOf(QStringView path) {
    return host::files::hashOfUnits(path.utf16(), size_t(path.size()));
}

std::uint32_t CKeywordStore::firstOf(QStringView path, std::uint32_t hash) const {
    return firstSlot_.find(hash,
                           [&](std::uint32_t first) { return slots_[first - 1].path() == path; });
}

int CKeywordStore::indexOf(QStringView path) const {
    return int(firstOf(path, hashOf(path))) - 1;
}

void CKeywordStore::dropSlot(int slot) {
    slots_[size_t(slot)] = {QString(), 0, true};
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
    return i >= 0 && slots_[size_t(i)].keyword().contains(key);
}

QString CKeywordStore::FindKeyword(const QString& path) {
    currentPath_ = path;
    if (path.isEmpty())
        return QString();
    const int i = indexOf(path);
    return i < 0 ? QString() : slots_[size_t(i)].keyword().toString();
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
        append(slotOf(path, keyword));
    else if (slots_[size_t(i)].keyword() != keyword)
        slots_[size_t(i)] = slotOf(path, keyword);
    else
        return true;
    changed_ = true;
    return true;
}

void CKeywordStore::RenameEntry(const QString& oldPath, const QString& newPath) {
    if (oldPath == newPath)
        return;
    const int i = indexOf(oldPath);
    const QString keyword = i >= 0 ? slots_[size_t(i)].keyword().toString() : QString();
    const bool removedOld = removeAll(oldPath);
    const bool removedNew = removeAll(newPath);
    if (i >= 0 && fitsAnEntry(newPath))
        append(slotOf(newPath, keyword));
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
        const QString path = slot.path().toString();
        const QString carried = CarriedPath(path, rename);
        if (carried != path) {
            if (fitsAnEntry(carried))
                kept.push_back(slotOf(carried, slot.keyword()));
            changed = true;
        } else if (!IsAtOrBelow(path, newFolder)) {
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
