#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

// The picture browser's drawing: where the picture and the thumbnails go,
// in the window's client pixels, and which rows the thumbnails show.
namespace browserlayout {

// The square the picture is fitted into.
constexpr int kPictureBoxSide = 640;
constexpr QPoint kPictureBoxOrigin{334, 52};
// The areas repainted when the selection changes: the picture box with its
// surroundings, then the thumbnail strip.
constexpr QRect kPictureArea{QPoint(328, 50), QPoint(980, 700)};
constexpr QRect kThumbnailArea{QPoint(11, 487), QPoint(318, 586)};

constexpr int kThumbnailSide = 96;
constexpr int kThumbnailTop = 488;
constexpr std::array<int, 3> kThumbnailLefts{12, 114, 216};
constexpr int kThumbnailFrameWidth = 3;

// A picture of the given size fitted into the box without enlarging it:
// the size it is drawn at and where, centred in the box.
struct Fit {
    QSize size{0, 0};
    QPoint position;
    friend bool operator==(const Fit&, const Fit&) = default;
};
// An empty fit for a picture that could not be measured.
Fit fitIntoBox(QSize picture, int boxSide = kPictureBoxSide, QPoint boxOrigin = kPictureBoxOrigin);

// The rows shown in the three thumbnail slotRows (-1: an empty slot) and the row
// framed in red, for n pictures with row k shown.
struct ThumbnailRows {
    std::array<int, 3> slotRows{-1, -1, -1};
    int selected = -1;
    friend bool operator==(const ThumbnailRows&, const ThumbnailRows&) = default;
};
ThumbnailRows thumbnailRows(int count, int current);

// A click in the thumbnail strip: how far the shown row moves (-2, -1, 1, 2;
// 0 when the click leaves it where it is).
int thumbnailClickStep(int count, int current, QPoint click);

} // namespace browserlayout
