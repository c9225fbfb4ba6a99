#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Deletes the pictures (".jpg", ".gif", ".bmp", ".png", any case) directly in
// a folder, making each writable first; sub-folders and other files stay.
// The result counts +1 for each picture deleted and -1 for each that could
// not be; a folder that cannot be listed is left untouched and gives 0.
int EmptyFolder(const QString& folder);

// How many pictures EmptyFolder would delete in a folder; nothing when the
// folder cannot be listed.
std::optional<int> CountFolderPictures(const QString& folder);

// Deletes these files, each made writable first: +1 for each deleted, -1
// for each that stays.
int DeletePictureFiles(const QStringList& paths);
