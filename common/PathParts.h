#pragma once

#include <QString>

// The two path-splitting rules every window applies to picture paths.

// The characters after the last backslash, or nothing when the path has no
// extension of one to three characters.
QString GetFileNamePart(const QString& path);

// The path up to and including its last backslash when it ends in a
// three-letter extension; otherwise the path itself, taken to be a folder.
QString GetFolderPart(const QString& path);

// The folder with a backslash at its end, ready for names to be appended.
QString WithBackslash(const QString& folder);

// A name in a folder: the folder, a backslash unless it is a drive root or
// already ends in one, then the name.
QString PathInFolder(const QString& folder, const QString& name);

// Width divided by height; callers test both for zero first.
double CalcAspectRatio(int height, int width);
