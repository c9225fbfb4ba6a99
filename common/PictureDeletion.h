#pragma once

#include "files/Status.h"

#include <QString>

// Deletes a picture the user asked to delete, read-only or not. When the
// delete fails the picture stays as it was, its protection included.
host::Status DeletePictureFile(const QString& path);

// "Unable to delete PATH. ": what the user is told when a picture they
// asked to delete stays.
void ReportDeletionFailure(const QString& path);
