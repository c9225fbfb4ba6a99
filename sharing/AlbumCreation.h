#pragma once

#include <QString>
#include <QStringList>

// The rules of album creation that need no window: which files go into the
// album in which order, and which folders make a screensaver the active
// one.

// The files of an album in the order the player expects them: the pictures,
// album.ini, the project file, password.ini when there is one, the music
// when there is any. Empty texts are left out.
QStringList AlbumFileOrder(const QStringList& picturePaths, const QString& albumIniPath,
                           const QString& projectPath, const QString& passwordIniPath,
                           const QString& musicPath);

// The most files an album holds.
inline constexpr int kMostAlbumFiles = 256;

// A screensaver saved here becomes the active one; anywhere else it is only
// created.
bool IsActiveScreensaverPath(const QString& path);

// The screensaver's name: the file name without its four last characters.
QString ScreensaverName(const QString& path);
inline constexpr int kLongestScreensaverName = 25;
