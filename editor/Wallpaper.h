#pragma once

#include <QSize>
#include <QString>

class QWidget;

// The wallpaper commands of the viewer (F5) and of the editor (F6) share
// these steps; each asks its own first question and shows its own result.

// The wallpaper file: the version's system folder + "wallpaper.bmp".
QString WallpaperFileFor(const QString& windowsVersion);

// The question asked when the picture is larger than the screen.
QString ScreenResolutionQuestion(QSize screen, QSize picture);

// When the picture is wider or higher than the screen, asks whether to
// adjust it; Yes runs Quick Resize/Rotate on it with its overwrite flag off.
// Returns the picture to make the wallpaper of: the copy after OK, else the
// picture itself ("Picture's size was not changed." when the resizer was
// closed or failed).
QString OfferScreenSizedCopy(const QString& picturePath, QWidget* parent = nullptr);

// Removes the screen-sized copy OfferScreenSizedCopy made of the picture,
// once the wallpaper file was made from it: the copy is the resizer's own
// (its record says so) and serves nothing after. The picture itself, and any
// file the record does not hold, stays.
void RemoveScreenSizedCopy(const QString& copyPath, const QString& picturePath);

enum class WallpaperResult {
    Set,
    NotConverted, // the picture could not be written as the wallpaper file: no message
    NotSet,       // the desktop's wallpaper could not be changed
};

// Writes the picture into the wallpaper file as a 24-bit BMP and makes that
// file the desktop's wallpaper (stored, and handed to the running desktop
// where there is one).
WallpaperResult MakeDesktopWallpaper(const QString& picturePath, const QString& windowsVersion);
