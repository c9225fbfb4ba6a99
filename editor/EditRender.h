#pragma once

#include "ToneOperations.h"
#include "files/Files.h"
#include "gfx/GraphicsStatus.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QUuid>
#include <functional>

namespace host::gfx {
class Bitmap;
class Graphics;
} // namespace host::gfx

// The road every change takes: an operation renders a new picture file from
// the working copy (or another source) into the temp file; the commit
// (EditFiles.h) then puts it in the working copy's place. Nothing stays in
// memory between operations.

// The MIME type of the encoder for a path, by its last four characters
// lower-cased: ".bmp", ".gif", ".png", ".tif", and JPEG for anything else (so
// ".jpeg" and ".tiff" give JPEG too).
QString EncoderMimeTypeForPath(const QString& path);

// The MIME type of the format the file holds, by its content; empty when
// it is no picture the graphics layer reads.
QString HeldMimeType(const QString& path);

// The encoder a picture drawn anew from `source` is written with: the
// source's own format, whatever its name says (a TIFF named "scan.tiff"
// stays a TIFF, a PNG named "x.jpg" a PNG), so an edit never changes what
// kind of file a picture is; by `target`'s name when the source's format is
// not known.
QString EncoderMimeTypeForRewrite(const host::gfx::Bitmap& source, const QString& target);

// The class id of the first installed encoder whose MIME type is exactly
// this one; false when there is none.
bool FindImageEncoder(const QString& mimeType, QUuid* classId);

// The JPEG quality of every rendered file.
constexpr int kRenderQuality = 100;

// Whether a picture drawn anew from another keeps the other's EXIF record
// (the camera, the date taken): an edit of the picture does, and so does
// the picture resized in its own place; a copy made to go elsewhere (into
// an album, an e-mail) does not.
enum class CameraRecord { Kept, Left };

enum class RenderResult {
    Rendered,
    NoEncoder, // nothing was tried
    Failed,    // the source did not load or draw, or the file was not written
};

// The frame of the pixel operations: the source drawn whole into a new
// 24-bit canvas with its resolution (so palette and alpha pictures are
// worked on as 24-bit colour), the operation on the canvas's rows, the
// canvas saved to `target` in the source's format (a JPEG at quality 100,
// with the source's EXIF record). An operation that returns false fails the
// render.
RenderResult RenderPixels(const QString& source, const QString& target,
                          const std::function<bool(const PixelView&)>& operation);

// The frame of the drawing operations: the source loaded, a new 24-bit
// canvas of `size` (an invalid size: the source's own) with the source's
// resolution and the three quality settings, `draw` given the canvas's
// surface and the loaded source, and the canvas saved to `target` as the
// pixel operations' is.
using DrawOnCanvas =
    std::function<host::gfx::GraphicsStatus(host::gfx::Graphics&, const host::gfx::Bitmap&)>;
RenderResult RenderDrawing(const QString& source, const QString& target, QSize size,
                           const DrawOnCanvas& draw);

// The part (left, top, width, height) of the source, unscaled, as a picture
// of its own.
RenderResult RenderPart(const QString& source, const QString& target, const QRect& part);

// The whole source scaled into a picture of this size (high-quality bicubic),
// saved at this JPEG quality, with the source's EXIF record or without it.
RenderResult RenderScaled(const QString& source, const QString& target, QSize size,
                          CameraRecord record, int quality = kRenderQuality);

// A render that has not yet replaced its target: the checked bytes,
// written beside it; the file takes the target's place at its commit.
struct StagedRender {
    host::files::StagedReplacement file;
    QByteArray bytes;
};

// RenderScaled up to the replacement of its target, which the caller
// commits in its own turn (or drops, and the target stays as it was).
RenderResult RenderScaledStaged(const QString& source, const QString& target, QSize size,
                                CameraRecord record, int quality, StagedRender* staged);

// The source turned or flipped (a transformation value 13 to 17), in its own
// format. A JPEG is turned without decoding it where its blocks allow, and
// keeps its segments; the graphics layer re-encodes the rest.
RenderResult RenderTransformed(const QString& source, const QString& target, long transformation);
