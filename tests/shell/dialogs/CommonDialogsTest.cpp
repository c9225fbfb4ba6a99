/*
 * Opens each small dialog in its own modal loop and checks what it shows, what it hands back and
 * what closes it. A test first queues a lambda with ModalScript, then sets the dialog's inputs and
 * calls DoModal, which runs the lambda on the open window; results are read from the dialog object
 * afterwards. Many lambdas return with the dialog still open, so whether something closed it has
 * to be noted inside the lambda, before the script ends it. Drive removals are injected through
 * the volume watcher, and pages are checked by reading the files written to the work folder. The
 * full screen picture is decoded beside the painting, so its tests poll for pixels.
 */
#include "CAboutDlg.h"
#include "CDonationDlg.h"
#include "CFullScreenPictureDlg.h"
#include "CHelpWizardDlg.h"
#include "CPictureNavigationDlg.h"
#include "CSlideShowSettingsDlg.h"
#include "CViewFullScreenDlg.h"
#include "CWebBrowser2.h"
#include "DialogTestSupport.h"
#include "HeldDecodes.h"
#include "PageTables.h"
#include "SmallDialogPages.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <functional>

using host::ui::IDCANCEL;
using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

using CommonDialogsTest = MachineTest;

// Opens a dialog that watches a folder, takes drives away while it is open,
// and tells whether that closed it.
template <class Dialog> bool closesWhenDrivesGo(const QString& watchedFolder, quint32 removed) {
    // Set inside the lambda while the loop still runs. DoModal returns in either case, so its
    // return alone would not tell a close caused by the drive from the script's own ending.
    bool closed = false;
    ModalScript::expect<Dialog>([&](Dialog& dialog) {
        removeDrives(removed);
        closed = dialog.isEnded();
    });
    Dialog dialog;
    // The folder has to be known before the loop starts, since the removal comes as soon as the
    // dialog is open.
    dialog.SetWatchedFolder(watchedFolder);
    const int result = dialog.DoModal();
    // The result matters only if the drive closed the dialog; it must then look like a cancel.
    if (closed) {
        EXPECT_EQ(result, IDCANCEL);
    }
    return closed;
}

TEST_F(CommonDialogsTest, DialogsWatchingTheSearchRootCloseOnlyWhenItsDriveGoes) {
    struct Case {
        const char* dialog;
        // The instances of the template differ in dialog type but share this signature, so one
        // loop can run them all.
        std::function<bool(const QString&, quint32)> closes;
    };
    const Case cases[] = {
        {"About", closesWhenDrivesGo<CAboutDlg>},
        {"Slide Show Settings", closesWhenDrivesGo<CSlideShowSettingsDlg>},
        {"Help Wizard", closesWhenDrivesGo<CHelpWizardDlg>},
        {"Picture Navigation", closesWhenDrivesGo<CPictureNavigationDlg>},
        {"View Pictures Full Screen", closesWhenDrivesGo<CViewFullScreenDlg>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Three runs per dialog: the watched drive goes, another drive goes, and a drive goes
        // while no folder is watched. Only the first may close it.
        EXPECT_TRUE(c.closes(QStringLiteral("E:\\"), kDriveE));
        EXPECT_FALSE(c.closes(QStringLiteral("E:\\"), kDriveF));
        // The main window's About box watches nothing and never closes so.
        EXPECT_FALSE(c.closes(QString(), kDriveE));
    }
}

TEST_F(CommonDialogsTest, TheAboutBoxIsWhiteOnNavy) {
    ModalScript::expect<CAboutDlg>([](CAboutDlg& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Orvane 2005"));
        EXPECT_EQ(box.palette().color(QPalette::Window), QColor(0, 0, 0x80));
        EXPECT_EQ(box.palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0xFF));
    });
    CAboutDlg box;
    box.DoModal();
}

// Each change of the list rewrites help.htm at once, so the file is compared after every step. The
// indexes are the first, one in between and the last, 28 of 29 entries, which is also checked
// against the back of the entry table.
TEST_F(CommonDialogsTest, TheHelpWizardShowsTheFirstAnswerAtOnceAndFollowsTheList) {
    ModalScript::expect<CHelpWizardDlg>([this](CHelpWizardDlg& wizard) {
        EXPECT_EQ(wizard.list()->count(), 29);
        EXPECT_EQ(wizard.list()->currentIndex(), 0);
        EXPECT_EQ(readFile(workPage("help.htm")),
                  HelpWizardAnswerPage(HelpWizardAnswer(0)).toUtf8());
        wizard.list()->setCurrentIndex(16);
        EXPECT_EQ(readFile(workPage("help.htm")),
                  HelpWizardAnswerPage(HelpWizardAnswer(16)).toUtf8());
        wizard.list()->setCurrentIndex(28);
        EXPECT_EQ(readFile(workPage("help.htm")),
                  HelpWizardAnswerPage(HelpWizardEntries().back().answerHtml).toUtf8());
    });
    CHelpWizardDlg wizard;
    wizard.DoModal();
}

TEST_F(CommonDialogsTest, TheHelpWizardLetsOnlyItsPagesAndThePrintLinkThrough) {
    struct Link {
        const char* url;
        bool cancelled;
    };
    // The comparison minds the case for the print link: the lower-case form passes and the
    // upper-case one is cancelled. An empty address passes as well.
    const Link links[] = {
        {"javascript:window.print()", false},
        {"C:\\Program Files\\Orvane\\Albums\\help.htm", false},
        {"", false},
        {"JAVASCRIPT:WINDOW.PRINT()", true},
        {"http://www.example.com/", true},
        {"C:\\My Documents\\cat.jpg", true},
    };
    ModalScript::expect<CHelpWizardDlg>([&links](CHelpWizardDlg& wizard) {
        for (const Link& link : links) {
            // Starts as false for every link, so a refusal of the link before cannot carry over.
            bool cancel = false;
            emit wizard.browser()->BeforeNavigate2(QString::fromLatin1(link.url), &cancel);
            EXPECT_EQ(cancel, link.cancelled) << link.url;
        }
    });
    CHelpWizardDlg wizard;
    wizard.DoModal();
}

TEST_F(CommonDialogsTest, ViewFullScreenPreselectsWhiteForAColourNotInTheList) {
    struct Case {
        const char* given;
        const char* preselected;
    };
    // "Navy" falls back to white although "navy" is in the list, so the name is matched with its
    // case. An empty name falls back in the same way.
    const Case cases[] = {{"Navy", "white"}, {"navy", "navy"}, {"", "white"}, {"bardo", "bardo"}};
    for (const Case& c : cases) {
        ModalScript::expect<CViewFullScreenDlg>([&c](CViewFullScreenDlg& dialog) {
            EXPECT_EQ(dialog.control<QComboBox>(CViewFullScreenDlg::IDC_COLORS)->currentText(),
                      QLatin1String(c.preselected))
                << c.given;
        });
        CViewFullScreenDlg dialog;
        dialog.SetBackgroundColor(QLatin1String(c.given));
        dialog.DoModal();
    }
}

TEST_F(CommonDialogsTest, ViewAllHandsBackTheChoices) {
    ModalScript::expect<CViewFullScreenDlg>([](CViewFullScreenDlg& dialog) {
        auto* colours = dialog.control<QComboBox>(CViewFullScreenDlg::IDC_COLORS);
        auto* transitions = dialog.control<QComboBox>(CViewFullScreenDlg::IDC_TRANSITIONS);
        EXPECT_EQ(colours->count(), kColorCount);
        // Asserted because the indexes 23 and 7 below rely on the full list. A failed ASSERT
        // leaves only this lambda; the test body goes on.
        ASSERT_EQ(transitions->count(), kEffectCount);
        EXPECT_EQ(transitions->itemText(23), QStringLiteral("No Album Effects"));
        EXPECT_EQ(transitions->currentIndex(), 23);
        // Looked up by name, so the test does not depend on where teal stands in the list.
        colours->setCurrentIndex(ColorIndexFromName(QStringLiteral("teal")));
        transitions->setCurrentIndex(7);
        dialog.clickControl(CViewFullScreenDlg::IDC_VIEW_ALL);
    });
    CViewFullScreenDlg dialog;
    dialog.SetBackgroundColor(QStringLiteral("black"));
    // An index chosen by the caller, which the dialog must preselect and later replace with the
    // user's 7.
    dialog.transitionIndex = 23;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.choice, CViewFullScreenDlg::ViewAll);
    EXPECT_EQ(dialog.GetBackgroundColor(), QStringLiteral("teal"));
    EXPECT_EQ(dialog.transitionIndex, 7);
}

TEST_F(CommonDialogsTest, WithViewOneDisabledOnlyViewAllAndCancellingRemain) {
    ModalScript::expect<CViewFullScreenDlg>([](CViewFullScreenDlg& dialog) {
        EXPECT_FALSE(dialog.clickControl(CViewFullScreenDlg::IDC_VIEW_ONE));
        // With View One disabled the Return key must do nothing; in particular it may not fall
        // through to View All. Escape still cancels.
        QTest::keyClick(&dialog, Qt::Key_Return);
        EXPECT_FALSE(dialog.isEnded());
        EXPECT_TRUE(dialog.control(CViewFullScreenDlg::IDC_VIEW_ALL)->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isEnded());
    });
    CViewFullScreenDlg dialog;
    // Set before DoModal, so that the dialog already opens with the button disabled.
    dialog.viewOneEnabled = 0;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.choice, CViewFullScreenDlg::Cancelled);
}

TEST_F(CommonDialogsTest, ViewOneEndsWithChoiceOne) {
    ModalScript::expect<CViewFullScreenDlg>(
        [](CViewFullScreenDlg& dialog) { dialog.clickControl(CViewFullScreenDlg::IDC_VIEW_ONE); });
    CViewFullScreenDlg dialog;
    dialog.SetBackgroundColor(QStringLiteral("maroon"));
    // Nothing is changed in the dialog, so the colour and the index 4 must come back exactly as
    // given.
    dialog.transitionIndex = 4;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.choice, CViewFullScreenDlg::ViewOne);
    EXPECT_EQ(dialog.GetBackgroundColor(), QStringLiteral("maroon"));
    EXPECT_EQ(dialog.transitionIndex, 4);
}

TEST_F(CommonDialogsTest, ARemovedSearchRootCancelsTheViewChoice) {
    ModalScript::expect<CViewFullScreenDlg>([](CViewFullScreenDlg&) { removeDrives(kDriveE); });
    CViewFullScreenDlg dialog;
    dialog.SetWatchedFolder(QStringLiteral("E:\\"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The loss of the drive has to leave the same choice as a cancel, because callers can read
    // choice as well as the result.
    EXPECT_EQ(dialog.choice, CViewFullScreenDlg::Cancelled);
}

class FullScreenPictureTest : public MachineTest {
protected:
    // The file name follows the format, so "PNG" gives shown.png, and a second call with the same
    // format replaces the first picture. PNG is the default because it is lossless: the tests look
    // for kFill exactly.
    QString picture(int width, int height, const char* format = "PNG") {
        return writeFile(QStringLiteral("C:\\Pictures\\shown.") +
                             QString::fromLatin1(format).toLower(),
                         testpictures::encoded(width, height, format, kFill));
    }
    // The alpha is ff, as in the pixels of an opaque grab, so QRgb values can be compared
    // directly.
    static constexpr QRgb kFill = 0xff2080c0;

    // The window as it shows once the picture's decode, which runs beside
    // the paint, has brought the picture to `point` (or after a while).
    static QImage grabOnceDrawn(CFullScreenPictureDlg& window, QPoint point) {
        QImage shown = window.grab().toImage();
        // At most 300 rounds of 20 ms, about six seconds. The last image is returned even if the
        // colour never came, so callers check the pixel themselves.
        for (int i = 0; i < 300 && shown.pixel(point) != kFill; ++i) {
            // qWait runs the event loop, which lets the finished decode reach the window; a plain
            // sleep would block it.
            QTest::qWait(20);
            shown = window.grab().toImage();
        }
        return shown;
    }
};

TEST_F(FullScreenPictureTest, ThePictureIsFittedAndCentredOnTheScreen) {
    struct Case {
        QSize picture;
        QRect drawn;
    };
    // The screen is 1024 by 768. 2000 by 500 is scaled by 0.512 to 1024 by 256, and (768 - 256) /
    // 2 puts its top at 256. 640 by 480 is not enlarged, only centred: (1024 - 640) / 2 = 192 and
    // (768 - 480) / 2 = 144.
    const Case cases[] = {
        {{1600, 1200}, {0, 0, 1024, 768}},
        {{2000, 500}, {0, 256, 1024, 256}},
        {{640, 480}, {192, 144, 640, 480}},
    };
    for (const Case& c : cases) {
        const QString path = picture(c.picture.width(), c.picture.height());
        ModalScript::expect<CFullScreenPictureDlg>([&c](CFullScreenPictureDlg& window) {
            EXPECT_EQ(window.geometry(), QRect(0, 0, 1024, 768));
            EXPECT_EQ(window.PictureRect(), c.drawn);
            EXPECT_EQ(window.width, c.drawn.width());
            EXPECT_EQ(window.height, c.drawn.height());
            const QImage shown = grabOnceDrawn(window, c.drawn.center());
            EXPECT_EQ(shown.pixel(c.drawn.center()), kFill);
            // A picture that starts at row 0 has no pixel above it. For the others, the row just
            // above must still show the background.
            if (c.drawn.top() > 0) {
                EXPECT_NE(shown.pixel(c.drawn.left(), c.drawn.top() - 1), kFill);
            }
        });
        CFullScreenPictureDlg window;
        window.SetPicturePath(path);
        window.SetWorkingCopyPath(path);
        window.DoModal();
    }
}

// A picture of 26 megapixels in a plain PNG takes a while to decode, here
// until the test lets its decode go: the window paints and answers
// meanwhile, and shows it once it is there.
TEST_F(FullScreenPictureTest, APictureSlowToDecodeNeverHoldsUpTheWindow) {
    const QString path = picture(5120, 5120, "PNG");
    // Created before the window, so that the decode is already held when the window asks for it.
    HeldDecodes held(path);
    ModalScript::expect<CFullScreenPictureDlg>([&held](CFullScreenPictureDlg& window) {
        const QRect drawn = window.PictureRect();
        // The place is known before the pixels are: 5120 scaled by 768 / 5120 gives 768 by 768,
        // and (1024 - 768) / 2 = 128 on the left.
        EXPECT_EQ(drawn, QRect(128, 0, 768, 768));
        EXPECT_NE(window.grab().toImage().pixel(drawn.center()), kFill);
        // Proves that the decode had really begun and was waiting, so the empty paint above was
        // not just a picture nobody had asked for.
        EXPECT_TRUE(held.waitUntilHeld()) << "the picture was never decoded";
        held.letGo();
        EXPECT_EQ(grabOnceDrawn(window, drawn.center()).pixel(drawn.center()), kFill);
    });
    CFullScreenPictureDlg window;
    window.SetPicturePath(path);
    window.SetWorkingCopyPath(path);
    window.DoModal();
}

TEST_F(FullScreenPictureTest, AFileThatIsNoPictureDrawsNothing) {
    const QString path = writeFile(QStringLiteral("C:\\Pictures\\broken.jpg"), "not a picture");
    ModalScript::expect<CFullScreenPictureDlg>([](CFullScreenPictureDlg& window) {
        EXPECT_TRUE(window.PictureRect().isEmpty());
        EXPECT_EQ(window.width, 0);
        EXPECT_EQ(window.height, 0);
        const QImage shown = window.grab().toImage();
        // The centre of the screen equals its corner, so only the background was painted.
        EXPECT_EQ(shown.pixel(512, 384), shown.pixel(0, 0));
    });
    CFullScreenPictureDlg window;
    window.SetPicturePath(path);
    window.SetWorkingCopyPath(path);
    window.DoModal();
}

TEST_F(FullScreenPictureTest, AnyKeyOrClickCloses) {
    const QString path = picture(64, 48);
    const std::function<void(CFullScreenPictureDlg&)> inputs[] = {
        [](CFullScreenPictureDlg& w) { QTest::keyClick(&w, Qt::Key_A); },
        [](CFullScreenPictureDlg& w) { QTest::keyClick(&w, Qt::Key_Space); },
        [](CFullScreenPictureDlg& w) { QTest::mouseClick(&w, Qt::LeftButton); },
        [](CFullScreenPictureDlg& w) { QTest::mouseClick(&w, Qt::RightButton); },
    };
    // A new window for each input, because the first input already ends the one it is sent to.
    for (const auto& input : inputs) {
        bool closed = false;
        ModalScript::expect<CFullScreenPictureDlg>([&](CFullScreenPictureDlg& window) {
            input(window);
            closed = window.isEnded();
        });
        CFullScreenPictureDlg window;
        window.SetPicturePath(path);
        window.SetWorkingCopyPath(path);
        window.DoModal();
        EXPECT_TRUE(closed);
    }
}

TEST_F(FullScreenPictureTest, ClosesWhenThePictureWentWithARemovedDrive) {
    // The picture lies on C: although drive E: is removed below. What decides is whether the file
    // can still be found, not the drive's letter.
    const QString path = picture(64, 48);
    for (bool gone : {false, true}) {
        bool closed = false;
        ModalScript::expect<CFullScreenPictureDlg>([&](CFullScreenPictureDlg& window) {
            // The file vanishes while the window is open and before the removal is announced,
            // since the announcement is what makes the window look.
            if (gone)
                host::files::injectFailure(path, host::files::InjectedFailure::Missing);
            removeDrives(kDriveE);
            closed = window.isEnded();
        });
        CFullScreenPictureDlg window;
        window.SetPicturePath(path);
        window.SetWorkingCopyPath(path);
        window.DoModal();
        EXPECT_EQ(closed, gone);
        // Injected failures hold beyond the window, so they are cleared after each pass.
        host::files::clearInjectedFailures();
    }
}

TEST_F(CommonDialogsTest, TheDonationPageIsWrittenUnguardedAndIgnoresDrives) {
    ModalScript::expect<CDonationDlg>([this](CDonationDlg& dialog) {
        EXPECT_EQ(readFile(workPage("register.htm")), DonationPage().toUtf8());
        bool cancel = false;
        emit dialog.browser()->BeforeNavigate2(QString::fromLatin1(kDonationCheckoutAddress),
                                               &cancel);
        EXPECT_FALSE(cancel);
        // Both kinds of broadcast are answered with true and otherwise ignored; the dialog stays
        // open even when two drives go at once.
        EXPECT_TRUE(dialog.OnVolumeBroadcast({host::ui::DBT_DEVICEARRIVAL, kDriveE}));
        EXPECT_TRUE(dialog.OnVolumeBroadcast({host::ui::DBT_DEVICEREMOVECOMPLETE, kDriveE}));
        removeDrives(kDriveE | kDriveF);
        EXPECT_FALSE(dialog.isEnded());
    });
    CDonationDlg dialog;
    dialog.DoModal();
}

TEST_F(CommonDialogsTest, ADonationPageThatCannotBeWrittenShowsNothing) {
    // Injected before the dialog exists, because it writes its page as it opens.
    host::files::injectFailure(workPage("register.htm"), host::files::InjectedFailure::ReadOnly);
    ModalScript::expect<CDonationDlg>(
        [](CDonationDlg& dialog) { EXPECT_TRUE(dialog.browser()->LocationURL().isEmpty()); });
    CDonationDlg dialog;
    dialog.DoModal();
    EXPECT_FALSE(host::files::exists(workPage("register.htm")));
}

} // namespace
