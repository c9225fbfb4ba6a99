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

using host::ui::ModalScript;

namespace {

class EditorDialogsScreen : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
        picture_ = writePicture(QStringLiteral("C:\\My Documents\\sea.jpg"),
                                filled(640, 480, qRgb(40, 90, 160)), "image/jpeg");
    }

    // Runs the dialog, and once it is up shows, photographs and measures it.
    template <class T>
    void look(T& dialog, const char* shot, const std::function<void(T&)>& prepare = {}) {
        ModalScript::expect<T>([&](T& d) {
            if (prepare)
                prepare(d);
            d.show();
            d.raise();
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
            QTest::qWait(300);
            saveScreenshot(grabWindowOnScreen(d), QString::fromLatin1(shot));
            const QStringList cut = cutTexts(d);
            EXPECT_TRUE(cut.isEmpty())
                << shot << ": " << cut.join(QStringLiteral(", ")).toStdString();
        });
        dialog.DoModal();
    }

    QString picture_;
};

TEST_F(EditorDialogsScreen, EveryDialogShowsItsWholeTexts) {
    {
        CEditPictureDlg editor;
        editor.SetPicturePath(picture_);
        editor.SetWorkingCopyPath(picture_);
        look(editor, "orvane-dialog-edit-picture.png");
    }
    {
        CCropOptionsDlg d;
        d.SetPicturePath(picture_);
        look(d, "orvane-dialog-crop.png");
    }
    {
        CRotatePictureOptionsDlg d;
        d.SetPicturePath(picture_);
        look(d, "orvane-dialog-rotate.png");
    }
    {
        CFilterStrengthDlg d;
        d.SetPicturePath(picture_);
        look(d, "orvane-dialog-filter-strength.png");
    }
    {
        CSpecifyCoordinatesDlg d;
        d.SetPicturePath(picture_);
        d.pictureWidth = 640;
        d.pictureHeight = 480;
        look(d, "orvane-dialog-coordinates.png");
    }
    {
        CUndoRestoreDlg d;
        d.SetPicturePath(picture_);
        look(d, "orvane-dialog-undo-restore.png");
    }
    {
        CSavePictureOptionsDlg d;
        d.SetPicturePath(picture_);
        look(d, "orvane-dialog-save-options.png");
    }
    {
        CViewOptionsDlg d;
        look(d, "orvane-dialog-view-options.png");
    }
    {
        CEnterAdjustmentDlg d;
        d.SetPicturePath(picture_);
        look(d, "orvane-dialog-enter-adjustment.png");
    }
    {
        CMagnifyPictureAreaDlg d;
        d.SetPicturePath(picture_);
        d.pictureWidth = 640;
        d.pictureHeight = 480;
        d.x = 320;
        d.y = 240;
        look(d, "orvane-dialog-magnify.png");
    }
    {
        CResizePictureOptionsDlg d;
        d.SetPicturePath(picture_);
        d.fileMode = 1;
        look(d, "orvane-dialog-resize-options.png");
    }
    {
        CQuickResizeRotateDlg d;
        d.SetPicturePath(picture_);
        look<CQuickResizeRotateDlg>(d, "orvane-dialog-quick-resize.png",
                                    [](CQuickResizeRotateDlg& q) {
                                        q.clickControl(CQuickResizeRotateDlg::IDC_RESIZE_BOX);
                                        q.clickControl(CQuickResizeRotateDlg::IDC_ROTATE_BOX);
                                    });
    }
    {
        CResizeAllDlg d;
        d.SetPicturePath(picture_);
        d.SetFileList({picture_});
        look(d, "orvane-dialog-resize-all.png");
    }
    {
        CRedEyeRemovalDlg d;
        d.SetPicturePath(picture_);
        d.SetWorkingCopyPath(picture_);
        d.sourceX = 300;
        d.sourceY = 200;
        look(d, "orvane-dialog-red-eye.png");
    }
    {
        CAddTextDlg d;
        d.SetPicturePath(picture_);
        d.pictureWidth = 640;
        d.pictureHeight = 480;
        look(d, "orvane-dialog-add-text.png");
    }
    {
        CAddWatermarkDlg d;
        d.SetPicturePath(picture_);
        look(d, "orvane-dialog-add-watermark.png");
    }
    {
        CPanoramaDlg d;
        d.SetPicturePath(picture_);
        d.SetWorkingCopyPath(picture_);
        look(d, "orvane-dialog-panorama.png");
    }
    {
        CExtendedPictureInfoDlg d;
        d.SetPicturePath(picture_);
        d.SetWorkingCopyPath(picture_);
        look(d, "orvane-dialog-extended-info.png");
    }
}

} // namespace
