#pragma once

#include "PercentList.h"
#include "files/Status.h"

#include <QSize>
#include <QString>
#include <QStringList>

// The rules Quick Resize/Rotate and Resize All share, apart from their windows.

// The quality list: entry i is quality 100 - i, shown as its number except
// "High" (100), "Medium" (50) and "Low" (1).
QStringList QualityListTexts();
// The quality of a list entry; 100 when nothing is selected.
int QualityOfEntry(int entry);

// A side resized by the percentage of a list entry: (100 - i) x 0.01 x side
// in double precision, truncated toward zero, at least 1. The factor is
// formed first, so 29 percent of 100 pixels is 28, not 29.
int ResizedSide(int entry, int side);
QSize ResizedSize(int entry, QSize picture);

// The rotate list and the lossless transformation of each entry past the
// first ("Original Position").
QStringList RotateListTexts();
long TransformationOfEntry(int entry);

// help.htm of Quick Resize/Rotate: the size and the position chosen.
QString QuickResizePreviewPage(QSize size, const QString& position);
// help.htm of Resize All: the size the percentage gives the described picture.
QString ResizeAllPreviewPage(QSize size);

// Puts a written copy in the picture's place in one replace, so that a full
// disk, a removed drive or a file in use leaves the picture whole; the copy
// is removed once it is there. A read-only picture is made writable first.
host::Status ReplacePictureWithCopy(const QString& picturePath, const QString& copyPath);

// What a step of the resizers achieved.
enum class ResizeStepResult {
    Done,
    NotRendered, // the picture did not load, or the copy was not written
    NotReplaced, // the copy was written but could not replace the picture
};
