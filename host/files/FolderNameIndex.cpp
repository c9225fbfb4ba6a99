#include "FolderNameIndex.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace host::files {

namespace {

constexpr std::size_t kMaxFolders = 256;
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

struct FolderKey {
    dev_t device;
    ino_t inode;
    friend bool operator<(const FolderKey& a, const FolderKey& b) {
        return a.device != b.device ? a.device < b.device : a.inode < b.inode;
    }
};

struct FolderNames {
    int watch = -1;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool settled = false;          // without a watch: the times can be trusted
    bool touchedByNotices = false; // a notice changed the names since the last lookup
    std::uint64_t lastUse = 0;
    // Folded name -> the entries that fold to it, in listing order.
    QHash<QString, std::vector<QString>> byFolded;

    void add(const QString& name) {
        std::vector<QString>& same = byFolded[name.toCaseFolded()];
        auto at = std::lower_bound(same.begin(), same.end(), name);
        if (at == same.end() || *at != name)
            same.insert(at, name);
    }
    void remove(const QString& name) {
        auto it = byFolded.find(name.toCaseFolded());
        if (it == byFolded.end())
            return;
        std::vector<QString>& same = it.value();
        same.erase(std::remove(same.begin(), same.end(), name), same.end());
        if (same.empty())
            byFolded.erase(it);
    }
};

class Index {
public:
    QString find(const QString& linuxFolder, const QString& name, const struct stat* given) {
        std::lock_guard<std::mutex> lock(mutex_);
        readNotices();
        const QByteArray path = QFile::encodeName(linuxFolder);
        struct stat st;
        if (given)
            st = *given;
        else if (::stat(path.constData(), &st) != 0)
            return QString();
        if (!S_ISDIR(st.st_mode))
            return QString();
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
                return QString();
        }
        FolderNames& names = it->second;
        names.lastUse = ++useCount_;
        names.touchedByNotices = false;
        QString found;
        auto match = names.byFolded.constFind(name.toCaseFolded());
        if (match != names.byFolded.cend() && !match.value().empty())
            found = match.value().front();
        if (names.watch < 0 && !names.settled)
            forget(it);
        return found;
    }

    int count() {
        std::lock_guard<std::mutex> lock(mutex_);
        return int(folders_.size());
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

    Folders::iterator build(const QByteArray& path, const FolderKey& key) {
        if (folders_.size() >= kMaxFolders)
            forgetLeastUsed();
        FolderNames names;
        if (notices() >= 0) {
            // Watching before reading, so no change between the two is missed.
            names.watch = ::inotify_add_watch(notices_, path.constData(),
                                              IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                                  IN_DELETE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK);
        }
        struct stat before;
        DIR* dir = ::stat(path.constData(), &before) == 0 ? ::opendir(path.constData()) : nullptr;
        if (!dir) {
            unwatch(names);
            return folders_.end();
        }
        while (dirent* entry = ::readdir(dir)) {
            const char* raw = entry->d_name;
            if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
                continue;
            names.add(QFile::decodeName(raw));
        }
        ::closedir(dir);
        names.modified = nanoseconds(before.st_mtim);
        names.changed = nanoseconds(before.st_ctim);
        names.settled = now() - std::max(names.modified, names.changed) > kSettledNanoseconds;
        auto [it, inserted] = folders_.insert_or_assign(key, std::move(names));
        if (it->second.watch >= 0) {
            // The kernel gives a folder seen through two paths one watch.
            watched_[it->second.watch] = key;
        }
        return it;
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
        folders_.erase(it);
    }

    void forgetLeastUsed() {
        auto oldest =
            std::min_element(folders_.begin(), folders_.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
        if (oldest != folders_.end())
            forget(oldest);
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
        const QString name = QFile::decodeName(notice.name);
        if (notice.mask & (IN_CREATE | IN_MOVED_TO))
            it->second.add(name);
        else if (notice.mask & (IN_DELETE | IN_MOVED_FROM))
            it->second.remove(name);
        it->second.touchedByNotices = true;
    }

    std::mutex mutex_;
    int notices_ = -2; // not yet opened; -1 when the kernel gives none
    Folders folders_;
    std::unordered_map<int, FolderKey> watched_;
    std::uint64_t useCount_ = 0;
};

Index& index() {
    static Index* instance = new Index; // used until the very end of the process
    return *instance;
}

} // namespace

QString findIgnoringCase(const QString& linuxFolder, const QString& name,
                         const struct stat* folderStatus) {
    return index().find(linuxFolder, name, folderStatus);
}

int keptFolderIndexCount() {
    return index().count();
}

} // namespace host::files
