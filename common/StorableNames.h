#pragma once

#include <QString>

// The program keeps folders, paths and keywords in line-based files (settings,
// folder lists, keywords.ini), so a text that holds a line break or another
// control character cannot be kept: written, it would break its line into
// lines of their own. Linux allows such characters in names.

// True when the text holds no control character.
bool FitsOnOneLine(const QString& text);

// The text without its control characters, for text the user types or pastes.
QString WithoutControlCharacters(const QString& text);

// For a folder or file the user has just chosen: true when its path can be
// kept; otherwise the user is told which name cannot be used, and false.
bool AcceptChosenPath(const QString& path);
