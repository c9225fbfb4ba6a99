#pragma once

#include "files/Status.h"

#include <QString>

// Where the album player keeps what it writes besides the album itself.

// A screensaver's pages and dialogs write into the system folder, an
// album's into the work folder (created with its parents when missing).
QString PageFolder(bool screensaver, const QString& versionName);

// screensaver.ini's seconds (3 when there is none or it is out of range).
int ReadScreensaverSeconds(const QString& versionName);
host::Status WriteScreensaverSeconds(const QString& versionName, int seconds);
