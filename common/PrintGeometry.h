#pragma once

#include "print/PrintJob.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <vector>

// Where printed pictures go on a page, in inches from the printable area's
// corner: one picture fitted, resized, tiled or at 4 x 6 inches, and proof
// sheets of many in a grid of cells.

using host::print::PageGeometry;

// A picture alone on a page: its longer side becomes the page's shorter
// side, whatever the page's orientation.
QSizeF FitPictureToPage(QSize picture, const PageGeometry& page);

// A printed size as the print dialogs show it ("5.33"), and as they take it
// back: rounded to hundredths of an inch.
QString InchesText(double inches);
double RoundToHundredths(double inches);

// What Print Options chose for one picture.
struct OnePictureChoice {
    QSizeF fitted; // the size at 100 percent
    int percent = 100;
    bool tile = false;
    bool fourBySix = false;
};

// The copies of the picture on its page: one; rows of copies 0.03 inch apart,
// the first at the printable area's offsets whether it fits or not, the
// others only where they fit within the page less those offsets; or one
// stretched into 6 x 4 inches at the corner. A first copy that would pass
// the printable area's edge from the offsets starts nearer its corner.
std::vector<QRectF> PlaceOnePicture(const PageGeometry& page, const OnePictureChoice& choice);

// Proof sheets: cells as high as the chosen height and 1.3333 times as wide,
// 0.04 inch apart, as many rows and columns as fit whole.
struct ProofSheetGrid {
    double cellW = 0;
    double cellH = 0;
    int rows = 0;
    int cols = 0;

    int cellsPerPage() const { return rows * cols; }
    // The corner of a page's cell, counted along the rows.
    QPointF cellOrigin(const PageGeometry& page, int cell) const;
    // The box a picture's name is drawn in, below the picture as drawn: as
    // wide as the cell and down to the next row, so a name never runs over
    // its neighbours.
    QRectF nameBox(QPointF cellOrigin, QSizeF drawn) const;
};
ProofSheetGrid ProofSheetGridFor(const PageGeometry& page, double pictureHeight);

// A picture fitted into a proof cell, its aspect kept.
QSizeF FitIntoProofCell(QSize picture, double cellW, double cellH);

// The Print All Pictures dialog's height for an entry of its resize list:
// that percentage of 2 inches.
double ProofHeightForEntry(int entry);
