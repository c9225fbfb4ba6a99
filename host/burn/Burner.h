#pragma once

#include "files/Status.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace host::burn {

// What a writer can write or rewrite. A DVD+R counts as a DVD-R.
struct WriterCaps {
    bool writesCdR = false;
    bool writesCdRw = false;
    bool writesDvdR = false;
    bool writesDvdRam = false;
    bool writesDvdMinusRw = false;
    bool writesDvdPlusRw = false;

    bool any() const {
        return writesCdR || writesCdRw || writesDvdR || writesDvdRam || writesDvdMinusRw ||
               writesDvdPlusRw;
    }
    friend bool operator==(const WriterCaps&, const WriterCaps&) = default;
};

// A CD or DVD writer: an optical drive, or a pseudo-drive that writes its
// discs into a file ("stdio:/srv/disc.iso").
struct Writer {
    QString address; // what openDrive takes: "/dev/sr0", "stdio:/srv/disc.iso"
    QString vendor;  // the drive's two identification texts
    QString product;
    WriterCaps caps;
};

// The writers found by one look. A drive that was found but could not be
// opened leaves everyDriveOpened false (and is not listed).
struct WriterScan {
    Status status; // the library could not be started
    std::vector<Writer> writers;
    bool everyDriveOpened = true;
};

enum class DiscState { Unknown, NoDisc, Blank, Appendable, Full };

struct DiscInfo {
    Status status;
    DiscState state = DiscState::Unknown;
    bool erasable = false;
};

struct WritableBlock {
    Status status; // the disc takes no more: it is closed
    int block = 0;
};

// How far an operation has come, in units of its own; answering false asks
// it to stop, which it does as soon as it can, failing.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// The tree of an ISO 9660 image with Joliet and Rock Ridge names, made from
// folders of the computer.
class DiscImage {
public:
    virtual ~DiscImage() = default;

    struct Added {
        Status status;
        // The Linux path of the entry that could not be put on the disc, when
        // one was the cause; nothing that could not be added is left out.
        QString refusedPath;
    };
    // Everything inside a Linux folder, under a folder of the disc of that
    // name (the disc's root when empty). Names go on the disc as they are.
    virtual Added addFolder(const QString& folder, const QString& discFolder) = 0;
    // The levels of folders, the root counting as one.
    virtual int depth() const = 0;
    // Lays the image out, under the label, for a disc whose writing starts
    // at that block.
    virtual Status prepare(const QString& label, int startBlock) = 0;
};

// A drive taken for one burn or erase; letting it go releases it.
class Drive {
public:
    virtual ~Drive() = default;

    // A disc is in the drive and the drive knows what it is.
    virtual Status checkReady() = 0;
    // Where the next session starts: 0 on a blank or rewritable disc.
    virtual WritableBlock nextWritableBlock() = 0;
    virtual DiscInfo discInfo() = 0;
    // Writes a prepared image, reporting the blocks written. The data are
    // written when it returns; finalize then waits for the disc to be closed.
    virtual Status write(DiscImage& image, const Progress& progress) = 0;
    virtual Status finalize(const Progress& progress) = 0;
    virtual Status erase(const Progress& progress) = 0;
};

struct CreatedImage {
    Status status;
    std::unique_ptr<DiscImage> image;
};

struct OpenedDrive {
    Status status;
    std::unique_ptr<Drive> drive;
};

// The burning library. Each run (a look for writers, a burn, an erase)
// starts it and finishes it again; what a run created is let go before the
// finish.
class Burner {
public:
    virtual ~Burner() = default;

    virtual WriterScan listWriters() = 0;
    virtual Status start() = 0;
    virtual void finish() = 0;
    virtual CreatedImage createImage() = 0;
    virtual OpenedDrive openDrive(const QString& address) = 0;
};

// The program's burner: libburn's drives and the pseudo-drives that
// ORVANE_BURN_DEVICES names, unless a test put another one in its place.
Burner& burner();

// Puts a burner in the program's place while it lives (tests).
class ScopedBurner {
public:
    explicit ScopedBurner(Burner& replacement);
    ~ScopedBurner();
    ScopedBurner(const ScopedBurner&) = delete;
    ScopedBurner& operator=(const ScopedBurner&) = delete;

private:
    Burner* previous_;
};

} // namespace host::burn
