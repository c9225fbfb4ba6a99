#pragma once

#include "files/Status.h"

#include <QImage>
#include <QString>
#include <memory>
#include <vector>

// The sources the scanner control offers: SANE's scanners and cameras, and
// the webcams Qt Multimedia lists (Debian's SANE has no video backend). One
// list stands for the machine's; tests put a fake in its place.
namespace host::scan {

enum class SourceKind {
    Scanner, // scans pages
    Camera,  // takes pictures: a digital camera or a webcam
};

// What a source says of itself before it is used.
struct SourceInfo {
    QString name; // as the user knows the device
    SourceKind kind = SourceKind::Scanner;
    // The largest area a scanner scans, in inches; 0 where the device did
    // not say (it could not be opened). A camera has no scan area.
    double areaWidth = 0;
    double areaHeight = 0;
    bool hasFeeder = false; // an automatic document feeder
    bool hasColour = false;
    bool hasDuplex = false; // the feeder scans both sides
};

// How the next acquisition runs, as far as the source can.
struct AcquireSettings {
    bool colour = false;
    bool useFeeder = false;
    bool allPages = false; // every page the feeder holds, else one
    bool duplex = false;
};

// Why a source stopped before it gave what it was asked for.
enum class SourceFault {
    None,
    Offline,     // it could not be reached or opened
    Busy,        // another program uses it
    Jammed,      // the document feeder jammed
    NoDocuments, // the feeder is empty
    CoverOpen,
    DeviceError, // it reported an input or output error, or made no picture
};

struct AcquiredImage {
    QImage image; // 8 bits per sample: grey or RGB
    double dpiX = 96;
    double dpiY = 96;
};

struct Acquisition {
    std::vector<AcquiredImage> images; // in the order they were taken
    SourceFault fault = SourceFault::None;
};

// A list of sources, numbered from 0 in the order of the last list().
class Sources {
public:
    virtual ~Sources() = default;
    // Looks for the sources now.
    virtual std::vector<SourceInfo> list() = 0;
    // Whether the device of a listed source answers now.
    virtual bool isOnline(int index) = 0;
    // Takes pictures from a listed source; returns when it is done.
    virtual Acquisition acquire(int index, const AcquireSettings& settings) = 0;
};

// The machine's sources: SANE's devices, then the webcams; or the list a
// test put in their place.
Sources& machineSources();
// A test's list of sources; none: the machine's again.
void setSourcesForTests(std::shared_ptr<Sources> sources);

// SANE's devices alone, and the webcams alone.
std::unique_ptr<Sources> createSaneSources();
std::unique_ptr<Sources> createCameraSources();

// Writes a picture as a new JPEG file at the quality given (0..100), with its
// resolution; a file already at the path is never replaced
// (ERROR_FILE_EXISTS), and a failed write leaves no file behind.
Status saveAsNewJpeg(const AcquiredImage& picture, const QString& windowsPath, int quality);

} // namespace host::scan
