// The main window's edit sessions and its Resize command, with the real
// editor and its dialogs answered by the modal script.

#include "CEditPictureDlg.h"
#include "CHtmlMessageDlg.h"
#include "CMainViewerDlg.h"
#include "CPictureBrowserDlg.h"
#include "CResizePictureOptionsDlg.h"
#include "EditorFixture.h"
#include "PictureListWidget.h"
#include "PictureSizeText.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "options/CCropOptionsDlg.h"
#include "options/CRotatePictureOptionsDlg.h"
#include "options/CSavePictureOptionsDlg.h"
#include "options/CUndoRestoreDlg.h"
#include "ui/ModalScript.h"
#include "ui/UpDownControl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::ModalScript;
namespace files = host::files;
using Box = CEditPictureDlg::ValueBox;

namespace {

// Puts one real picture on the test disk and keeps its bytes, so that a test can tell whether a
// session changed the file.
class ViewerEditing : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        picture_ = writeFile(QStringLiteral("C:\\Pics\\beach.jpg"),
                             testpictures::encoded(400, 300, "JPG", QColor(90, 120, 160)));
        original_ = readFile(picture_);
    }

    // Reads the page from the disk at each call, so call it after the step whose page is wanted.
    QString page() const { return QString::fromUtf8(readFile(kWork + QStringLiteral("page.htm"))); }

    QString picture_;
    QByteArray original_;
};

TEST_F(ViewerEditing, TheStartPictureOpensInTheEditorAndIsShownAgainAfterASave) {
    CMainViewerDlg viewer;
    // Recorded inside the editor's script and checked after DoModal. If the editor never opened,
    // it would stay false and the test would fail.
    bool rowHiddenWhileEditing = false;
    // The scripts are set up before DoModal, which does not return until the main window has
    // closed. The viewer is declared earlier still, because this one looks at its controls while
    // the editor is open.
    ModalScript::expect<CEditPictureDlg>([&](CEditPictureDlg& e) {
        rowHiddenWhileEditing = viewer.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden();
        EXPECT_EQ(e.paths().picture, picture_);
        EXPECT_TRUE(e.windowTitle().startsWith(QStringLiteral("Picture: beach.jpg")));
        // One step of brightness gives the save something to change; the comparison with the
        // original bytes at the end relies on it.
        e.valueSpin(Box::Brightness)->step(+1);
        saveOver(e);
    });
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        EXPECT_EQ(v.pages().paths(), QStringList{picture_});
        EXPECT_FALSE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());
        EXPECT_TRUE(page().contains(QStringLiteral("beach.jpg")));
        v.clickControl(CMainViewerDlg::IDC_EXIT);
    });
    // The path is passed in quotes, while the list checked above must hold it without them.
    viewer.SetStartFile(QStringLiteral("\"") + picture_ + QStringLiteral("\""));
    viewer.DoModal();
    EXPECT_TRUE(rowHiddenWhileEditing);
    EXPECT_NE(readFile(picture_), original_);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(ViewerEditing, FromTheBrowserTheEditsButTheUndoneOneAreSaved) {
    writeFile(kWork + QStringLiteral("varn.ini"), "Folder:C:\\Pics\r\n");
    QByteArray beforeRotate;
    ModalScript::expect<CPictureBrowserDlg>([&](CPictureBrowserDlg& b) {
        auto* folders = b.control<QComboBox>(CPictureBrowserDlg::IDC_FOLDER);
        folders->setCurrentIndex(folders->findText(QStringLiteral("C:\\Pics")));
        // Setting the index from code does not make a QComboBox emit activated, as a user's choice
        // does, so the handler is called directly.
        b.OnSelchangeFolder();
        // A failed ASSERT leaves only this lambda. It stops the steps below, which need a picture
        // to edit.
        ASSERT_GE(b.pictures().count(), 1);
        ModalScript::expect<CEditPictureDlg>([&](CEditPictureDlg& e) {
            type(e.valueEdit(Box::Contrast), QStringLiteral("25"));
            // Each dialog's answers are set up just before the click that opens it, since the
            // click does not return until that dialog has closed.
            ModalScript::expect<CCropOptionsDlg>([](CCropOptionsDlg& d) {
                type(d.pixelsEdit(), QStringLiteral("100"));
                d.sideList()->setCurrentIndex(CropLeft);
                d.clickControl(IDOK);
            });
            e.clickControl(CEditPictureDlg::IDC_CROP);
            // Taken after the contrast and the crop but before the rotation. Undo must bring back
            // exactly these bytes, and the save must put them into the picture, which the last
            // comparison checks.
            beforeRotate = readFile(e.paths().workingCopy);
            ModalScript::expect<CRotatePictureOptionsDlg>(
                [](CRotatePictureOptionsDlg& d) { d.clickControl(IDOK); });
            e.clickControl(CEditPictureDlg::IDC_ROTATE);
            ModalScript::expect<CUndoRestoreDlg>(
                [](CUndoRestoreDlg& d) { d.clickControl(CUndoRestoreDlg::IDC_UNDO); });
            e.clickControl(CEditPictureDlg::IDC_UNDO);
            saveOver(e);
        });
        b.clickControl(CPictureBrowserDlg::IDC_EDIT);
        // The row shows the saved picture's size.
        auto* list = b.control<PictureListWidget>(CPictureBrowserDlg::IDC_PICTURES);
        // Column 2 holds the size text. The expected value comes from the byte count of the saved
        // working copy, so a row still showing the old size fails.
        EXPECT_EQ(list->topLevelItem(b.pictures().current())->text(2),
                  PictureSizeText(beforeRotate.size()));
        b.OnCancel();
    });
    // Answering No keeps the program running after the browser is cancelled, so the main window
    // comes up and its script can click Exit.
    ModalScript::answerMessage(IDNO); // "Do you want to close Orvane?"
    ModalScript::expect<CMainViewerDlg>(
        [](CMainViewerDlg& v) { v.clickControl(CMainViewerDlg::IDC_EXIT); });
    // No start file is set here, so the browser is the first window to be answered.
    CMainViewerDlg viewer;
    viewer.DoModal();
    EXPECT_EQ(readFile(picture_), beforeRotate);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(ViewerEditing, APictureWhoseDriveWentResetsTheWindowAndOpensTheBrowser) {
    CMainViewerDlg viewer;
    int sessions = 0;
    // Stands in for the editor and reports a session that opened, was cancelled and lost its
    // original. The counter checks that the lost picture is not edited again.
    viewer.onEditPicture = [&](const QString&) {
        ++sessions;
        EditSessionResult result;
        result.opened = true;
        result.result = IDCANCEL;
        result.originalGone = true;
        return result;
    };
    ModalScript::expect<CPictureBrowserDlg>([](CPictureBrowserDlg& b) {
        // The folder falls back to the drive root, both in the settings the browser is given and
        // in the main window's own.
        EXPECT_EQ(b.GetViewerSettings().folder, QStringLiteral("C:\\"));
        b.OnCancel();
    });
    // Cancelling the browser asks the closing question here too.
    ModalScript::answerMessage(IDNO);
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        EXPECT_TRUE(v.pages().paths().isEmpty()) << v.pages().paths().join(u',').toStdString();
        EXPECT_EQ(v.pages().count(), 0);
        EXPECT_EQ(v.settings().folder, QStringLiteral("C:\\"));
        v.clickControl(CMainViewerDlg::IDC_EXIT);
    });
    viewer.SetStartFile(picture_);
    viewer.DoModal();
    EXPECT_EQ(sessions, 1);
}

TEST_F(ViewerEditing, APictureOpenedInTheEditorIsEditedNext) {
    const QString other =
        writeFile(QStringLiteral("C:\\Pics\\other.jpg"), testpictures::encoded(40, 30, "JPG"));
    CMainViewerDlg viewer;
    QStringList edited;
    viewer.onEditPicture = [&](const QString& path) {
        edited << path;
        EditSessionResult result;
        result.opened = true;
        // Only the first session names another picture. The second returns no next path, which
        // ends the chain after two sessions.
        if (edited.size() == 1)
            result.nextPicturePath = other;
        return result;
    };
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        // The row must be visible again once the whole chain of sessions is over, not only after a
        // single one.
        EXPECT_FALSE(v.control<QLabel>(CMainViewerDlg::IDC_PAGE_LABEL)->isHidden());
        v.clickControl(CMainViewerDlg::IDC_EXIT);
    });
    viewer.SetStartFile(picture_);
    viewer.DoModal();
    EXPECT_EQ(edited, (QStringList{picture_, other}));
}

TEST_F(ViewerEditing, ResizeChoosesHowPicturesAreShown) {
    CMainViewerDlg viewer;
    // A default result stands for an editor that did not open, so the start picture goes straight
    // to the main window.
    viewer.onEditPicture = [](const QString&) { return EditSessionResult(); };
    ModalScript::expect<CMainViewerDlg>([&](CMainViewerDlg& v) {
        ModalScript::expect<CResizePictureOptionsDlg>([](CResizePictureOptionsDlg& d) {
            EXPECT_FALSE(d.control(CResizePictureOptionsDlg::IDC_RESTORE_SIZE)->isHidden());
            // The list starts at 1 percent, so row 149 is 150 percent. The signal is emitted by
            // hand because setCurrentIndex does not send activated.
            d.percentList()->setCurrentIndex(149);
            emit d.percentList()->activated(149);
            d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
        });
        v.clickControl(CMainViewerDlg::IDC_RESIZE);
        EXPECT_EQ(v.zoom().percent(), 150);
        EXPECT_EQ(v.control<QLabel>(CMainViewerDlg::IDC_SIZE_LABEL)->text(),
                  QStringLiteral("image size 150%"));

        ModalScript::expect<CResizePictureOptionsDlg>([](CResizePictureOptionsDlg& d) {
            // The dialog opens again with the percentage chosen last.
            EXPECT_EQ(d.percentList()->currentText(), QStringLiteral("150%"));
            d.clickControl(CResizePictureOptionsDlg::IDC_CUSTOM_SIZE);
            d.widthEdit()->setText(QStringLiteral("320"));
            d.heightEdit()->setText(QStringLiteral("200"));
            d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
        });
        v.clickControl(CMainViewerDlg::IDC_RESIZE);
        // A custom size puts the percentage back to 100, and the label changes from the percentage
        // to the two numbers.
        EXPECT_EQ(v.zoom().percent(), 100);
        EXPECT_EQ(v.control<QLabel>(CMainViewerDlg::IDC_SIZE_LABEL)->text(),
                  QStringLiteral("320 x 200"));
        EXPECT_TRUE(page().contains(QStringLiteral("320")));

        ModalScript::expect<CResizePictureOptionsDlg>([](CResizePictureOptionsDlg& d) {
            // Restoring closes the dialog by itself, with no click on Resize. Neither a custom
            // size nor a changed percentage is left, so the label is empty.
            d.clickControl(CResizePictureOptionsDlg::IDC_RESTORE_SIZE);
        });
        v.clickControl(CMainViewerDlg::IDC_RESIZE);
        EXPECT_EQ(v.control<QLabel>(CMainViewerDlg::IDC_SIZE_LABEL)->text(), QString());
        v.clickControl(CMainViewerDlg::IDC_EXIT);
    });
    viewer.SetStartFile(picture_);
    viewer.DoModal();
}

} // namespace
