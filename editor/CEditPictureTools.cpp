// The Edit Picture window's stamps and tools: text and watermarks, the
// red-eye fix, the panorama, and the ways of looking at the picture more
// closely (full screen and the magnifier), and Print.

#include "CAddTextDlg.h"
#include "CAddWatermarkDlg.h"
#include "CEditPictureDlg.h"
#include "CFullScreenPictureDlg.h"
#include "CPanoramaDlg.h"
#include "CRedEyeRemovalDlg.h"
#include "EditPictureRules.h"
#include "HtmlMessage.h"
#include "PicturePrinting.h"
#include "RedEye.h"
#include "Stamping.h"
#include "WaitCursor.h"
#include "Wallpaper.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "options/CMagnifyPictureAreaDlg.h"
#include "options/CViewOptionsDlg.h"

namespace files = host::files;

namespace {

// Runs the commands that stamp something onto the picture, work at a clicked spot, or show and
// hand out the picture as edited. Text and red eye go through RenderAndCommit, the watermark
// commits by itself, and the panorama changes the working copy in its own dialog, so its undo
// bookkeeping is done by hand here. Red eye and the magnifier take two stages: the command arms a
// mode flag, and the pixel then clicked goes to FixRedEyeAt or MagnifyAt. Full screen, wallpaper
// and print use the working copy without committing a change.
const QString kEnhanceFailed = QStringLiteral("Unable to enhance picture.");
const QString kAdjustmentFailed = QStringLiteral("Unable to save your adjustment.");

void report(const QString& text) {
    if (!text.isEmpty())
        ReportMessage(text, text + QStringLiteral("    "));
}

// Qt's invalid size is -1 by -1; raised to 0 by 0 it cannot put negative numbers into the placing
// or the dialog limits.
QSize measured(const QString& path) {
    const QSize size = host::gfx::pictureSize(path);
    return QSize(std::max(0, size.width()), std::max(0, size.height()));
}

} // namespace

void CEditPictureDlg::OnAddText() {
    CAddTextDlg text(this);
    text.SetPicturePath(paths_.picture);
    text.pictureHeight = pictureHeight_;
    text.pictureWidth = pictureWidth_;
    if (text.DoModal() != host::ui::IDOK)
        return;
    WaitCursor wait;
    const int height = measured(paths_.workingCopy).height();
    TextStamp stamp;
    stamp.message = text.GetMessage();
    stamp.fontName = text.GetFontName();
    // Two steps: the size word gives a nominal size, which is then fitted to the picture's height.
    stamp.size = TextSizeForPicture(TextSizeForWord(text.GetSizeName()), height);
    stamp.colour = TextColourForWord(text.GetColorName());
    // Needs stamp.size, so it has to come after the size is set.
    stamp.origin = TextOrigin(text.location, stamp.size, height, QPoint(text.x, text.y));
    RenderAndCommit(
        [this, stamp](const QString& source) { return RenderText(source, paths_.temp, stamp); },
        kEnhanceFailed, kEnhanceFailed, kAdjustmentFailed);
}

void CEditPictureDlg::OnAddWatermark() {
    // The shared picker also moves the remembered picture folder to the watermark's folder.
    const QString watermark = ChoosePictureFile(this);
    if (watermark.isEmpty())
        return;
    const QString failed = QStringLiteral("Unable to add watermark.");
    QUuid encoder;
    // Asked for the temp file's type, as that is the file the render writes, and before the
    // options so that the user does not fill them in for nothing.
    if (!FindImageEncoder(EncoderMimeTypeForPath(paths_.temp), &encoder)) {
        report(failed);
        return;
    }
    const QSize picture = measured(paths_.workingCopy);
    const QSize mark = measured(watermark);
    CAddWatermarkDlg options(this);
    options.SetPicturePath(paths_.picture);
    // The limits come from the picture and the starting size from the watermark file.
    options.maxWidth = picture.width();
    options.maxHeight = picture.height();
    options.width = options.originalWidth = mark.width();
    options.height = options.originalHeight = mark.height();
    if (options.DoModal() != host::ui::IDOK)
        return;
    WaitCursor wait;
    WatermarkStamp stamp;
    // Placed by the size chosen in the dialog, not the watermark's original one, since that is the
    // size to be fitted into the picture.
    stamp.place = WatermarkPlace(options.location, picture, QSize(options.width, options.height),
                                 QPoint(options.x, options.y));
    stamp.opacity = WatermarkOpacity(options.transparency);
    const RenderResult rendered =
        RenderWatermark(paths_.workingCopy, watermark, paths_.temp, stamp);
    // A failed render gives two messages, the general one and the watermark's; a missing encoder
    // gives the second alone. RenderAndCommit shows one message per failure, so this command
    // renders and commits for itself.
    if (rendered != RenderResult::Rendered) {
        if (rendered == RenderResult::Failed)
            report(kEnhanceFailed);
        report(failed);
        return;
    }
    // A successful commit has to close the value run here, as RenderAndCommit would, or the next
    // value change could render from the undo copy and lose the watermark.
    if (Commit(UndoRefresh::Refresh, kAdjustmentFailed))
        EndValueRun();
}

void CEditPictureDlg::OnFixRedEye() {
    // Nothing is changed yet: cancelling the dialog that follows the click leaves the picture and
    // the undo copy as they were.
    redEyeMode_ = true;
    report(QStringLiteral("Click on the eye you want to fix with your mouse."));
}

void CEditPictureDlg::FixRedEyeAt(QPoint pixel) {
    CRedEyeRemovalDlg redEye(this);
    redEye.SetPicturePath(paths_.picture);
    redEye.SetWorkingCopyPath(paths_.workingCopy);
    // The area handed to the dialog starts left of and above the clicked pixel by the inset.
    redEye.sourceX = pixel.x() - kRedEyeClickInset;
    redEye.sourceY = pixel.y() - kRedEyeClickInset;
    if (redEye.DoModal() != host::ui::IDOK)
        return;
    const int size = redEye.brushSize, magnification = redEye.magnification;
    // The brush position is an offset from the clicked pixel, not from the inset corner: a click
    // at 200, 150 with an offset of -4, 6 gives 196, 156.
    const QPoint corner = pixel + QPoint(redEye.brushX, redEye.brushY);
    // QColor takes components from 0 to 255 and turns invalid outside them, so each one is limited
    // first.
    const QColor colour(LimitColourValue(redEye.red), LimitColourValue(redEye.green),
                        LimitColourValue(redEye.blue));
    RenderAndCommit(
        [=, this](const QString& source) {
            return RenderRedEyeFix(source, paths_.temp, size, magnification, corner, colour);
        },
        kEnhanceFailed, kEnhanceFailed, kAdjustmentFailed);
}

void CEditPictureDlg::OnCreatePanorama() {
    // Kept so that Undo returns to the picture just before the panorama:
    // the panorama replaces the working copy itself, past the commit that
    // would have kept it.
    const host::Result<QByteArray> before = files::readFile(paths_.workingCopy);
    CPanoramaDlg panorama(this);
    panorama.SetPicturePath(paths_.picture);
    panorama.SetWorkingCopyPath(paths_.workingCopy);
    panorama.quality = kRenderQuality;
    if (panorama.DoModal() != host::ui::IDOK)
        return;
    // Written only after the panorama is accepted, so a cancelled one leaves the earlier undo copy
    // and value run usable.
    if (before) {
        files::makeWritable(paths_.undoCopy).ignore(host::Because::NextStepReports);
        // This result decides whether Undo is offered, which is why a failed makeWritable can be
        // passed over.
        undoAvailable_ = files::replaceFile(paths_.undoCopy, *before).ok();
    } else {
        // The undo copy still holds an older picture, and undoing to it would take back more than
        // the panorama.
        undoAvailable_ = false;
    }
    // Counted even when no undo copy could be written, because the working copy has changed and is
    // unsaved either way.
    ++committedChanges_;
    EndValueRun();
    RedrawPictureArea();
    UpdateCaptionInfo();
    modified_ = true;
}

void CEditPictureDlg::OnViewOptions() {
    CViewOptionsDlg options(this);
    if (options.DoModal() != host::ui::IDOK)
        return;
    if (options.choice == CViewOptionsDlg::FullScreenView) {
        // The working copy is what is shown: the changes not yet saved
        // are seen too.
        CFullScreenPictureDlg picture(this);
        picture.SetPicturePath(paths_.picture);
        picture.SetWorkingCopyPath(paths_.workingCopy);
        picture.height = pictureHeight_;
        picture.width = pictureWidth_;
        picture.DoModal();
    } else if (options.choice == CViewOptionsDlg::MagnifyPictureArea) {
        // Stays armed without opening anything; the magnifier needs a pixel first.
        magnifyMode_ = true;
        report(QStringLiteral("Click on the area you want to magnify with your mouse."));
    }
}

void CEditPictureDlg::MagnifyAt(QPoint pixel) {
    CMagnifyPictureAreaDlg magnifier(this);
    magnifier.SetPicturePath(paths_.workingCopy);
    magnifier.pictureHeight = pictureHeight_;
    magnifier.pictureWidth = pictureWidth_;
    magnifier.x = pixel.x();
    magnifier.y = pixel.y();
    // The result is not looked at, as there is nothing to commit after looking.
    magnifier.DoModal();
}

void CEditPictureDlg::SetAsWallpaper() {
    // The working copy is what the user sees, unsaved changes included.
    if (!AskQuestion(QStringLiteral("Do you want to set ") + ShownPictureName(paths_.workingCopy) +
                     QStringLiteral(" as your wallpaper?    ")))
        return;
    // May be the working copy itself or a separate screen-sized copy; the removal below is given
    // both paths to tell them apart.
    const QString source = OfferScreenSizedCopy(paths_.workingCopy, this);
    const WallpaperResult result = MakeDesktopWallpaper(source, windowsVersion_);
    // The wallpaper file is made: a screen-sized copy has served.
    RemoveScreenSizedCopy(source, paths_.workingCopy);
    QString text;
    switch (result) {
    case WallpaperResult::NotConverted:
        // Ends without a message of its own, unlike the two outcomes below.
        return;
    case WallpaperResult::NotSet:
        text = QStringLiteral("Unable to change your desktop wallpaper.");
        break;
    case WallpaperResult::Set:
        text = QStringLiteral("Your desktop wallpaper was changed successfully.");
        break;
    }
    ReportMessage(text, text, host::ui::MessageIcon::Information);
}

void CEditPictureDlg::OnPrint() {
    // The working copy is printed, unsaved changes and all; Print Options
    // watches the original, whose going it only notes.
    const OnePicturePrinted printed =
        PrintPicture(this, {paths_.workingCopy, QString(), paths_.picture});
    if (printed.pictureGone) {
        // Restore needs the original, so Undo is disabled with it. Setting originalGone makes OnOK
        // ignore a plain Save, while Save As still works from the working copy.
        control(IDC_UNDO)->setEnabled(false);
        control(IDC_OPEN)->setEnabled(false);
        originalGone = 1;
    }
}
