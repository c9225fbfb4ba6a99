#include "FolderNameIndex.h"

#include "HashSlots.h"
#include "NameMapping.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace host::files {

namespace {

// What the kept folders' names may take together: a million names of a
// dozen characters take about 30 MB.
constexpr std::size_t kDefaultBudgetBytes = std::size_t(64) << 20;
// What a kept folder costs beside its names: its entries in the maps that
// find it, by its identity, its watch and its last use.
constexpr std::size_t kFolderBytes = 256;
// Without change notices a folder's names are trusted only while its
// modification time stays the same, and only once that time lies far
// enough behind the reading that a change in the same clock tick cannot
// have been missed.
constexpr std::int64_t kSettledNanoseconds = 2'000'000'000;

std::int64_t nanoseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t now() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

bool isDotEntry(const char* raw) {
    return raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0));
}

bool isAscii(const char* raw, std::size_t length) {
    return std::all_of(raw, raw + length, [](char c) { return uchar(c) < 0x80; });
}

// Case folding of an ASCII character, as QString::toCaseFolded does it.
char16_t foldedAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char16_t(c + ('a' - 'A')) : char16_t(c);
}

QString decoded(const char* raw, std::size_t length) {
    return decodeLinuxName(QByteArrayView(raw, qsizetype(length)));
}

// FNV-1a over the UTF-16 units of a folded name, so that names that fold
// alike hash alike, whether they came as Linux bytes or as the program's text.
class FoldedHash {
public:
    void add(char16_t unit) { hash_ = (hash_ ^ unit) * 16777619u; }
    std::uint32_t value() const { return hash_; }

private:
    std::uint32_t hash_ = 2166136261u;
};

std::uint32_t hashOfFolded(const QString& folded) {
    FoldedHash hash;
    for (QChar c : folded)
        hash.add(c.unicode());
    return hash.value();
}

// Most names are ASCII: those are folded and hashed without being decoded.
std::uint32_t hashOfName(const char* raw, std::size_t length) {
    if (!isAscii(raw, length))
        return hashOfFolded(decoded(raw, length).toCaseFolded());
    FoldedHash hash;
    for (std::size_t i = 0; i < length; ++i)
        hash.add(foldedAscii(raw[i]));
    return hash.value();
}

bool foldsTo(const char* raw, std::size_t length, const QString& folded) {
    if (!isAscii(raw, length))
        return decoded(raw, length).toCaseFolded() == folded;
    if (qsizetype(length) != folded.size())
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (foldedAscii(raw[i]) != folded[qsizetype(i)].unicode())
            return false;
    }
    return true;
}

// Of several entries that fold alike, the one the folder's listing shows first.
void takeFirstListed(const QString& candidate, QString* first) {
    if (first->isNull() || candidate < *first)
        *first = candidate;
}

enum class Match { IgnoringCase, ExactFirst };

struct FolderKey {
    dev_t device;
    ino_t inode;
    friend bool operator<(const FolderKey& a, const FolderKey& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    }
};

// One folder's names: their bytes as the folder lists them, end to end and
// each closed by a 0, and a table of where each starts by the hash of its
// folded form. About 30 bytes a name of a dozen characters, and no
// allocation of its own.
class FolderNames {
public:
    // False, and the name left out, once the names fill what the table can
    // point at.
    bool add(const char* raw, std::size_t length) {
        const std::uint32_t hash = hashOfName(raw, length);
        if (exact(raw, length, hash) != 0)
            return true;
        if (names_.size() + length + 1 >= std::numeric_limits<std::uint32_t>::max())
            return false;
        const auto start = std::uint32_t(names_.size());
        names_.append(raw, length);
        names_.push_back('\0');
        slots_.insert(hash, start + 1);
        return true;
    }
    void remove(const char* raw, std::size_t length) {
        const std::uint32_t hash = hashOfName(raw, length);
        const std::uint32_t at = exact(raw, length, hash);
        if (at == 0 || !slots_.erase(hash, at))
            return;
        removedBytes_ += length + 1;
        // The bytes of removed names are reclaimed once they are half of all.
        if (removedBytes_ > 4096 && 2 * removedBytes_ > names_.size())
            compact();
    }
    // The entry that the name is, or else the first listed that folds like it.
    QString find(const QByteArray& exactName, const QString& folded, std::uint32_t hash,
                 Match match) const {
        if (match == Match::ExactFirst &&
            exact(exactName.constData(), std::size_t(exactName.size()), hash) != 0)
            return decodeLinuxName(exactName);
        QString first;
        slots_.find(hash, [&](std::uint32_t at) {
            const char* name = nameAt(at);
            const std::size_t length = std::strlen(name);
            if (foldsTo(name, length, folded))
                takeFirstListed(decoded(name, length), &first);
            return false; // every entry that folds alike is looked at
        });
        return first;
    }
    // The names read whole: no room kept for more.
    void settle() { names_.shrink_to_fit(); }
    std::size_t memoryBytes() const {
        return names_.capacity() + slots_.memoryBytes() + kFolderBytes;
    }

    int watch = -1;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool settled = false;          // without a watch: the times can be trusted
    bool touchedByNotices = false; // a notice changed the names since the last lookup
    std::list<FolderKey>::iterator use;

private:
    const char* nameAt(std::uint32_t at) const { return names_.data() + at - 1; }
    std::uint32_t exact(const char* raw, std::size_t length, std::uint32_t hash) const {
        return slots_.find(hash, [&](std::uint32_t at) {
            const char* name = nameAt(at);
            return std::strncmp(name, raw, length) == 0 && name[length] == '\0';
        });
    }
    void compact() {
        std::string kept;
        kept.reserve(names_.size() - removedBytes_);
        HashSlots moved;
        moved.reserve(slots_.size());
        slots_.forEach([&](std::uint32_t hash, std::uint32_t at) {
            const char* name = nameAt(at);
            const std::size_t length = std::strlen(name);
            moved.insert(hash, std::uint32_t(kept.size() + 1));
            kept.append(name, length + 1);
        });
        names_.swap(kept);
        slots_ = std::move(moved);
        removedBytes_ = 0;
    }

    std::string names_;
    HashSlots slots_;
    std::size_t removedBytes_ = 0;
};

class Index {
public:
    QString find(const QString& linuxFolder, const QString& name, const struct stat* given,
                 Match match) {
        std::lock_guard<std::mutex> lock(mutex_);
        readNotices();
        const QByteArray path = encodeLinuxName(linuxFolder);
        struct stat st;
        if (given)
            st = *given;
        else if (::stat(path.constData(), &st) != 0)
            return QString();
        if (!S_ISDIR(st.st_mode))
            return QString();
        const QString folded = name.toCaseFolded();
        const std::uint32_t hash = hashOfFolded(folded);
        const FolderKey key{st.st_dev, st.st_ino};
        auto it = folders_.find(key);
        if (it != folders_.end() && stillValid(it->second, st)) {
            it->second.modified = nanoseconds(st.st_mtim);
            it->second.changed = nanoseconds(st.st_ctim);
        } else {
            if (it != folders_.end())
                forget(it);
            it = build(path, key);
            if (it == folders_.end())
                return scan(path, encodeLinuxName(name), folded, match);
        }
        FolderNames& names = it->second;
        uses_.splice(uses_.end(), uses_, names.use);
        names.touchedByNotices = false;
        const QString found = names.find(encodeLinuxName(name), folded, hash, match);
        if (names.watch < 0 && !names.settled)
            forget(it);
        keepWithinBudget();
        return found;
    }

    int count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return int(folders_.size());
    }

    std::size_t bytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return keptBytes_;
    }

    std::size_t setBudget(std::size_t bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t before = budget_;
        budget_ = bytes;
        keepWithinBudget();
        return before;
    }

private:
    using Folders = std::map<FolderKey, FolderNames>;

    bool stillValid(const FolderNames& names, const struct stat& st) const {
        const bool sameTimes =
            names.modified == nanoseconds(st.st_mtim) && names.changed == nanoseconds(st.st_ctim);
        if (names.watch >= 0) {
            // The notices tell every change made through this machine; a
            // change of times that no notice explains came from elsewhere
            // (a network file system) and means reading the folder again.
            return sameTimes || names.touchedByNotices;
        }
        return sameTimes && names.settled;
    }

    // The folder's names, kept; none when they would not fit the budget by
    // themselves, and then nothing of the folder is kept.
    Folders::iterator build(const QByteArray& path, const FolderKey& key) {
        FolderNames names;
        if (notices() >= 0) {
            // Watching before reading, so no change between the two is missed.
            names.watch = ::inotify_add_watch(notices_, path.constData(),
                                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                                  IN_DELETE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK);
        }
        struct stat before;
        DIR* dir = ::stat(path.constData(), &before) == 0 ? ::opendir(path.constData()) : nullptr;
        bool whole = dir != nullptr;
        while (whole) {
            const dirent* entry = ::readdir(dir);
            if (!entry)
                break;
            if (!isDotEntry(entry->d_name))
                whole = names.add(entry->d_name, std::strlen(entry->d_name)) &&
                        names.memoryBytes() <= budget_;
        }
        if (dir)
            ::closedir(dir);
        if (!whole) {
            unwatch(names);
            return folders_.end();
        }
        names.settle();
        names.modified = nanoseconds(before.st_mtim);
        names.changed = nanoseconds(before.st_ctim);
        names.settled = now() - std::max(names.modified, names.changed) > kSettledNanoseconds;
        names.use = uses_.insert(uses_.end(), key);
        keptBytes_ += names.memoryBytes();
        auto [it, inserted] = folders_.insert_or_assign(key, std::move(names));
        if (it->second.watch >= 0) {
            // The kernel gives a folder seen through two paths one watch.
            watched_[it->second.watch] = key;
        }
        return it;
    }

    // The entry that matches in a folder whose names are not kept, read
    // from its listing.
    static QString scan(const QByteArray& path, const QByteArray& exactName, const QString& folded,
                        Match match) {
        DIR* dir = ::opendir(path.constData());
        if (!dir)
            return QString();
        QString first;
        bool exact = false;
        while (const dirent* entry = ::readdir(dir)) {
            const std::size_t length = std::strlen(entry->d_name);
            if (isDotEntry(entry->d_name) || !foldsTo(entry->d_name, length, folded))
                continue;
            takeFirstListed(decoded(entry->d_name, length), &first);
            exact = exact || exactName == entry->d_name;
        }
        ::closedir(dir);
        return match == Match::ExactFirst && exact ? decodeLinuxName(exactName) : first;
    }

    void unwatch(FolderNames& names) {
        if (names.watch >= 0 && notices_ >= 0)
            ::inotify_rm_watch(notices_, names.watch);
        names.watch = -1;
    }

    void forget(Folders::iterator it) {
        if (it->second.watch >= 0) {
            watched_.erase(it->second.watch);
            unwatch(it->second);
        }
        keptBytes_ -= it->second.memoryBytes();
        uses_.erase(it->second.use);
        folders_.erase(it);
    }

    // The folders used longest ago go first.
    void keepWithinBudget() {
        while (keptBytes_ > budget_ && !uses_.empty())
            forget(folders_.find(uses_.front()));
    }

    void forgetAll() {
        while (!folders_.empty())
            forget(folders_.begin());
    }

    int notices() {
        if (notices_ == -2)
            notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        return notices_;
    }

    void readNotices() {
        if (notices_ < 0)
            return;
        alignas(struct inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t length = ::read(notices_, buffer, sizeof buffer);
            if (length < 0 && errno == EINTR)
                continue;
            if (length <= 0)
                return;
            for (ssize_t at = 0; at < length;) {
                const auto* notice = reinterpret_cast<const struct inotify_event*>(buffer + at);
                at += ssize_t(sizeof(struct inotify_event) + notice->len);
                apply(*notice);
            }
            // A read that left room for one more notice took all there were.
            if (length < ssize_t(sizeof buffer - sizeof(struct inotify_event) - NAME_MAX - 1))
                return;
        }
    }

    void apply(const struct inotify_event& notice) {
        if (notice.mask & IN_Q_OVERFLOW) {
            forgetAll();
            return;
        }
        auto watched = watched_.find(notice.wd);
        if (watched == watched_.end())
            return;
        auto it = folders_.find(watched->second);
        if (it == folders_.end())
            return;
        if (notice.mask & (IN_IGNORED | IN_DELETE_SELF)) {
            forget(it);
            return;
        }
        if (notice.len == 0)
            return;
        // The name is padded with zeros to the notice's length.
        FolderNames& names = it->second;
        const std::size_t length = ::strnlen(notice.name, notice.len);
        const std::size_t before = names.memoryBytes();
        bool kept = true;
        if (notice.mask & (IN_CREATE | IN_MOVED_TO))
            kept = names.add(notice.name, length);
        else if (notice.mask & (IN_DELETE | IN_MOVED_FROM))
            names.remove(notice.name, length);
        keptBytes_ = keptBytes_ - before + names.memoryBytes();
        names.touchedByNotices = true;
        if (!kept)
            forget(it);
    }

    std::mutex mutex_;
    int notices_ = -2; // not yet opened; -1 when the kernel gives none
    std::size_t budget_ = kDefaultBudgetBytes;
    std::size_t keptBytes_ = 0;
    Folders folders_;
    // The kept folders, the one used longest ago first.
    std::list<FolderKey> uses_;
    std::unordered_map<int, FolderKey> watched_;
};

Index& index() {
    static Index* instance = new Index; // used until the very end of the process
    return *instance;
}

} // namespace

QString findIgnoringCase(const QString& linuxFolder, const QString& name,
                         const struct stat* folderStatus) {
    return index().find(linuxFolder, name, folderStatus, Match::IgnoringCase);
}

QString findEntry(const QString& linuxFolder, const QString& name,
                  const struct stat& folderStatus) {
    return index().find(linuxFolder, name, &folderStatus, Match::ExactFirst);
}

int keptFolderIndexCount() {
    return index().count();
}

std::size_t keptFolderIndexBytes() {
    return index().bytes();
}

std::size_t setFolderIndexBudget(std::size_t bytes) {
    return index().setBudget(bytes);
}

} // namespace host::files
