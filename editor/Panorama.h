#pragma once

#include "EditPictureRules.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Panoramas: pictures of one size side by side, left to right in the list's
// order, rendered into one wide picture.

constexpr int kPanoramaMostPictures = 50;

// The working copy's size as the refusal message gives it ("800 x 600");
// empty while the size is not known.
QString PanoramaSizeText(QSize size);

// Why a picture is not added to the list, or an empty text when it is
// added. `listed` are the paths already in the list (compared ignoring
// case); `size` the picture's own (0 x 0 when it does not load); a dropped
// file must end in ".jpg" too.
enum class PanoramaSource { Picked, Dropped };
QString PanoramaAddRefusal(const QString& path, const QStringList& listed, QSize size,
                           QSize panoramaSize, PanoramaSource source);

// Which of the list's buttons are enabled.
struct PanoramaButtons {
    bool deleteButton = false;
    bool add = false;
    bool moveUp = false;
    bool moveDown = false;
    friend bool operator==(const PanoramaButtons&, const PanoramaButtons&) = default;
};
PanoramaButtons PanoramaButtonRule(int count, int selected, bool selectedIsWorkingCopy);

// Where the selected picture is previewed: fitted into a 300 pixel box at
// (340, 50), centred on the side that is smaller.
DisplayPlacement PanoramaPreviewPlacement(QSize picture);

// Row `index`'s rectangle in the panorama.
QRect PanoramaSlot(int index, QSize each);

// The message that stops Save before anything is rendered, or an empty text.
QString PanoramaCountRefusal(int count);

// Whether a panorama of `count` pictures of this size fits into one
// picture file: no more pixels than a picture may hold, and no side longer
// than a JPEG can carry (a panorama is only ever made of JPEG pictures).
bool PanoramaFitsOnePicture(int count, QSize each);

enum class PanoramaResult {
    Rendered,
    TooLarge, // nothing was tried
    NoEncoder,
    Failed, // the canvas could not be made, a picture not drawn or the file not written
};

// The pictures drawn side by side into a 24-bit canvas with the resolution
// of `resolutionSource`, saved to `target` in that picture's format (a JPEG
// at `quality`, with its EXIF record). A picture that cannot be drawn fails
// the whole panorama, and nothing is saved.
PanoramaResult RenderPanorama(const QStringList& pictures, QSize each,
                              const QString& resolutionSource, const QString& target, int quality);
