#pragma once

#include "files/Status.h"

#include <QString>
#include <QStringList>
#include <functional>

// The Burn folder, where what goes on a disc is gathered before the CD/DVD
// Wizard burns it.

// Deletes every file directly in the folder, each made writable first;
// sub-folders stay, files that cannot be deleted are passed over, and a
// folder that cannot be listed is left as it is.
void EmptyBurnFolder(const QString& folder);

// The name a picture is copied under for a DVD slide show: its place in the
// list, counting from 1, and the last four characters of its file name
// ("1.jpg", "2.png"), so no part of the picture's path reaches the name.
QString NumberedCopyName(int number, const QString& picturePath);

// Copies each picture into the folder under its numbered name, replacing a
// file of that name; after each, whether it failed or not, afterEach hears
// of it and the copying goes on.
void CopyPicturesNumbered(
    const QStringList& pictures, const QString& folder,
    const std::function<void(const QString& picturePath, const host::Status& copied)>& afterEach);
