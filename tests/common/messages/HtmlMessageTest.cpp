/*
 * Drives the program's message and help boxes without a user. A box writes its page to a file in
 * the Albums folder and then shows it in a browser; when the page cannot be written, a plain
 * message box carries the text instead. ModalScript stands in for the user, so its handlers and
 * answers have to be set up before the call that opens a box. The handlers copy what they see into
 * locals, which the test checks once the call has returned. Failures are injected into the file
 * system to reach the fallbacks.
 */
#include "HtmlMessage.h"

#include "CHtmlMessageDlg.h"
#include "CWebBrowser2.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>

namespace files = host::files;
using host::ui::MessageIcon;
using host::ui::ModalScript;

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

// What a box looked like once it had opened.
struct OpenedBox {
    // Stays false if no box opens, so tests look at it first to tell that from a box with wrong
    // contents.
    bool opened = false;
    QString caption;
    QString pageFile;
    QRect geometry; // the frame's corner and the client area's size
    QRect browserGeometry;
    bool browserHasFocus = false;
};

// Must be called before the code that opens the box. The handler runs while the box is open and
// writes through the pointer, so the struct has to live until then.
void expectBox(OpenedBox* seen) {
    ModalScript::expect<CHtmlMessageDlg>([seen](CHtmlMessageDlg& box) {
        seen->opened = true;
        seen->caption = box.windowTitle();
        seen->pageFile = box.GetPageFile();
        seen->geometry = QRect(box.frameGeometry().topLeft(), box.size());
        seen->browserGeometry = box.browser()->geometry();
        // The focus may lie on a widget inside the browser, which counts as the browser having it.
        seen->browserHasFocus =
            box.focusWidget() == box.browser() || box.browser()->isAncestorOf(box.focusWidget());
    });
}

} // namespace

class HtmlMessageTest : public MachineTest {};

TEST_F(HtmlMessageTest, AMessageIsWrittenAndShownCentredWithoutAPlainBox) {
    OpenedBox box;
    expectBox(&box);
    ReportMessage(QStringLiteral("Picture saved.<p>Done."),
                  QStringLiteral("Picture saved.\n\nDone.    "));
    ASSERT_TRUE(box.opened);
    EXPECT_EQ(box.caption, QStringLiteral(" Orvane"));
    EXPECT_EQ(box.pageFile, kWork + QStringLiteral("message.htm"));
    // Centred on a screen of 1024 by 768: (1024 - 800) / 2 = 112 and (768 - 150) / 2 = 309.
    EXPECT_EQ(box.geometry, QRect(112, 309, 800, 150));
    EXPECT_EQ(box.browserGeometry, QRect(0, 0, 800, 150));
    EXPECT_EQ(readFile(kWork + "message.htm"),
              QByteArray("<html><HEAD><TITLE></TITLE></HEAD><body bgcolor=\"white\" link=\"white\" "
                         "vlink=\"white\" "
                         "alink=\"white\" scroll=\"no\" oncontextmenu=\"return "
                         "false\"><center><font color=\"black\" "
                         "size=\"5\" face=\"Verdana\"><b>Picture "
                         "saved.<p>Done.</b></font></center></body></html>"));
    // The plain text handed over above is a reserve; with the page written, no plain box may
    // follow.
    EXPECT_TRUE(ModalScript::messages().empty());
}

TEST_F(HtmlMessageTest, AnUnwritablePageShowsTheEmptyBoxThenThePlainOne) {
    struct Case {
        files::InjectedFailure failure;
        MessageIcon icon;
    };
    const Case cases[] = {
        {files::InjectedFailure::ReadOnly, MessageIcon::Error},
        {files::InjectedFailure::Full, MessageIcon::Information},
    };
    for (const Case& c : cases) {
        // The failure of the round before has to go first, or the earlier page could not be
        // written.
        files::clearInjectedFailures();
        writeFile(kWork + "message.htm", "earlier page");
        files::injectFailure(QStringLiteral("C:\\Program Files\\Orvane\\Albums"), c.failure);
        ModalScript::clearRecords();
        // Starts as true so that the check below also fails if the handler never runs.
        bool plainBoxBeforeHtmlBox = true;
        OpenedBox box;
        ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& dialog) {
            box.opened = true;
            box.pageFile = dialog.GetPageFile();
            // Read while the HTML box is open: a plain box shown before it would already be on
            // record.
            plainBoxBeforeHtmlBox = !ModalScript::messages().empty();
        });
        // The plain box needs its answer ready, because it opens inside the call below.
        ModalScript::answerMessage(host::ui::IDOK);
        ReportMessage(QStringLiteral("Unable to save:<p>beach.jpg"),
                      QStringLiteral("Unable to save:\nbeach.jpg    "), c.icon);
        EXPECT_TRUE(box.opened);
        EXPECT_TRUE(box.pageFile.isEmpty()) << "the box opens on no page";
        EXPECT_FALSE(plainBoxBeforeHtmlBox);
        ASSERT_EQ(ModalScript::messages().size(), 1u);
        const host::ui::MessageRecord& plain = ModalScript::messages()[0];
        EXPECT_EQ(plain.text, QStringLiteral("Unable to save:\nbeach.jpg    "));
        EXPECT_EQ(plain.caption, QStringLiteral("Orvane"));
        EXPECT_EQ(plain.icon, c.icon);
        EXPECT_EQ(plain.buttons, host::ui::MessageButtons::Ok);
        // The failed write must not have emptied or cut the page that was there, even with the
        // disk full.
        EXPECT_EQ(readFile(kWork + "message.htm"), QByteArray("earlier page"));
    }
}

TEST_F(HtmlMessageTest, AFailedWriteKeepsThePageFileTheBoxHad) {
    files::injectFailure(kWork, files::InjectedFailure::ReadOnly);
    CHtmlMessageDlg box;
    // The box is never opened here. A write that fails must return false and leave this name
    // alone, not switch to message.htm.
    box.SetPageFile(kWork + QStringLiteral("helps.htm"));
    EXPECT_FALSE(box.WriteMessagePage(QStringLiteral("text")));
    EXPECT_EQ(box.GetPageFile(), kWork + QStringLiteral("helps.htm"));
}

TEST_F(HtmlMessageTest, AQuestionIsAPlainYesNoBox) {
    // Answers are used up in the order given: yes for the first question, no for the second.
    ModalScript::answerMessage(host::ui::IDYES);
    ModalScript::answerMessage(host::ui::IDNO);
    EXPECT_TRUE(AskQuestion(QStringLiteral("Delete this picture?    ")));
    EXPECT_FALSE(AskQuestion(QStringLiteral("Delete this picture?    ")));
    ASSERT_EQ(ModalScript::messages().size(), 2u);
    EXPECT_EQ(ModalScript::messages()[0].caption, QStringLiteral("Orvane"));
    EXPECT_EQ(ModalScript::messages()[0].icon, MessageIcon::Question);
    EXPECT_EQ(ModalScript::messages()[0].buttons, host::ui::MessageButtons::YesNo);
}

TEST_F(HtmlMessageTest, PlacementFollowsTheScreen) {
    struct Case {
        const char* screen;
        int width, height;
        QPoint constructed, centred, bottomLeft;
    };
    // A new box is 300 by 200 and centred: (1024 - 300) / 2 = 362. Centring never goes below zero,
    // so 800 on a 640 wide screen gives 0 instead of -80. The bottom left place is 6 from the left
    // and 38 above the lower edge: 768 - 150 - 38 = 580. It has no such limit, so a box of 480 on
    // a 480 high screen lands at -38.
    const Case cases[] = {
        {"1024x768x32", 800, 150, {362, 284}, {112, 309}, {6, 580}},
        {"1024x768x32", 950, 360, {362, 284}, {37, 204}, {6, 370}},
        {"640x480x32", 800, 150, {170, 140}, {0, 165}, {6, 292}},
        {"640x480x32", 250, 480, {170, 140}, {195, 0}, {6, -38}},
        {"1280x1024x32", 185, 200, {490, 412}, {547, 412}, {6, 786}},
    };
    for (const Case& c : cases) {
        qputenv("ORVANE_SCREEN", c.screen);
        // Constructed after the screen is set, since the constructor already works out a position
        // from it.
        CHtmlMessageDlg box;
        EXPECT_EQ(QPoint(box.boxX, box.boxY), c.constructed) << c.screen;
        EXPECT_EQ(QSize(box.boxWidth, box.boxHeight), QSize(300, 200));
        box.boxWidth = c.width;
        box.boxHeight = c.height;
        box.CenterOnScreen(c.width, c.height);
        EXPECT_EQ(QPoint(box.boxX, box.boxY), c.centred)
            << c.screen << " " << c.width << "x" << c.height;
        // Takes the height from the box's own fields, which is why they are set above.
        box.PlaceBottomLeft(0, 0);
        EXPECT_EQ(QPoint(box.boxX, box.boxY), c.bottomLeft)
            << c.screen << " " << c.width << "x" << c.height;
    }
    // The loop ended on the largest screen, so the narrow one is chosen again for a box that is
    // really shown.
    qputenv("ORVANE_SCREEN", "640x480x32");
    OpenedBox shown;
    expectBox(&shown);
    ShowHtmlMessage(QStringLiteral("Narrow screen"));
    // The box keeps its 800 pixels and runs off the right side, but its left edge stays on the
    // screen.
    EXPECT_EQ(shown.geometry, QRect(0, 165, 800, 150));
    EXPECT_TRUE(shown.browserHasFocus);
}

TEST_F(HtmlMessageTest, KeysNeverEndTheBoxOnlyItsCloseButtonDoes) {
    // Both flags start at the value that fails, so a handler that never ran cannot pass the test.
    bool endedByKey = true;
    bool endedByClose = false;
    ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& box) {
        box.show();
        // Which widget gets a key depends on the focus, so the keys go to the box, the browser and
        // the widgets inside it.
        QList<QWidget*> targets = {&box, box.browser()};
        targets += box.browser()->findChildren<QWidget*>();
        for (QWidget* target : targets) {
            for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
                QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
                QApplication::sendEvent(target, &press);
                QApplication::sendEvent(target, &release);
            }
        }
        // Read before close(), which ends the box and would hide a key that had done so.
        endedByKey = box.isEnded();
        box.close();
        endedByClose = box.isEnded();
    });
    ShowHtmlMessage(QStringLiteral("Keys"));
    EXPECT_FALSE(endedByKey);
    EXPECT_TRUE(endedByClose);
}

TEST_F(HtmlMessageTest, TheBoxStaysOnItsOwnPages) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // An .htm page passes by its extension in either case, but not from a web address. The print
    // link has to match to the letter: another case or a semicolon at its end is refused.
    const Case cases[] = {
        {"", true},
        {"C:\\Program Files\\Orvane\\Albums\\message.htm", true},
        {"C:\\Program Files\\Orvane\\Albums\\HELP.HTM", true},
        {"javascript:window.print()", true},
        {"javascript:Window.Print()", false},
        {"javascript:window.print();", false},
        {"http://www.example.com/", false},
        {"http://www.example.com/page.html", false},
        {"http://www.example.com/page.htm", false},
        {"C:\\Pictures\\beach.jpg", false},
    };
    ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& box) {
        for (const Case& c : cases) {
            // Starts as false on each round, so a refusal is seen only when the box itself sets
            // it.
            bool cancel = false;
            // Emitting the browser's signal by hand asks the box for its decision without loading
            // a page.
            Q_EMIT box.browser()->BeforeNavigate2(QString::fromLatin1(c.url), &cancel);
            EXPECT_EQ(cancel, !c.allowed) << c.url;
        }
    });
    ShowHtmlMessage(QStringLiteral("Links"));
}

TEST_F(HtmlMessageTest, AHelpButtonShowsHelpPageCaptionedHelp) {
    OpenedBox box;
    expectBox(&box);
    ShowHelpPage(QStringLiteral("Red Eye Removal"),
                 {{QStringLiteral("black"), QStringLiteral("Drag a box.")}}, 900, 320);
    ASSERT_TRUE(box.opened);
    EXPECT_EQ(box.caption, QStringLiteral(" Help"));
    EXPECT_EQ(box.pageFile, kWork + QStringLiteral("help.htm"));
    // The size passed in is centred like that of a message: (1024 - 900) / 2 = 62 and (768 - 320)
    // / 2 = 224.
    EXPECT_EQ(box.geometry, QRect(62, 224, 900, 320));
    EXPECT_EQ(readFile(kWork + "help.htm"),
              QByteArray("<html><HEAD><TITLE></TITLE></HEAD><body bgcolor=\"white\" link=\"white\" "
                         "vlink=\"white\" "
                         "alink=\"white\" scroll=\"no\" oncontextmenu=\"return false\"><font "
                         "color=\"navy\" size=\"5\" "
                         "face=\"Verdana\"><b><u>Red Eye Removal</u></b></font><p><font "
                         "color=\"black\" size=\"4\" "
                         "face=\"Arial\"><b>Drag a box.</b></font><p><A "
                         "HREF=\"javascript:window.print()\"><font "
                         "color=\"green\" size=\"4\" face=\"Arial\"><b>Print "
                         "Help</b></font></A><p><br></body></html>"));
}

// help.htm is written by every preview of the program too: a help page that
// cannot be written would open on another dialog's page. The window says so
// instead, through the message box (or, when message.htm fails as well, the
// plain one), and the failed-resize list keeps its names that way.
TEST_F(HtmlMessageTest, AHelpPageThatCannotBeWrittenIsReportedNotShownStale) {
    // Wrapped in functions so that the table can hold the calls and the loop can run them after
    // the failure is in place.
    const auto help = [] {
        ShowHelpPage(QStringLiteral("Transfer Pictures"),
                     {{QStringLiteral("black"), QStringLiteral("Pick a card.")}}, 840, 350);
    };
    const auto failedList = [] {
        ShowFailedResizeList({QStringLiteral("a<b>.jpg"), QStringLiteral("c.jpg")});
    };
    const QString freeSpace = QStringLiteral("Please free some space on your hard drive first.");
    struct Case {
        const char* name;
        std::function<void()> show;
        QString failing;     // the path made read-only
        QString messageHtml; // what message.htm then holds; empty when it fails too
        QString plain;       // the plain box's text; empty when none opens
    };
    // Failing help.htm alone leaves message.htm writable, so the message box can still tell the
    // user; failing the folder stops both pages. File names are escaped for the page, where a<b>
    // would be read as a tag, but stand as they are in the plain box. There the names are parted
    // by line breaks instead of <br>.
    const Case cases[] = {
        {"help, help.htm alone", help, kWork + "help.htm", freeSpace, QString()},
        {"help, the work folder", help, kWork, QString(), freeSpace + QStringLiteral("    ")},
        {"failed list, help.htm alone", failedList, kWork + "help.htm",
         QStringLiteral("Failed To Resize:<p>a&lt;b&gt;.jpg<br>c.jpg"), QString()},
        {"failed list, the work folder", failedList, kWork, QString(),
         QStringLiteral("Failed To Resize:\na<b>.jpg\nc.jpg    ")},
    };
    for (const Case& c : cases) {
        files::clearInjectedFailures();
        ModalScript::clearRecords();
        // Known contents in both files, written before the failure is set, show afterwards which
        // of them was touched.
        writeFile(kWork + "help.htm", "another dialog's preview");
        writeFile(kWork + "message.htm", "earlier message");
        files::injectFailure(c.failing, files::InjectedFailure::ReadOnly);
        OpenedBox box;
        QByteArray message;
        ModalScript::expect<CHtmlMessageDlg>([&](CHtmlMessageDlg& dialog) {
            box.opened = true;
            box.caption = dialog.windowTitle();
            box.pageFile = dialog.GetPageFile();
            // Taken while the box is open, so it is the page the user would be looking at.
            message = readFile(kWork + "message.htm");
        });
        if (!c.plain.isEmpty())
            ModalScript::answerMessage(host::ui::IDOK);
        c.show();
        EXPECT_TRUE(box.opened) << c.name;
        // The caption tells the boxes apart: a help page has " Help" and the list " Failed To
        // Resize:", so " Orvane" means that the message box opened instead.
        EXPECT_EQ(box.caption, QStringLiteral(" Orvane")) << c.name << ": no box on help.htm";
        if (c.plain.isEmpty()) {
            // MessagePageText wraps the text in the page's fixed markup, so the table needs to
            // state the inner part alone.
            EXPECT_EQ(QString::fromUtf8(message), MessagePageText(c.messageHtml)) << c.name;
            EXPECT_TRUE(ModalScript::messages().empty()) << c.name;
        } else {
            EXPECT_TRUE(box.pageFile.isEmpty()) << c.name;
            ASSERT_EQ(ModalScript::messages().size(), 1u) << c.name;
            EXPECT_EQ(ModalScript::messages()[0].text, c.plain) << c.name;
            EXPECT_EQ(ModalScript::messages()[0].caption, QStringLiteral("Orvane")) << c.name;
        }
        // Holds in all four cases: the other dialog's page is neither shown nor damaged.
        EXPECT_EQ(readFile(kWork + "help.htm"), QByteArray("another dialog's preview")) << c.name;
    }
}

TEST_F(HtmlMessageTest, TheFailedResizeListIsASmallScrollingBox) {
    OpenedBox box;
    expectBox(&box);
    ShowFailedResizeList({QStringLiteral("a<b>.jpg")});
    ASSERT_TRUE(box.opened);
    EXPECT_EQ(box.caption, QStringLiteral(" Failed To Resize:"));
    // 250 by 350, centred: (1024 - 250) / 2 = 387 and (768 - 350) / 2 = 209.
    EXPECT_EQ(box.geometry, QRect(387, 209, 250, 350));
    const QByteArray page = readFile(kWork + "help.htm");
    // Other pages here are written with scroll="no"; a list of names can grow longer than its box.
    EXPECT_TRUE(page.contains("scroll=\"yes\"")) << page.constData();
    EXPECT_TRUE(page.contains("<b>a&lt;b&gt;.jpg</b>")) << page.constData();
}

TEST_F(HtmlMessageTest, TheShortcutsPanelOpensModelessBesideItsOwner) {
    QWidget owner;
    auto* panel = new CHtmlMessageDlg(&owner);
    // The size comes before the placing, which subtracts the height: 768 - 200 - 38 = 530.
    panel->boxWidth = 185;
    panel->boxHeight = 200;
    panel->PlaceBottomLeft(0, 0);
    panel->SetCaption(QStringLiteral(" Shortcuts"));
    panel->SetPageFile(kWork + QStringLiteral("helps.htm"));
    // Returns with the panel still open, so the checks follow directly and no ModalScript handler
    // is needed.
    panel->CreateModeless();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(QRect(panel->frameGeometry().topLeft(), panel->size()), QRect(6, 530, 185, 200));
    EXPECT_EQ(panel->windowTitle(), QStringLiteral(" Shortcuts"));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(panel, &escape);
    EXPECT_TRUE(panel->isVisible());
    // Deleted before its owner goes out of scope. Qt then takes it off the owner's list of
    // children, so it is not deleted a second time.
    delete panel;
}
