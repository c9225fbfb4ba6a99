// Every window of the editor on a real display (run under xvfb-run) in the
// fonts it really gets: photographed, and no label, button or list entry
// drawn cut where the template's size was laid out for a narrower font.

#include "CAddTextDlg.h"
#include "CAddWatermarkDlg.h"
#include "CEditPictureDlg.h"
#include "CExtendedPictureInfoDlg.h"
#include "CPanoramaDlg.h"
#include "CQuickResizeRotateDlg.h"
#include "CRedEyeRemovalDlg.h"
#include "CResizeAllDlg.h"
#include "CResizePictureOptionsDlg.h"
#include "CutTexts.h"
#include "EditorFixture.h"
#include "ScreenShots.h"
#include "options/CCropOptionsDlg.h"
#include "options/CEnterAdjustmentDlg.h"
#include "options/CFilterStrengthDlg.h"
#include "options/CMagnifyPictureAreaDlg.h"
#include "options/CRotatePictureOptionsDlg.h"
#include "options/CSavePictureOptionsDlg.h"
#include "options/CSpecifyCoordinatesDlg.h"
#include "options/CUndoRestoreDlg.h"
#include "options/CViewOptionsDlg.h"

#include <QGuiApplication>
#include <type_traits>

using host::ui::ModalScript;

namespace {

class EditorDialogsScreen : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // "xcb" is Qt's platform for X11. Under another one, such as offscreen, the window could
        // not be photographed from a display. Skipping in SetUp keeps the test body from running
        // as well.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
        picture_ = writePicture(QStringLiteral("C:\\My Documents\\sea.jpg"),
                                filled(640, 480, qRgb(40, 90, 160)), "image/jpeg");
    }

    // Makes the dialog (watching the picture, where it watches one), sets
    // it up, runs it, and once it is up shows, photographs and measures it.
    template <class T>
    void look(const char* shot, const std::function<void(T&)>& setUp = {},
              const std::function<void(T&)>& onceUp = {}) {
        T dialog;
        // Settled at compile time: dialogs not derived from PictureOptionDialog get no path here,
        // and those that need one are given it by their setUp.
        if constexpr (std::is_base_of_v<PictureOptionDialog, T>)
            dialog.SetPicturePath(picture_);
        // Both functions may be left out, and calling an empty std::function throws.
        if (setUp)
            setUp(dialog);
        // Queued before DoModal below, which runs it. So setUp works on a dialog that is not yet
        // running, and onceUp on one that is.
        ModalScript::expect<T>([&](T& d) {
            if (onceUp)
                onceUp(d);
            d.show();
            d.raise();
            d.activateWindow();
            // The photograph is taken from the screen, so the window has to be raised and exposed
            // first. The pause after it leaves time for the drawing to finish.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            QTest::qWait(300);
            saveScreenshot(grabWindowOnScreen(d), QString::fromLatin1(shot));
            // Measured after the photograph is saved, so a dialog that fails still leaves a
            // picture to look at. The check does not stop the test, and the dialogs after it are
            // still looked at.
            const QStringList cut = cutTexts(d);
            EXPECT_TRUE(cut.isEmpty())
                << shot << ": " << cut.join(QStringLiteral(", ")).toStdString();
        });
        dialog.DoModal();
    }

    QString picture_;
};

TEST_F(EditorDialogsScreen, EveryDialogShowsItsWholeTexts) {
    // Generic lambdas, because they serve dialogs of different types that merely share these
    // members.
    const auto shownPicture = [this](auto& d) { d.SetWorkingCopyPath(picture_); };
    // The same size as the picture written in SetUp, for the dialogs that are handed numbers
    // instead of a file.
    const auto pictureSize = [](auto& d) {
        d.pictureWidth = 640;
        d.pictureHeight = 480;
    };
    look<CEditPictureDlg>("orvane-dialog-edit-picture.png", [&](CEditPictureDlg& d) {
        d.SetPicturePath(picture_);
        shownPicture(d);
    });
    look<CCropOptionsDlg>("orvane-dialog-crop.png");
    look<CRotatePictureOptionsDlg>("orvane-dialog-rotate.png");
    look<CFilterStrengthDlg>("orvane-dialog-filter-strength.png");
    look<CSpecifyCoordinatesDlg>("orvane-dialog-coordinates.png", pictureSize);
    look<CUndoRestoreDlg>("orvane-dialog-undo-restore.png");
    look<CSavePictureOptionsDlg>("orvane-dialog-save-options.png");
    look<CViewOptionsDlg>("orvane-dialog-view-options.png");
    look<CEnterAdjustmentDlg>("orvane-dialog-enter-adjustment.png");
    // The middle of the picture leaves at least 240 pixels on each side, so by the rule of
    // MagnifiedSquare the full 256 x 256 is shown.
    look<CMagnifyPictureAreaDlg>("orvane-dialog-magnify.png", [&](CMagnifyPictureAreaDlg& d) {
        pictureSize(d);
        d.x = 320;
        d.y = 240;
    });
    look<CResizePictureOptionsDlg>("orvane-dialog-resize-options.png",
                                   [](CResizePictureOptionsDlg& d) { d.fileMode = 1; });
    // The empty argument stands for setUp. Both boxes are clicked once the dialog is up and before
    // it is measured, so the texts are checked in that state.
    look<CQuickResizeRotateDlg>("orvane-dialog-quick-resize.png", {}, [](CQuickResizeRotateDlg& d) {
        d.clickControl(CQuickResizeRotateDlg::IDC_RESIZE_BOX);
        d.clickControl(CQuickResizeRotateDlg::IDC_ROTATE_BOX);
    });
    look<CResizeAllDlg>("orvane-dialog-resize-all.png", [this](CResizeAllDlg& d) {
        d.SetPicturePath(picture_);
        d.SetFileList({picture_});
    });
    // The source point lies well inside the 640 x 480 picture, so there is picture on all sides of
    // it to show.
    look<CRedEyeRemovalDlg>("orvane-dialog-red-eye.png", [&](CRedEyeRemovalDlg& d) {
        shownPicture(d);
        d.sourceX = 300;
        d.sourceY = 200;
    });
    look<CAddTextDlg>("orvane-dialog-add-text.png", pictureSize);
    look<CAddWatermarkDlg>("orvane-dialog-add-watermark.png");
    look<CPanoramaDlg>("orvane-dialog-panorama.png", shownPicture);
    // Given both paths, as the editor is; here they name the same file, since nothing is edited.
    look<CExtendedPictureInfoDlg>("orvane-dialog-extended-info.png",
                                  [&](CExtendedPictureInfoDlg& d) {
                                      d.SetPicturePath(picture_);
                                      shownPicture(d);
                                  });
}

} // namespace
