// The main window's keys that act on files: Insert saves the clipboard's
// picture as a capture, F5 makes the current picture the wallpaper, Delete
// removes the current picture.

#include "CAppFolders.h"
#include "CClipboardPicture.h"
#include "CKeywordStore.h"
#include "CMainViewerDlg.h"
#include "CPictureFilter.h"
#include "CScreenCaptureDlg.h"
#include "CaptureFiles.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "PathParts.h"
#include "PictureDeletion.h"
#include "WaitCursor.h"
#include "Wallpaper.h"
#include "files/Files.h"
#include "system/System.h"
#include "ui/Clipboard.h"

namespace files = host::files;

namespace {

void reportError(const QString& text, const QString& plain) {
    ReportMessage(text, plain, host::ui::MessageIcon::Error);
}

void reportNotice(const QString& html, const QString& plain) {
    ReportMessage(html, plain, host::ui::MessageIcon::Information);
}

void reportSelectPictureFirst() {
    reportError(QStringLiteral("Please select a picture first."),
                QStringLiteral("Please select a picture first.    "));
}

} // namespace

void CMainViewerDlg::PasteClipboardPicture() {
    if (!host::ui::clipboardHasBitmap()) {
        reportError(QStringLiteral("The clipboard does not have an image."),
                    QStringLiteral("The clipboard does not have an image.  "));
        return;
    }
    CScreenCaptureDlg capture(this);
    capture.pasteMode = 1;
    if (capture.DoModal() != host::ui::IDOK)
        return;
    const bool email = capture.email != 0;
    const QString folder = CAppFolders().GetScreenCaptureFolder();
    const QString name = FreeCaptureName(folder, capture.GetPictureName());
    captureBitmapPath_ = folder + name + QStringLiteral(".bmp");
    captureJpegPath_ = folder + name + QStringLiteral(".jpg");
    bool written = false;
    if (host::ui::clipboardHasBitmap()) {
        const QImage bitmap = host::ui::clipboardBitmap();
        written = CClipboardPicture::SaveBitmapFile(bitmap, captureBitmapPath_,
                                                    host::system::screen().depth) &&
                  CClipboardPicture::ConvertToJpeg(captureBitmapPath_, captureJpegPath_);
    }
    if (!written) {
        reportError(QStringLiteral("Unable to get the image from the clipboard."),
                    QStringLiteral("Unable to get the image from the clipboard.  "));
        return;
    }
    pages_.assign({captureJpegPath_});
    pages_.setIndex(0);
    ResetZoom();
    OnFirst();
    if (email && onEmailCapture)
        onEmailCapture(captureJpegPath_);
}

void CMainViewerDlg::SetCurrentPictureAsWallpaper() {
    if (!pages_.hasCurrent()) {
        reportSelectPictureFirst();
        return;
    }
    const QString picture = pages_.current();
    if (!AskQuestion(QStringLiteral("Do you want to set ") + GetFileNamePart(picture) +
                     QStringLiteral(" as your wallpaper?    ")))
        return;
    const QString path = OfferScreenSizedCopy(picture, this);
    const WallpaperResult result = MakeDesktopWallpaper(path, windowsVersion_);
    // The wallpaper file is made: a screen-sized copy has served.
    RemoveScreenSizedCopy(path, picture);
    switch (result) {
    case WallpaperResult::NotConverted:
        return;
    case WallpaperResult::NotSet: {
        const QString text = QStringLiteral("Unable to change your desktop wallpaper.");
        reportNotice(text, text);
        return;
    }
    case WallpaperResult::Set:
        break;
    }
    QString name = GetFileNamePart(path);
    if (name.startsWith(QLatin1String("_T_")))
        name = name.mid(3);
    const QString suffix = QStringLiteral(" was set as your desktop wallpaper.");
    reportNotice(HtmlEscape(name) + suffix, name + suffix);
}

void CMainViewerDlg::DeleteCurrentPicture() {
    if (pages_.isEmpty()) {
        reportSelectPictureFirst();
        return;
    }
    if (!pages_.hasCurrent())
        return;
    const QString path = pages_.current();
    // Only a picture file of the list is ever removed: an entry that names a
    // folder, or a file that is no picture, is refused before the question.
    if (!IsPictureFileName(path) || files::isFolder(path)) {
        ReportDeletionFailure(path);
        return;
    }
    if (!AskQuestion(QStringLiteral("Are you sure you want to delete ") + GetFileNamePart(path) +
                     QStringLiteral("?    ")))
        return;
    WaitCursor wait;
    if (!DeletePictureFile(path).ok()) {
        ReportDeletionFailure(path);
        return;
    }
    // A later picture of the same name must not inherit the keyword. The
    // file is read afresh, since the browser may have changed it since this
    // window's filter read it.
    pictureFilter_->keywordStore.RemoveEntry(path);
    {
        CKeywordStore stored;
        const int before = int(stored.GetEntries().size());
        stored.RemoveEntry(path);
        if (stored.GetEntries().size() != before)
            stored.Save().ignore(host::Because::BestEffort);
    }
    pages_.removeAt(pages_.index());
    if (!pages_.isEmpty()) {
        if (pages_.index() > 0)
            pages_.setIndex(pages_.index() - 1);
        ResetZoom();
        ShowEntry(pages_.index());
    } else {
        // The start page shows no picture, so no size of one either.
        ResetZoom();
        WritePlainStartPage();
        pages_.setIndex(-1);
    }
    UpdatePageLabel();
    UpdateButtons();
}
