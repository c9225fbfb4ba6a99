#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

// The Edit Picture window's arithmetic: where the picture is shown, which
// picture pixel a click means, the caption, and the geometry of a crop.

// The box the picture is fitted into, and its corner in the window.
constexpr int kDisplayBox = 640;
constexpr QPoint kDisplayCorner(230, 46);

// The shown picture's size and position. A picture that fits is shown as
// it is; a higher one is brought to the box's height, and a wider one loses
// a pixel of height at a time until its width, rounded down, fits too.
// Centred in the box on the side that is smaller.
struct DisplayPlacement {
    int width = 0;
    int height = 0;
    int x = kDisplayCorner.x();
    int y = kDisplayCorner.y();
};
DisplayPlacement FitIntoDisplayBox(QSize picture);
// The same fitting into a square box of another side with its corner elsewhere.
DisplayPlacement FitIntoBox(QSize picture, int box, QPoint corner);

// The picture pixel under a click, or nothing when the click is outside the
// shown picture (its right and bottom border lines count as inside). A
// shrunk picture scales the offset up, truncating; an unshrunk one maps one
// to one. The border lines, and a rounding that would reach past the
// picture, give the last row or column, never a pixel that is not there.
std::optional<QPoint> PicturePixelAt(QPoint click, const DisplayPlacement& shown, QSize picture);

// "Picture: " + name + "    Resolution: " + W + " X " + H + "    Size: " + size +
// the two key hints; the name is the working copy's without its "_ENHC_".
QString EditCaptionText(const QString& workingCopyPath, QSize picture, qint64 bytes);

// The working copy's name as the user knows it: without its first six
// characters, unless it is no longer than five, and with the real
// characters of a Linux name (ShownName).
QString ShownPictureName(const QString& workingCopyPath);

// Crop Picture Options' sides.
enum CropSide { CropTop = 0, CropBottom = 1, CropLeft = 2, CropRight = 3 };

// The part a crop keeps, or the reason it is refused.
struct CropArea {
    enum class Refusal { None, Height, Width };
    Refusal refusal = Refusal::None;
    QRect part;
};
CropArea CropAreaFor(int side, int pixels, QSize picture);

// Rotate Picture Options' choices 0 to 4 as the encoder's transformation
// values 13 to 17; 0 for anything else.
long TransformationForChoice(int choice);
