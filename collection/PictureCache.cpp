#include "PictureCache.h"

#include "ScreenFit.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "gfx/Resampler.h"

#include <algorithm>
#include <future>
#include <vector>

PictureCache::PictureCache(int boxSide, int thumbnailSide, int capacity)
    : boxSide_(boxSide), thumbnailSide_(thumbnailSide), capacity_(std::max(capacity, 1)) {}

bool PictureCache::versionOf(const QString& path, Version* version) {
    host::files::FileInfo info;
    if (!host::files::fileInfo(path, &info).ok() || info.isFolder)
        return false;
    *version = {info.modified, info.size};
    return true;
}

QImage PictureCache::decode(const QString& path, QSize original) const {
    if (original.width() < 1 || original.height() < 1)
        return QImage();
    // One decode serves both uses: large enough for the fitted preview and,
    // in each direction, for the thumbnail it is stretched to.
    const QSize fitted = FitInsideScreen(original, QSize(boxSide_, boxSide_));
    const QSize cover(std::max(fitted.width(), thumbnailSide_),
                      std::max(fitted.height(), thumbnailSide_));
    return host::gfx::loadPictureForDisplay(path, cover);
}

PictureCache::Entry* PictureCache::find(const QString& path, const Version& version) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->path != path)
            continue;
        if (!(it->version == version)) {
            entries_.erase(it);
            return nullptr;
        }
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
    entries_.push_front({path, version, host::gfx::pictureSize(path), false, {}, {}});
    while (int(entries_.size()) > capacity_)
        entries_.pop_back();
    return &entries_.front();
}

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
    Entry* entry = entryFor(path);
    if (!entry || size.isEmpty())
        return QImage();
    if (!entry->decodedYet)
        keepDecoded(entry, decode(path, entry->original));
    if (entry->decoded.isNull())
        return QImage();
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

void PictureCache::prepare(const QStringList& paths) {
    struct Job {
        QString path;
        std::future<QImage> image;
    };
    std::vector<Job> jobs;
    for (const QString& path : paths) {
        if (path.isEmpty() ||
            std::any_of(jobs.begin(), jobs.end(), [&](const Job& job) { return job.path == path; }))
            continue;
        const Entry* entry = entryFor(path);
        if (!entry || entry->decodedYet)
            continue;
        const QSize original = entry->original;
        jobs.push_back({path, std::async(std::launch::async, [this, path, original] {
                            return decode(path, original);
                        })});
    }
    for (Job& job : jobs) {
        // Entries are only touched here, on the calling thread.
        if (Entry* entry = entryFor(job.path); entry && !entry->decodedYet)
            keepDecoded(entry, job.image.get());
        else
            job.image.wait();
    }
}

void PictureCache::clear() {
    entries_.clear();
}
