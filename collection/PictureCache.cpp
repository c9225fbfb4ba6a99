/*
 * Keeps decoded pictures and their scaled sizes in a list ordered by use, each entry tied to the
 * modification time and size of its file. Lookups go through entryFor, which drops a stale entry,
 * moves a hit to the front and evicts from the back. Pixels arrive either by a decode on the
 * calling thread in scaledPicture or from pool threads started by prepare, whose results wait in
 * pending_ until collectFinished takes them in. The lists have no lock, so the methods must all be
 * called from one thread.
 */
#include "PictureCache.h"

#include "ScreenFit.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "gfx/Resampler.h"

#include <QThreadPool>
#include <algorithm>
#include <memory>

// At least one entry must fit: entryFor trims the list after adding to it and then returns the
// front, which would not exist with a capacity of 0.
PictureCache::PictureCache(int boxSide, int thumbnailSide, int capacity)
    : boxSide_(boxSide), thumbnailSide_(thumbnailSide), capacity_(std::max(capacity, 1)) {}

bool PictureCache::versionOf(const QString& path, Version* version) {
    const host::Result<host::files::FileInfo> info = host::files::fileInfo(path);
    if (!info || info->isFolder)
        return false;
    *version = {info->modified, info->size};
    return true;
}

namespace {

QImage decodeToCover(const QString& path, QSize original, QSize cover) {
    if (original.width() < 1 || original.height() < 1)
        return QImage();
    return host::gfx::loadPictureForDisplay(path, cover);
}

} // namespace

// With a thumbnail side of 100, a wide picture fitted to 400 x 30 gets a cover of 400 x 100, so
// the thumbnail is not stretched up from 30 rows.
QSize PictureCache::coverFor(QSize original) const {
    // One decode serves both uses: large enough for the fitted preview and,
    // in each direction, for the thumbnail it is stretched to.
    const QSize fitted = FitInsideScreen(original, QSize(boxSide_, boxSide_));
    return QSize(std::max(fitted.width(), thumbnailSide_),
                 std::max(fitted.height(), thumbnailSide_));
}

QImage PictureCache::decode(const QString& path, QSize original) const {
    return decodeToCover(path, original, coverFor(original));
}

PictureCache::Entry* PictureCache::find(const QString& path, const Version& version) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path != path)
            continue;
        // The file has changed since it was decoded, so the entry goes together with its scaled
        // images.
        if (!(it->version == version)) {
            entries_.erase(it);
            return nullptr;
        }
        // Splicing relinks the list node without copying it, so the images stay put and pointers
        // to entries remain valid.
        entries_.splice(entries_.begin(), entries_, it);
        return &entries_.front();
    }
    return nullptr;
}

PictureCache::Entry* PictureCache::entryFor(const QString& path) {
    Version version;
    if (!versionOf(path, &version))
        return nullptr;
    if (Entry* entry = find(path, version))
        return entry;
    // Only the size is read at this point; the pixels follow when they are first needed. The new
    // entry sits at the front, so the trimming below cannot remove it.
    entries_.push_front({path, version, host::gfx::pictureSize(path), false, {}, {}});
    while (int(entries_.size()) > capacity_)
        entries_.pop_back();
    return &entries_.front();
}

// Also called with a null image when the decode failed. Since decodedYet is set all the same, an
// unreadable file is not tried again until it changes or its entry is dropped.
void PictureCache::keepDecoded(Entry* entry, QImage image) {
    ++decodes_;
    entry->decodedYet = true;
    entry->decoded = std::move(image);
}

QSize PictureCache::pictureSize(const QString& path) {
    const Entry* entry = entryFor(path);
    return entry ? entry->original : QSize();
}

QImage PictureCache::scaledPicture(const QString& path, QSize size) {
    // This must come before entryFor: taking in a finished decode can add entries and evict
    // others, which would leave an entry pointer fetched earlier dangling.
    collectFinished();
    Entry* entry = entryFor(path);
    if (!entry || size.isEmpty())
        return QImage();
    if (!entry->decodedYet) {
        if (isPending(path))
            return QImage();
        keepDecoded(entry, decode(path, entry->original));
    }
    if (entry->decoded.isNull())
        return QImage();
    // Holds at most four sizes. When a fifth is asked for, the one made first goes, however
    // recently it was used.
    for (const Scaled& scaled : entry->scaled) {
        if (scaled.size == size)
            return scaled.image;
    }
    QImage image = entry->decoded.size() == size ? entry->decoded
                                                 : host::gfx::resizeBicubic(entry->decoded, size);
    // The preview and up to three thumbnail sizes are all a picture is drawn at.
    if (entry->scaled.size() >= 4)
        entry->scaled.removeFirst();
    entry->scaled.append({size, image});
    return image;
}

bool PictureCache::isPending(const QString& path) const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [&](const Pending& job) { return job.path == path; });
}

void PictureCache::collectFinished() {
    // Entries are only touched here, on the calling thread.
    for (auto it = pending_.begin(); it != pending_.end();) {
        // A wait of zero only asks whether the result is there, so a running decode never blocks
        // this loop.
        if (it->image.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        Version now;
        // The file may have changed while it was being decoded; its version is read again and a
        // picture of the old contents is discarded. If the entry was evicted meanwhile, entryFor
        // creates it anew.
        Entry* entry =
            versionOf(it->path, &now) && now == it->version ? entryFor(it->path) : nullptr;
        if (entry && !entry->decodedYet)
            keepDecoded(entry, it->image.get());
        it = pending_.erase(it);
    }
}

bool PictureCache::prepare(const QStringList& paths, std::chrono::milliseconds wait) {
    collectFinished();
    for (const QString& path : paths) {
        if (path.isEmpty() || isPending(path))
            continue;
        const Entry* entry = entryFor(path);
        if (!entry || entry->decodedYet)
            continue;
        // The pool's threads outlive the cache: the decode works on copies
        // and hands its picture over through the future alone.
        auto promise = std::make_shared<std::promise<QImage>>();
        // Recorded before the job starts, so that a path listed twice is found pending the second
        // time and decoded once.
        pending_.push_back({path, entry->version, promise->get_future().share()});
        const QSize original = entry->original;
        const QSize cover = coverFor(original);
        QThreadPool::globalInstance()->start([promise, path, original, cover] {
            promise->set_value(decodeToCover(path, original, cover));
        });
    }
    // Adding the largest duration to the current time would overflow, so "no limit" becomes the
    // largest time point and is handled by a plain wait below.
    const auto deadline = wait == std::chrono::milliseconds::max()
                              ? std::chrono::steady_clock::time_point::max()
                              : std::chrono::steady_clock::now() + wait;
    bool all = true;
    // All jobs share one deadline, so the total wait stays within the limit however many there
    // are. Decodes begun by an earlier call are waited for too if their path is in the list.
    for (const Pending& job : pending_) {
        if (!paths.contains(job.path))
            continue;
        if (deadline == std::chrono::steady_clock::time_point::max())
            job.image.wait();
        else if (job.image.wait_until(deadline) != std::future_status::ready)
            all = false;
    }
    collectFinished();
    return all;
}

// The futures come from promises, not from std::async, so dropping them does not block. The decode
// count is kept.
void PictureCache::clear() {
    entries_.clear();
    // Decodes still running finish on their own; what they bring is dropped.
    pending_.clear();
}
