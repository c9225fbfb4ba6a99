#pragma once

#include "GraphicsStatus.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <vector>

// JPEG through libjpeg-turbo: decoding (scaled where only a smaller picture
// is shown), encoding with a quality, and the lossless turns and flips.
namespace host::gfx::jpeg {

// An application or comment segment, carried from a picture to its
// re-encoded copy.
struct Marker {
    int code = 0; // 0xE1..0xEF or 0xFE
    QByteArray data;
};

struct DecodeOptions {
    int scaleEighths = 8;           // 1..8: libjpeg's scaled decoding
    bool fourBytesPerPixel = false; // Format_RGB32 instead of Format_BGR888
    bool keepMarkers = false;
    // A damaged or short file fails instead of decoding as far as it goes.
    bool failOnWarnings = false;
};

struct Decoded {
    GraphicsStatus status = GraphicsStatus::GenericError;
    QImage image;
    std::vector<Marker> markers;
};

// Decodes a JPEG whose header has already been checked (readPictureHeader).
// A file that ends early decodes as far as it goes, the rest grey. A whole
// picture whose restart intervals allow it (cutIntoStrips) is decoded on the
// free cores, strip by strip, to the same pixels.
Decoded decode(const QByteArray& bytes, const DecodeOptions& options = {});

// True when every coefficient of the JPEG reads without an error or a
// warning: the check a freshly encoded picture passes before it may replace
// a file. It is read at an eighth of its size (the coefficients all read,
// the pixels barely made), on the free cores where its restart intervals allow.
bool readsCleanly(const QByteArray& bytes);

// The smallest libjpeg scale, in eighths, at which the picture still covers
// `box` in both directions (8 when it is no larger than the box).
int scaleToCover(QSize picture, QSize box);

struct EncodeOptions {
    int quality = 75; // 0..100
    double dpiX = 96.0;
    double dpiY = 96.0;
    std::vector<Marker> markers;
};

// Encodes a Format_BGR888, RGB32 or ARGB32 picture (others are converted;
// alpha is dropped). Quality 90 and above keeps the colour at full
// resolution, as the usual tools do; below it chroma is halved both ways.
GraphicsStatus encode(const QImage& image, const EncodeOptions& options, QByteArray* out);

enum class Transform { Rotate90, Rotate180, Rotate270, FlipHorizontal, FlipVertical };

// What a turn made for a save is to carry and to be: the EXIF record in
// the place of the file's own (none when empty), and the turned size.
struct TurnCheck {
    QByteArray exifRecord;
    QSize size;
    bool readBackAsked = false; // read the bytes back as they are written, where the turn can
    bool readBack = false;      // set when they were, and read back whole
};

// Turns or flips the compressed picture without decoding it, keeping every
// marker. Pictures whose edge blocks cannot be moved exactly (sides that are
// not whole blocks where the turn needs them) are decoded, turned and
// encoded again at quality 100 with their markers, so that no edge is lost.
// With a check, the turned file carries its record (withExifRecord), and,
// when that was asked, check->readBack says whether its bytes were also
// read back as they were written (see turnReadBack); when not, the caller
// checks them.
GraphicsStatus transform(const QByteArray& bytes, Transform transform, QByteArray* out,
                         TurnCheck* check = nullptr);

// The same turn or flip applied to decoded pixels.
QImage turnPixels(const QImage& image, Transform transform);

} // namespace host::gfx::jpeg
