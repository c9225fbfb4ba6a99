#pragma once

#include <QStringList>

class QMimeData;
class QTreeWidget;
class QWidget;

// What the windows that gather pictures from anywhere (the album builder,
// the mosaics) share: their list of full paths and the files dropped on them.

// A report list of one column "Pictures", 410 pixels wide, one row
// selected at a time, whose rows are full paths shown with their real
// characters.
QTreeWidget* CreatePicturePathList(QWidget* parent);

// The files dropped from the desktop, in their Windows form; whatever else
// a drop carries is left out.
QStringList DroppedFilePaths(const QMimeData& dropped);
