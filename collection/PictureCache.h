#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <chrono>
#include <future>
#include <list>
#include <vector>

// The pictures the browser draws, decoded once per version of their file.
//
// A picture is decoded at a reduced scale that still covers its fitted
// preview and a thumbnail, and the sizes it is drawn at are kept too, so
// stepping through a folder decodes only the one picture that comes into
// view. A file that changes (another modification time or size) is decoded
// again.
class PictureCache {
public:
    // boxSide: the square a preview is fitted into; thumbnailSide: the
    // square a thumbnail is stretched to.
    PictureCache(int boxSide, int thumbnailSide, int capacity = 12);

    // The picture's own size; empty when it cannot be read.
    QSize pictureSize(const QString& path);
    // The picture drawn at exactly this size (stretched when the proportions
    // differ) with high-quality scaling; a null image when it cannot be read,
    // or while prepare() is still decoding it.
    QImage scaledPicture(const QString& path, QSize size);
    // Decodes the pictures not held yet side by side on other threads, so a
    // first view of a folder does not wait for one picture after the other,
    // and waits for them at most `wait`. True when every one of them is
    // decoded (or found unreadable); otherwise the rest go on decoding and a
    // later call takes them in, so a slow picture never holds up the window.
    bool prepare(const QStringList& paths,
                 std::chrono::milliseconds wait = std::chrono::milliseconds::max());
    void clear();

    // How many decodes the cache has made (for tests and benchmarks).
    int decodeCount() const { return decodes_; }

private:
    struct Version {
        QDateTime modified;
        qint64 size = -1;
        friend bool operator==(const Version&, const Version&) = default;
    };
    struct Scaled {
        QSize size;
        QImage image;
    };
    struct Entry {
        QString path;
        Version version;
        QSize original; // measured from the header alone
        bool decodedYet = false;
        QImage decoded;
        QList<Scaled> scaled;
    };

    // A decode running on another thread, for one version of a file.
    struct Pending {
        QString path;
        Version version;
        std::shared_future<QImage> image;
    };

    static bool versionOf(const QString& path, Version* version);
    bool isPending(const QString& path) const;
    // Takes in the decodes that have finished.
    void collectFinished();
    QSize coverFor(QSize original) const;
    QImage decode(const QString& path, QSize original) const;
    Entry* find(const QString& path, const Version& version);
    Entry* entryFor(const QString& path);
    void keepDecoded(Entry* entry, QImage image);

    int boxSide_;
    int thumbnailSide_;
    int capacity_;
    int decodes_ = 0;
    std::list<Entry> entries_; // most recently used first
    std::vector<Pending> pending_;
};
