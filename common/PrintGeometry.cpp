#include "PrintGeometry.h"

#include "PercentList.h"

#include <algorithm>

namespace {

constexpr double kTileGap = 0.03;
constexpr double kProofGap = 0.04;
constexpr double kProofCellAspect = 1.3333;
constexpr double kProofFullHeight = 2.0;
// Sums of inches that are equal on paper may differ in the last bits; a
// copy that exactly fits is placed.
constexpr double kTolerance = 1e-9;

bool fitsWithin(double start, double side, double limit) {
    return start + side <= limit + kTolerance;
}

// Where a copy placed at the offsets starts: there when it ends on the
// printable area, else as far back toward the area's corner as it takes to
// end on it (a picture as wide as the area starts at its corner), since a
// printer cuts off what passes the area's edge.
double startWithin(double offset, double side, double area) {
    return std::clamp(area - side, 0.0, offset);
}

} // namespace

QSizeF FitPictureToPage(QSize picture, const PageGeometry& page) {
    const double w = picture.width() < 1 ? 0 : picture.width();
    const double h = picture.height() < 1 ? 0 : picture.height();
    if (w == 0 || h == 0)
        return QSizeF(0, 0);
    const double shorter = page.pageW > page.pageH ? page.pageH : page.pageW;
    if (w >= h)
        return QSizeF(shorter, shorter / (w / h));
    return QSizeF(shorter / (h / w), shorter);
}

QString InchesText(double inches) {
    return QString::asprintf("%.2f", inches);
}

double RoundToHundredths(double inches) {
    return InchesText(inches).toDouble();
}

std::vector<QRectF> PlaceOnePicture(const PageGeometry& page, const OnePictureChoice& choice) {
    if (choice.fourBySix)
        return {QRectF(0, 0, 6.0, 4.0)};
    const double factor = choice.percent == 100 ? 1.0 : choice.percent * 0.01;
    const double tw = factor * choice.fitted.width();
    const double th = factor * choice.fitted.height();
    if (!(tw > 0) || !(th > 0))
        return {};
    const QRectF first(startWithin(page.offX, tw, page.pageW),
                       startWithin(page.offY, th, page.pageH), tw, th);
    if (!choice.tile)
        return {first};

    const double right = page.pageW - page.offX;
    const double bottom = page.pageH - page.offY;
    std::vector<QRectF> copies;
    auto fillRow = [&](double y, int from) {
        for (int k = from;; ++k) {
            const double x = page.offX + k * (tw + kTileGap);
            if (!fitsWithin(x, tw, right))
                return;
            copies.emplace_back(x, y, tw, th);
        }
    };
    // The first copy is printed whether it fits between the offsets or not.
    copies.push_back(first);
    if (!fitsWithin(page.offX, tw, right))
        return copies;
    fillRow(page.offY, 1);
    for (int m = 1;; ++m) {
        const double y = page.offY + m * (th + kTileGap);
        if (!fitsWithin(y, th, bottom))
            break;
        fillRow(y, 0);
    }
    return copies;
}

ProofSheetGrid ProofSheetGridFor(const PageGeometry& page, double pictureHeight) {
    ProofSheetGrid grid;
    grid.cellH = pictureHeight;
    grid.cellW = pictureHeight * kProofCellAspect;
    if (!(pictureHeight > 0))
        return grid;
    grid.rows = int(page.pageH / (grid.cellH + kProofGap));
    grid.cols = int(page.pageW / (grid.cellW + kProofGap));
    return grid;
}

QPointF ProofSheetGrid::cellOrigin(const PageGeometry& page, int cell) const {
    if (cols < 1)
        return QPointF(page.offX, page.offY);
    return QPointF(page.offX + (cell % cols) * (cellW + kProofGap),
                   page.offY + (cell / cols) * (cellH + kProofGap));
}

QRectF ProofSheetGrid::nameBox(QPointF cellOrigin, QSizeF drawn) const {
    return QRectF(cellOrigin.x(), cellOrigin.y() + drawn.height(), cellW,
                  cellH + kProofGap - drawn.height());
}

QSizeF FitIntoProofCell(QSize picture, double cellW, double cellH) {
    const double w = picture.width();
    const double h = picture.height();
    if (w < 1 || h < 1)
        return QSizeF(0, 0);
    if (w > h) {
        if (cellW * h / w > cellH)
            return QSizeF(cellH * w / h, cellH);
        return QSizeF(cellW, cellW * h / w);
    }
    if (w < h) {
        if (cellH * w / h > cellW)
            return QSizeF(cellW, cellW * h / w);
        return QSizeF(cellH * w / h, cellH);
    }
    return QSizeF(cellH, cellH);
}

double ProofHeightForEntry(int entry) {
    return RoundToHundredths(PercentOfEntry(entry) * 0.01 * kProofFullHeight);
}
