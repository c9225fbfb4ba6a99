#pragma once

#include <QString>

// Where the album player keeps what it writes besides the album itself.

// The Windows version name ("95" ... "XP"; empty when unknown).
QString WindowsVersionName();
// The system folder of a version, with its trailing "\".
QString SystemFolder(const QString& versionName);
// A screensaver's pages and dialogs write into the system folder, an
// album's into the work folder (created with its parents when missing).
QString PageFolder(bool screensaver, const QString& versionName);

// screensaver.ini's seconds (3 when there is none or it is out of range).
int ReadScreensaverSeconds(const QString& versionName);
bool WriteScreensaverSeconds(const QString& versionName, int seconds);
