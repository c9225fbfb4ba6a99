#pragma once

#include "files/Status.h"
#include "files/TextFile.h"

#include <QString>
#include <QStringList>

// The program keeps folders, paths and keywords in line-based files (settings,
// folder lists, keywords.ini), so a text that holds a line break or another
// control character cannot be kept: written, it would break its line into
// lines of their own. Linux allows such characters in names.

// True when the text holds no control character.
bool FitsOnOneLine(QStringView text);

// The text without its control characters, for text the user types or pastes.
QString WithoutControlCharacters(const QString& text);

// For a folder or file the user has just chosen: true when its path can be
// kept; otherwise the user is told which name cannot be used, and false.
bool AcceptChosenPath(const QString& path);

// Writes a line-based settings file whole, in text mode, one line per entry.
// When any line cannot be kept the file is not touched and the result is
// ERROR_INVALID_NAME, for the caller to report. An old file to keep goes
// aside as TextFileWriter::close puts it: once the new file is whole.
host::Status writeLineFile(const QString& path, const QStringList& lines,
                           host::files::OldFile old = host::files::OldFile::Replaced);
