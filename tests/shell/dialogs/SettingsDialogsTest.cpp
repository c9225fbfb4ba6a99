/*
 * Drives the slide show settings and the picture navigation dialogs through ModalScript and checks
 * the number each one hands back. In both, a change in the dialog updates the number at once and
 * rewrites the preview page in the work folder; OK keeps the number, while cancelling puts back
 * the default, 3 seconds or picture 1. Inputs are set on the dialog object before DoModal, and
 * results are read from it afterwards.
 */
#include "CPictureNavigationDlg.h"
#include "CSlideShowSettingsDlg.h"
#include "CWebBrowser2.h"
#include "DialogTestSupport.h"
#include "SmallDialogPages.h"
#include "ui/ModalScript.h"
#include "ui/UpDownControl.h"

#include <QComboBox>
#include <QToolButton>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

class SlideShowSettingsTest : public MachineTest {
protected:
    // Both dialogs write their preview to the same help.htm, which is why the navigation tests can
    // reuse this fixture. The file is read anew on each call.
    QByteArray preview() const { return readFile(workPage("help.htm")); }
};

TEST_F(SlideShowSettingsTest, OpensAtThreeSecondsAndFiveStepsGiveEight) {
    ModalScript::expect<CSlideShowSettingsDlg>([this](CSlideShowSettingsDlg& dialog) {
        EXPECT_EQ(dialog.seconds, 3);
        EXPECT_EQ(preview(), SlideShowPreviewPage(3).toUtf8());
        // Five steps of one second from 3 give 8; the preview has to follow without OK being
        // pressed.
        for (int click = 0; click < 5; ++click)
            dialog.spin()->step(+1);
        EXPECT_EQ(dialog.seconds, 8);
        EXPECT_EQ(preview(), SlideShowPreviewPage(8).toUtf8());
        dialog.clickControl(IDOK);
    });
    CSlideShowSettingsDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.seconds, 8);
}

TEST_F(SlideShowSettingsTest, TheArrowsStopAtThreeAndSixty) {
    ModalScript::expect<CSlideShowSettingsDlg>([this](CSlideShowSettingsDlg& dialog) {
        dialog.spin()->decreaseButton()->click();
        EXPECT_EQ(dialog.seconds, 3);
        // From 3 to 60 takes 57 clicks, so 13 of the 70 press against the upper limit.
        for (int click = 0; click < 70; ++click)
            dialog.spin()->increaseButton()->click();
        EXPECT_EQ(dialog.seconds, 60);
        EXPECT_EQ(preview(), SlideShowPreviewPage(60).toUtf8());
        // One click down gives 59 at once: the clicks beyond the limit were dropped, not stored
        // up.
        dialog.spin()->decreaseButton()->click();
        EXPECT_EQ(dialog.seconds, 59);
        dialog.clickControl(IDOK);
    });
    CSlideShowSettingsDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.seconds, 59);
}

TEST_F(SlideShowSettingsTest, CloseForgetsTheChoice) {
    ModalScript::expect<CSlideShowSettingsDlg>([](CSlideShowSettingsDlg& dialog) {
        // 3 + 17 = 20. The dialog shows the new number at once, and cancelling has to undo it.
        for (int click = 0; click < 17; ++click)
            dialog.spin()->step(+1);
        EXPECT_EQ(dialog.seconds, 20);
        dialog.clickControl(IDCANCEL);
    });
    CSlideShowSettingsDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.seconds, 3);
}

TEST_F(SlideShowSettingsTest, TheRemovalOfTheSearchRootsDriveClosesItAsClose) {
    bool closed = false;
    ModalScript::expect<CSlideShowSettingsDlg>([&closed](CSlideShowSettingsDlg& dialog) {
        dialog.spin()->step(+1);
        // The other drive goes first, to show that only the drive of the watched folder closes the
        // dialog.
        removeDrives(kDriveF);
        EXPECT_FALSE(dialog.isEnded());
        removeDrives(kDriveE);
        closed = dialog.isEnded();
    });
    CSlideShowSettingsDlg dialog;
    dialog.SetWatchedFolder(QStringLiteral("E:\\"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(closed);
    // The step up to 4 is forgotten, as with the Close button.
    EXPECT_EQ(dialog.seconds, 3);
}

TEST_F(SlideShowSettingsTest, ThePreviewStaysOnTheProgramsOwnPages) {
    ModalScript::expect<CSlideShowSettingsDlg>([](CSlideShowSettingsDlg& dialog) {
        bool cancel = false;
        emit dialog.browser()->BeforeNavigate2(QStringLiteral("http://www.example.com/"), &cancel);
        EXPECT_TRUE(cancel);
        // Reset by hand, or the refusal just before would still stand and be taken for this
        // address's answer.
        cancel = false;
        emit dialog.browser()->BeforeNavigate2(workPage("help.htm"), &cancel);
        EXPECT_FALSE(cancel);
    });
    CSlideShowSettingsDlg dialog;
    dialog.DoModal();
}

using PictureNavigationTest = SlideShowSettingsTest;

TEST_F(PictureNavigationTest, ListsOneEntryPerPictureAndGivesTheChosenNumber) {
    ModalScript::expect<CPictureNavigationDlg>([this](CPictureNavigationDlg& dialog) {
        ASSERT_EQ(dialog.list()->count(), 3);
        EXPECT_EQ(dialog.list()->itemText(0), QStringLiteral("Picture 1"));
        EXPECT_EQ(dialog.list()->itemText(2), QStringLiteral("Picture 3"));
        EXPECT_EQ(dialog.list()->currentIndex(), 0);
        EXPECT_EQ(preview(), PictureNavigationPreviewPage(1).toUtf8());
        dialog.list()->setCurrentIndex(2);
        EXPECT_EQ(preview(), PictureNavigationPreviewPage(3).toUtf8());
        dialog.clickControl(IDOK);
    });
    CPictureNavigationDlg dialog;
    // The field works both ways: it goes in as the count of pictures and comes out as the chosen
    // number. List index 2 gives picture 3.
    dialog.number = 3;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.number, 3);
}

TEST_F(PictureNavigationTest, CloseGivesOne) {
    ModalScript::expect<CPictureNavigationDlg>([](CPictureNavigationDlg& dialog) {
        dialog.list()->setCurrentIndex(4);
        // Index 4 is picture 5, and the field changes as soon as the list does, before any button.
        EXPECT_EQ(dialog.number, 5);
        dialog.clickControl(IDCANCEL);
    });
    CPictureNavigationDlg dialog;
    dialog.number = 6;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Neither the count of 6 nor the 5 chosen meanwhile is left after a cancel.
    EXPECT_EQ(dialog.number, 1);
}

TEST_F(PictureNavigationTest, NoPicturesGiveAnEmptyListAndOkGivesOne) {
    ModalScript::expect<CPictureNavigationDlg>([](CPictureNavigationDlg& dialog) {
        EXPECT_EQ(dialog.list()->count(), 0);
        dialog.clickControl(IDOK);
    });
    CPictureNavigationDlg dialog;
    dialog.number = 0;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Even OK on an empty list gives 1, so a caller with no pictures cannot tell this from a
    // choice of the first one.
    EXPECT_EQ(dialog.number, 1);
}

} // namespace
