#pragma once

#include "files/Status.h"

#include <QString>
#include <QStringList>
#include <optional>

// A mosaic project (.pmf): a named list of pictures from any folders, one
// "MosaicPicture:" line per picture in list order and nothing else. The
// mosaic dialog writes and opens it; the main window plays it.

// The pictures of a mosaic project: every line that starts with
// "MosaicPicture:" (in that case), in file order, as the rest of the line;
// other lines are ignored. Nothing when the file does not open.
std::optional<QStringList> ReadMosaicPictures(const QString& mosaicPath);

// Writes the project whole, replacing the old one only once the new one is
// complete. A picture path that cannot be kept on a line is refused
// (ERROR_INVALID_NAME) and the file is not touched.
host::Status WriteMosaicFile(const QString& mosaicPath, const QStringList& pictures);
