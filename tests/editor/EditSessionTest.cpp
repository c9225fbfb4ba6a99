#include "EditSession.h"

#include "CEditPictureDlg.h"
#include "EditRender.h"
#include "EditorFixture.h"
#include "GfxFixtures.h"
#include "gfx/PictureFile.h"
#include "gfx/PictureHeader.h"
#include "options/CCropOptionsDlg.h"
#include "options/CRotatePictureOptionsDlg.h"
#include "options/CSavePictureOptionsDlg.h"
#include "options/CUndoRestoreDlg.h"
#include "ui/UpDownControl.h"

#include <QComboBox>

using host::ui::IDCANCEL;
using host::ui::IDNO;
using host::ui::IDOK;
using host::ui::ModalScript;
namespace files = host::files;
using Box = CEditPictureDlg::ValueBox;

namespace {

class EditSession : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        picture_ = writePicture(QStringLiteral("C:\\Pics\\beach.jpg"),
                                gfxfixtures::photoLike(320, 240), "image/jpeg");
        original_ = readFile(picture_);
    }
    EditSessionResult edit(std::function<void(CEditPictureDlg&)> action) {
        ModalScript::expect<CEditPictureDlg>(std::move(action));
        return RunEditSession(picture_, QStringLiteral("XP"));
    }
    static void brighten(CEditPictureDlg& editor) { editor.valueSpin(Box::Brightness)->step(+1); }

    QString picture_;
    QByteArray original_;
};

TEST_F(EditSession, StaleCopiesGoAndTheNewCopiesAreWritable) {
    writeFile(kWork + QStringLiteral("_ENHC_beach.jpg"), "stale working copy");
    writeFile(kWork + QStringLiteral("_UNDO_beach.jpg"), "stale undo copy");
    ASSERT_TRUE(files::setReadOnly(kWork + QStringLiteral("_UNDO_beach.jpg"), true).ok());
    ASSERT_TRUE(files::setReadOnly(picture_, true).ok());
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        EXPECT_EQ(readFile(e.paths().workingCopy), original_);
        EXPECT_EQ(readFile(e.paths().undoCopy), original_);
        for (const QString& copy : {e.paths().workingCopy, e.paths().undoCopy}) {
            files::FileInfo info;
            ASSERT_TRUE(files::fileInfo(copy, &info).ok());
            EXPECT_FALSE(info.readOnly) << copy.toStdString();
        }
        brighten(e);
        saveOver(e);
    });
    EXPECT_EQ(session.result, IDOK);
    EXPECT_TRUE(session.saved);
    EXPECT_NE(readFile(picture_), original_);
    files::FileInfo info;
    ASSERT_TRUE(files::fileInfo(picture_, &info).ok());
    EXPECT_FALSE(info.readOnly) << "made writable before it was saved over";
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(EditSession, EditsButTheUndoneLastOneAreSaved) {
    // Raise contrast, crop, rotate, Undo once, Save.
    const QString crop = kWork + QStringLiteral("expected.jpg");
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        type(e.valueEdit(Box::Contrast), QStringLiteral("30"));
        ModalScript::expect<CCropOptionsDlg>([](CCropOptionsDlg& d) {
            d.sideList()->setCurrentIndex(CropTop);
            type(d.pixelsEdit(), QStringLiteral("40"));
            d.clickControl(IDOK);
        });
        e.clickControl(CEditPictureDlg::IDC_CROP);
        files::copyFile(e.paths().workingCopy, crop, files::CopyMode::Overwrite);
        ModalScript::expect<CRotatePictureOptionsDlg>(
            [](CRotatePictureOptionsDlg& d) { d.clickControl(IDOK); });
        e.clickControl(CEditPictureDlg::IDC_ROTATE);
        EXPECT_EQ(e.pictureSize(), QSize(200, 320));
        ModalScript::expect<CUndoRestoreDlg>(
            [](CUndoRestoreDlg& d) { d.clickControl(CUndoRestoreDlg::IDC_UNDO); });
        e.clickControl(CEditPictureDlg::IDC_UNDO);
        saveOver(e);
    });
    EXPECT_EQ(session.result, IDOK);
    EXPECT_TRUE(session.saved);
    EXPECT_EQ(readFile(picture_), readFile(crop));
    EXPECT_EQ(host::gfx::pictureSize(picture_), QSize(320, 200));
    EXPECT_TRUE(ModalScript::messages().empty());
    files::deleteFile(crop);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(EditSession, AFullDiskDuringTheSaveLeavesTheOriginalWhole) {
    expectMessage(QStringLiteral("Unable to save picture."));
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        brighten(e);
        files::injectFailure(picture_, files::InjectedFailure::Full);
        saveOver(e);
    });
    files::clearInjectedFailures();
    EXPECT_EQ(session.result, IDOK);
    EXPECT_FALSE(session.saved);
    EXPECT_EQ(readFile(picture_), original_);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(EditSession, AReadOnlyMediumRefusesTheSave) {
    files::injectFailure(QStringLiteral("C:\\Pics"), files::InjectedFailure::ReadOnly);
    expectMessage(QStringLiteral("Unable to save picture."));
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        brighten(e);
        saveOver(e);
    });
    files::clearInjectedFailures();
    EXPECT_FALSE(session.saved);
    EXPECT_EQ(readFile(picture_), original_);
}

TEST_F(EditSession, AFullWorkFolderMakesNoCopies) {
    files::injectFailure(kWork, files::InjectedFailure::Full);
    // Not even the message page can be written: the plain box follows.
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
    ModalScript::answerMessage(IDOK);
    const EditSessionResult session = RunEditSession(picture_, QStringLiteral("XP"));
    files::clearInjectedFailures();
    EXPECT_FALSE(session.opened);
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    EXPECT_EQ(ModalScript::messages()[0].text,
              QStringLiteral("Unable to create temporary picture.    "));
    EXPECT_EQ(readFile(picture_), original_);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(EditSession, AFullDiskWhileRenderingOrCommittingLeavesTheWorkingCopy) {
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        brighten(e);
        const QByteArray before = readFile(e.paths().workingCopy);
        files::injectFailure(e.paths().temp, files::InjectedFailure::Full);
        expectMessage(QStringLiteral("Unable to enhance picture."));
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        files::clearInjectedFailures();
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        files::injectFailure(e.paths().workingCopy, files::InjectedFailure::Full);
        expectMessage(QStringLiteral("Unable to save your adjustment."));
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        files::clearInjectedFailures();
        EXPECT_EQ(readFile(e.paths().workingCopy), before);
        saveOver(e);
    });
    EXPECT_TRUE(session.saved);
    EXPECT_NE(readFile(picture_), original_);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(EditSession, CancelledEditsLeaveTheOriginalAlone) {
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        brighten(e);
        ModalScript::answerMessage(IDNO);
        escape(e);
    });
    EXPECT_EQ(session.result, IDCANCEL);
    EXPECT_FALSE(session.saved);
    EXPECT_EQ(readFile(picture_), original_);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(EditSession, SaveAsUnderAnotherExtensionWritesThatFormat) {
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        brighten(e);
        ModalScript::expect<CSavePictureOptionsDlg>(
            [](CSavePictureOptionsDlg& d) { d.clickControl(CSavePictureOptionsDlg::IDC_SAVE_AS); });
        ModalScript::answerPicker({QStringLiteral("C:\\Pics\\beach.png")});
        e.clickControl(CEditPictureDlg::IDC_SAVE);
    });
    EXPECT_TRUE(session.saved);
    EXPECT_EQ(
        host::gfx::readPictureHeader(host::gfx::FileSource(QStringLiteral("C:\\Pics\\beach.png")))
            .format,
        host::gfx::PictureFormat::Png);
    EXPECT_EQ(readFile(picture_), original_);
}

} // namespace
