/*
 * Makes a picture the desktop's wallpaper, if the user wishes by way of a smaller copy from the
 * Quick Resize/Rotate dialog. The path that OfferScreenSizedCopy returns goes to
 * MakeDesktopWallpaper, and RemoveScreenSizedCopy comes last because the copy is what the
 * wallpaper file is written from. No state is kept here: whether a file may be deleted rests on
 * the record in TemporaryCopies.
 */
#include "Wallpaper.h"

#include "CQuickResizeRotateDlg.h"
#include "CWidePath.h"
#include "HtmlMessage.h"
#include "SystemFolder.h"
#include "TemporaryCopies.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "system/System.h"
#include "system/Wallpaper.h"

QString WallpaperFileFor(const QString& windowsVersion) {
    return SystemFolderFor(windowsVersion) + QStringLiteral("wallpaper.bmp");
}

QString ScreenResolutionQuestion(QSize screen, QSize picture) {
    return QStringLiteral("Your Screen Resolution is: %1 by %2.\nYour Picture Resolution is: %3 "
                          "by %4\n\nDo you want to adjust your picture resolution?    \nYour "
                          "original picture will NOT be changed.")
        .arg(screen.width())
        .arg(screen.height())
        .arg(picture.width())
        .arg(picture.height());
}

QString OfferScreenSizedCopy(const QString& picturePath, QWidget* parent) {
    const QSize measured = host::gfx::pictureSize(picturePath);
    // A negative side, as in Qt's invalid size of -1 by -1, counts as 0, so such a picture is not
    // taken as larger than the screen.
    const QSize picture(std::max(0, measured.width()), std::max(0, measured.height()));
    const host::system::Screen screen = host::system::screen();
    if (screen.width >= picture.width() && screen.height >= picture.height())
        return picturePath;
    if (!AskQuestion(ScreenResolutionQuestion(QSize(screen.width, screen.height), picture)))
        return picturePath;
    CQuickResizeRotateDlg resizer(parent);
    resizer.SetPicturePath(picturePath);
    resizer.overwriteOriginal = 0;
    if (resizer.DoModal() == host::ui::IDOK) {
        // A picture that was itself one of our copies was resized in place.
        const QString copy = resizer.GetResultPath();
        return host::files::exists(copy) ? copy : picturePath;
    }
    ReportMessage(QStringLiteral("Picture's size was not changed."),
                  QStringLiteral("Picture's size was not changed.    "));
    return picturePath;
}

void RemoveScreenSizedCopy(const QString& copyPath, const QString& picturePath) {
    // When no copy was made, both paths name the same file. This test then keeps it, even if the
    // picture is itself a recorded copy.
    if (TemporaryCopies::KeyOf(copyPath) == TemporaryCopies::KeyOf(picturePath) ||
        !TemporaryCopies::IsOurs(copyPath))
        return;
    // The record goes only once the file is gone; a copy that could not be deleted is still known
    // as ours.
    if (host::files::makeWritable(copyPath).ok() && host::files::deleteFile(copyPath).ok())
        TemporaryCopies::Forget(copyPath);
}

WallpaperResult MakeDesktopWallpaper(const QString& picturePath, const QString& windowsVersion) {
    const QString target = WallpaperFileFor(windowsVersion);
    if (!CWidePath::SaveAsBitmap(picturePath, target))
        return WallpaperResult::NotConverted;
    return host::system::setDesktopWallpaper(target).ok() ? WallpaperResult::Set
                                                          : WallpaperResult::NotSet;
}
