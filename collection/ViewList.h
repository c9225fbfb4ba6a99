#pragma once

#include "files/Status.h"

#include <QString>
#include <QStringList>
#include <optional>

// view.ini in the work folder: the display folders the user arranged, one
// path per line in display order. Every line is an entry, an empty one too.
namespace viewlist {

QString filePath();

// The lines of view.ini, each read whole; nothing when the file does not open.
std::optional<QStringList> read();

// Writes the folders whole, one per line; none is written when one of them
// cannot be stored in a line (ERROR_INVALID_NAME).
host::Status write(const QStringList& folders);

// What addFirst made: the whole new list, which the caller shows whether or
// not view.ini could be written, and how writing it went.
struct [[nodiscard]] Extended {
    QStringList folders;
    host::Status written;
};

// Puts a folder on the first line, above every line the file holds (a folder
// already listed then stands twice).
Extended addFirst(const QString& folder);

} // namespace viewlist
