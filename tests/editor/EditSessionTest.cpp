/*
 * Runs whole editing sessions and checks the files they leave behind, by their bytes, format or
 * camera record. A test writes a picture, queues with ModalScript what is to be done in the
 * dialogs, and calls RunEditSession, which brings up the editor and so sets the queued action
 * going. Answers have to be queued before the click that needs them, because the dialog runs
 * inside that click. Edits go to a working copy and reach a picture file on a save, so the tests
 * make single steps fail and then look at the original, the copies and what is left in the work
 * folder.
 */
#include "EditSession.h"

#include "CEditPictureDlg.h"
#include "CRedEyeRemovalDlg.h"
#include "CResizePictureOptionsDlg.h"
#include "EditRender.h"
#include "EditorFixture.h"
#include "ExifFixture.h"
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

// Holds one JPEG of 320 x 240 and its bytes from before the session, so that a test can tell an
// untouched original from one that was saved over.
class EditSession : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        picture_ = writePicture(QStringLiteral("C:\\Pics\\beach.jpg"),
                                gfxfixtures::photoLike(320, 240), "image/jpeg");
        original_ = readFile(picture_);
    }
    // The action runs while RunEditSession is still in progress, so the lambdas passed in may
    // capture a test's locals by reference.
    EditSessionResult edit(std::function<void(CEditPictureDlg&)> action) {
        ModalScript::expect<CEditPictureDlg>(std::move(action));
        return RunEditSession(picture_, QStringLiteral("XP"));
    }
    // One step is enough to give the session something to save. Without a change a save would
    // write nothing, and the failures set up in these tests would not be met.
    static void brighten(CEditPictureDlg& editor) { editor.valueSpin(Box::Brightness)->step(+1); }

    QString picture_;
    QByteArray original_;
};

// Copies left by an earlier session have to be replaced even when one is read-only. The picture is
// read-only as well, and that flag must not pass to the new copies, or the first edit could not be
// written.
TEST_F(EditSession, StaleCopiesGoAndTheNewCopiesAreWritable) {
    writeFile(kWork + QStringLiteral("_ENHC_beach.jpg"), "stale working copy");
    writeFile(kWork + QStringLiteral("_UNDO_beach.jpg"), "stale undo copy");
    ASSERT_TRUE(files::setReadOnly(kWork + QStringLiteral("_UNDO_beach.jpg"), true).ok());
    ASSERT_TRUE(files::setReadOnly(picture_, true).ok());
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        EXPECT_EQ(readFile(e.paths().workingCopy), original_);
        EXPECT_EQ(readFile(e.paths().undoCopy), original_);
        for (const QString& copy : {e.paths().workingCopy, e.paths().undoCopy}) {
            const host::Result<files::FileInfo> info = files::fileInfo(copy);
            // A failed ASSERT leaves this lambda, not the test. The edit and the save below are
            // then skipped, and the checks after the session fail too.
            ASSERT_TRUE(info.ok());
            EXPECT_FALSE(info->readOnly) << copy.toStdString();
        }
        brighten(e);
        saveOver(e);
    });
    EXPECT_EQ(session.result, IDOK);
    EXPECT_TRUE(session.saved);
    EXPECT_NE(readFile(picture_), original_);
    const host::Result<files::FileInfo> info = files::fileInfo(picture_);
    ASSERT_TRUE(info.ok());
    EXPECT_FALSE(info->readOnly) << "made writable before it was saved over";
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
        // The working copy is kept as it stands after contrast and crop and before the rotation.
        // One Undo must bring back exactly these bytes, and the save must carry them to the
        // picture.
        EXPECT_TRUE(files::copyFile(e.paths().workingCopy, crop, files::CopyMode::Overwrite).ok());
        ModalScript::expect<CRotatePictureOptionsDlg>(
            [](CRotatePictureOptionsDlg& d) { d.clickControl(IDOK); });
        e.clickControl(CEditPictureDlg::IDC_ROTATE);
        // Cropping 40 of 240 rows left 320 x 200, and the quarter turn swaps the sides.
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
    // The test put this file into the work folder itself, so it goes before leftovers() is asked.
    EXPECT_TRUE(files::deleteFile(crop).ok());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(EditSession, AFullDiskDuringTheSaveLeavesTheOriginalWhole) {
    expectMessage(QStringLiteral("Unable to save picture."));
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        brighten(e);
        // Set after the edit and on the picture's own path, so that the save is the step that
        // meets the full disk.
        files::injectFailure(picture_, files::InjectedFailure::Full);
        saveOver(e);
    });
    files::clearInjectedFailures();
    // The editor closes with IDOK although the save failed. A caller has to look at saved to learn
    // whether the picture was written.
    EXPECT_EQ(session.result, IDOK);
    EXPECT_FALSE(session.saved);
    EXPECT_EQ(readFile(picture_), original_);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
}

TEST_F(EditSession, AReadOnlyMediumRefusesTheSave) {
    // The failure is set on the folder and before the session starts. Opening and editing must
    // therefore get by without writing anything beside the picture.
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
    // The editor must not come up here, so no action is queued for it and the session is run
    // directly instead of through edit().
    const EditSessionResult session = RunEditSession(picture_, QStringLiteral("XP"));
    files::clearInjectedFailures();
    EXPECT_FALSE(session.opened);
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    EXPECT_EQ(ModalScript::messages()[0].text,
              QStringLiteral("Unable to create temporary picture.    "));
    EXPECT_EQ(readFile(picture_), original_);
    EXPECT_TRUE(leftovers().isEmpty());
}

// An adjustment is first rendered into the temp file and then committed to the working copy.
// Either step may run out of space; each has its own message, and both must leave the working
// copy's bytes as they were.
TEST_F(EditSession, AFullDiskWhileRenderingOrCommittingLeavesTheWorkingCopy) {
    const EditSessionResult session = edit([&](CEditPictureDlg& e) {
        // This first edit succeeds, so the save at the end has something to write. That it works
        // shows the session can go on after both failures.
        brighten(e);
        const QByteArray before = readFile(e.paths().workingCopy);
        files::injectFailure(e.paths().temp, files::InjectedFailure::Full);
        expectMessage(QStringLiteral("Unable to enhance picture."));
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        // Cleared before the next failure is set, so that the second click gets through the
        // rendering and fails at the commit.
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
        // Answers the question that leaving with unsaved edits brings up. No drops them, and the
        // session ends as cancelled.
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
        // The extension picked here decides the format, so a JPEG is written as a PNG. A save
        // under another name counts as saved too, and the original keeps its bytes.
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

namespace {

// What is done to a picture between opening it and Save.
enum class Change { None, Brighten, Turn, RestoreAfterBrighten };

class SavedFormats : public EditorTest {
protected:
    // Makes the change through the editor's own controls. Turning and restoring open a further
    // dialog, whose answer is queued before the button is clicked.
    static void change(CEditPictureDlg& editor, Change what) {
        switch (what) {
        case Change::None:
            break;
        case Change::Brighten:
            type(editor.valueEdit(Box::Brightness), QStringLiteral("40"));
            break;
        case Change::Turn:
            ModalScript::expect<CRotatePictureOptionsDlg>(
                [](CRotatePictureOptionsDlg& d) { d.clickControl(IDOK); });
            editor.clickControl(CEditPictureDlg::IDC_ROTATE);
            break;
        // Restoring brings back the picture as it was opened, so a save after it must count as
        // unchanged although an edit was made.
        case Change::RestoreAfterBrighten:
            type(editor.valueEdit(Box::Brightness), QStringLiteral("40"));
            ModalScript::expect<CUndoRestoreDlg>(
                [](CUndoRestoreDlg& d) { d.clickControl(CUndoRestoreDlg::IDC_RESTORE); });
            editor.clickControl(CEditPictureDlg::IDC_UNDO);
            break;
        }
    }
};

// A file's format goes by its content, not its name. The row's MIME type decides what is written,
// so x.jpg holds a PNG and must still hold one after an edit.
TEST_F(SavedFormats, ASaveKeepsThePicturesOwnFormatAndWritesNothingUnchanged) {
    using host::gfx::PictureFormat;
    const struct {
        const char* what;
        const char* path;
        const char* mime;
        Change change;
        PictureFormat format; // Unknown: the file must stay as it was to the byte
    } cases[] = {
        {"a TIFF named .tiff, unchanged", "C:\\Scans\\scan.tiff", "image/tiff", Change::None,
         PictureFormat::Unknown},
        {"a PNG named .jpg, unchanged", "C:\\Scans\\x.jpg", "image/png", Change::None,
         PictureFormat::Unknown},
        {"a JPEG, unchanged", "C:\\Scans\\beach.jpg", "image/jpeg", Change::None,
         PictureFormat::Unknown},
        {"a PNG named .jpg, restored", "C:\\Scans\\x.jpg", "image/png",
         Change::RestoreAfterBrighten, PictureFormat::Unknown},
        {"a TIFF named .tiff, brightened", "C:\\Scans\\scan.tiff", "image/tiff", Change::Brighten,
         PictureFormat::Tiff},
        {"a PNG named .jpg, brightened", "C:\\Scans\\x.jpg", "image/png", Change::Brighten,
         PictureFormat::Png},
        {"a PNG named .jpg, turned", "C:\\Scans\\x.jpg", "image/png", Change::Turn,
         PictureFormat::Png},
        {"a GIF named .bmp, brightened", "C:\\Scans\\g.bmp", "image/gif", Change::Brighten,
         PictureFormat::Gif},
    };
    for (const auto& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        writePicture(path, gfxfixtures::photoLike(40, 30), c.mime);
        const QByteArray before = readFile(path);
        const bool unchanged = c.format == PictureFormat::Unknown;
        // Messages recorded in the row before would fail this row's check that none came up.
        ModalScript::clearRecords();
        ModalScript::expect<CEditPictureDlg>([&](CEditPictureDlg& e) {
            change(e, c.change);
            // Nothing to write may be written even where nothing can be.
            if (unchanged)
                files::injectFailure(path, files::InjectedFailure::ReadOnly);
            saveOver(e);
        });
        const EditSessionResult session = RunEditSession(path, QStringLiteral("XP"));
        files::clearInjectedFailures();
        // A save with nothing to write still reports success, even on a path that refuses writing.
        EXPECT_TRUE(session.saved) << c.what;
        EXPECT_TRUE(ModalScript::messages().empty()) << c.what;
        if (unchanged) {
            EXPECT_EQ(readFile(path), before) << c.what;
        } else {
            EXPECT_EQ(host::gfx::readPictureHeader(host::gfx::FileSource(path)).format, c.format)
                << c.what;
            EXPECT_NE(readFile(path), before) << c.what;
        }
        // Several rows use the same path, so the file is removed before the next row writes its
        // own.
        files::deleteFile(path).ignore(host::Because::CleanUp);
    }
}

// A camera's JPEG: its record must outlive every edit saved over it.
class CameraRecordKept : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(files::createFolder(QStringLiteral("C:\\Camera")).ok());
    }
    // Builds a JPEG with an EXIF record in Intel byte order. The record's size matches the
    // picture, 64 x 48, so a mismatch found later comes from the edit.
    QString cameraPicture(const QString& path) {
        return writeFile(path, exiffixture::withExifSegment(
                                   gfxfixtures::jpegOf(gfxfixtures::photoLike(64, 48), 92),
                                   exiffixture::cameraTiff(exiffixture::Order::Intel, 64, 48)));
    }
    // Compares what must survive an edit with what must follow it. Maker, model and the time of
    // the shot stay as they were, while the two pixel dimensions take the size of the edited
    // picture.
    void expectRecord(const QString& path, QSize size, const std::string& what) const {
        const exiffixture::ReadBack read =
            exiffixture::readBack(exiffixture::exifRecordOfFile(readFile(path)));
        // Without a record there are no fields to look up, so the method ends here. The caller
        // goes on with its next row.
        ASSERT_TRUE(read.ok) << what << ": the record is gone";
        EXPECT_EQ(read.texts.at(0x010F), QByteArray("Canon")) << what;
        EXPECT_EQ(read.texts.at(0x0110), QByteArray("Canon PowerShot A80")) << what;
        EXPECT_EQ(read.texts.at(0x9003), QByteArray("2005:07:14 10:30:00")) << what;
        // Orientation 1 means the pixels are stored the way they are shown. With another value
        // left in the record, viewers that heed it would turn the picture once more.
        EXPECT_EQ(read.first.at(0x0112), 1u) << what << ": stored as it was shown";
        EXPECT_EQ(read.exif.at(0xA002), std::uint32_t(size.width())) << what;
        EXPECT_EQ(read.exif.at(0xA003), std::uint32_t(size.height())) << what;
        // EXIF keeps the thumbnail in a second directory, which this link points to, and 0 ends
        // the chain. A thumbnail kept from before would still show the unedited picture.
        EXPECT_EQ(read.nextLink, 0u) << what << ": the old thumbnail is dropped";
        EXPECT_EQ(host::gfx::pictureSize(path), size) << what;
    }
};

TEST_F(CameraRecordKept, EveryEditSavedOverACameraJpegKeepsItsRecord) {
    const struct {
        const char* what;
        std::function<void(CEditPictureDlg&)> edit;
        QSize size;
    } cases[] = {
        {"red eye",
         [](CEditPictureDlg& e) {
             // QWidget::grab paints the dialog into a pixmap, so its painting code has run before
             // the placement is read below.
             e.grab();
             ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
             e.clickControl(CEditPictureDlg::IDC_FIX_RED_EYE);
             // The button brings up its message page first. This dialog belongs to the click on
             // the picture that follows, so it is queued after the button and before that click.
             ModalScript::expect<CRedEyeRemovalDlg>(
                 [](CRedEyeRemovalDlg& d) { d.clickControl(CRedEyeRemovalDlg::IDC_SAVE); });
             const DisplayPlacement& shown = e.displayPlacement();
             // A picture of 64 x 48 is smaller than the display box and is shown unscaled, so an
             // offset of 30, 20 lies inside it.
             e.OnLButtonDown(QPoint(shown.x + 30, shown.y + 20));
         },
         QSize(64, 48)},
        {"brightness",
         [](CEditPictureDlg& e) { type(e.valueEdit(Box::Brightness), QStringLiteral("9")); },
         QSize(64, 48)},
        {"crop",
         [](CEditPictureDlg& e) {
             ModalScript::expect<CCropOptionsDlg>([](CCropOptionsDlg& d) {
                 d.sideList()->setCurrentIndex(CropTop);
                 type(d.pixelsEdit(), QStringLiteral("8"));
                 d.clickControl(IDOK);
             });
             e.clickControl(CEditPictureDlg::IDC_CROP);
         },
         QSize(64, 40)},
        {"resize",
         [](CEditPictureDlg& e) {
             ModalScript::expect<CResizePictureOptionsDlg>([](CResizePictureOptionsDlg& d) {
                 d.percentList()->setCurrentIndex(49);
                 // QComboBox sends activated when a user picks an entry, not on setCurrentIndex,
                 // so the signal is sent by hand. Entry 49 stands for 50 percent, which turns 64 x
                 // 48 into 32 x 24.
                 d.percentList()->activated(49);
                 d.clickControl(CResizePictureOptionsDlg::IDC_RESIZE);
             });
             e.clickControl(CEditPictureDlg::IDC_RESIZE);
         },
         QSize(32, 24)},
        {"turn",
         [](CEditPictureDlg& e) {
             ModalScript::expect<CRotatePictureOptionsDlg>(
                 [](CRotatePictureOptionsDlg& d) { d.clickControl(IDOK); });
             e.clickControl(CEditPictureDlg::IDC_ROTATE);
         },
         QSize(48, 64)},
    };
    for (const auto& c : cases) {
        // Written anew for each row, so that the edits do not add up and the expected sizes can be
        // reckoned from 64 x 48.
        const QString path = cameraPicture(QStringLiteral("C:\\Camera\\photo.jpg"));
        ModalScript::expect<CEditPictureDlg>([&](CEditPictureDlg& e) {
            c.edit(e);
            // An edit that did nothing would leave the record whole and pass the rows where the
            // size stays the same, so the change itself is checked first.
            EXPECT_TRUE(e.isModified()) << c.what;
            saveOver(e);
        });
        EXPECT_TRUE(RunEditSession(path, QStringLiteral("XP")).saved) << c.what;
        expectRecord(path, c.size, c.what);
    }
}

TEST_F(SavedFormats, SaveAsWithoutAnExtensionGetsOneAndAsksBeforeReplacing) {
    const QString picture = writePicture(QStringLiteral("C:\\Pics\\beach.jpg"),
                                         gfxfixtures::photoLike(40, 30), "image/jpeg");
    const QString taken = writeFile(QStringLiteral("C:\\Pics\\copy.jpg"), "someone's copy");
    ModalScript::expect<CEditPictureDlg>([&](CEditPictureDlg& e) {
        change(e, Change::Brighten);
        ModalScript::expect<CSavePictureOptionsDlg>(
            [](CSavePictureOptionsDlg& d) { d.clickControl(CSavePictureOptionsDlg::IDC_SAVE_AS); });
        // The answers are used in the order they are queued. "copy" becomes copy.jpg, which is
        // taken, and after the No a second picker returns a free name.
        ModalScript::answerPicker({QStringLiteral("C:\\Pics\\copy")});
        ModalScript::answerMessage(IDNO); // copy.jpg is taken: the dialog stays
        ModalScript::answerPicker({QStringLiteral("C:\\Pics\\second copy")});
        e.clickControl(CEditPictureDlg::IDC_SAVE);
    });
    const EditSessionResult session = RunEditSession(picture, QStringLiteral("XP"));
    EXPECT_TRUE(session.saved);
    // The path reported is the one really written, with the extension that was added, so a caller
    // can open it as it is.
    EXPECT_EQ(session.saveAsPath, QStringLiteral("C:\\Pics\\second copy.jpg"));
    EXPECT_EQ(host::gfx::readPictureHeader(host::gfx::FileSource(session.saveAsPath)).format,
              host::gfx::PictureFormat::Jpeg);
    EXPECT_EQ(readFile(taken), QByteArray("someone's copy"));
    // One message for two picked names: the free name must not bring up a question.
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    EXPECT_EQ(ModalScript::messages()[0].text,
              QStringLiteral("copy.jpg already exists.\nDo you want to replace it?"));
    EXPECT_EQ(ModalScript::messages()[0].caption, QStringLiteral("Save Picture"));
    EXPECT_EQ(ModalScript::pickers().size(), 2u);
}

} // namespace
