/*
 * Drives the CWebBrowser2 control with a real web engine: pages are written under Windows paths,
 * opened with Navigate or by clicking a link, and judged by the control's signals and by scripts
 * run inside the page. Loads, script results and prints arrive later through the event loop, so a
 * spy or handler is in place before the action that sets it off, and waits end after kTimeout. A
 * BeforeNavigate2 handler decides through its cancel flag whether a navigation goes on. Printing
 * is checked by reading the text back out of the PDF it writes.
 */
#include "CWebBrowser2.h"

#include "HtmlEscape.h"
#include "PageGuard.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "ui/ModalScript.h"
#include "web/DriveUrls.h"
#include "web/WebView.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <memory>
#include <optional>

using host::ui::ModalScript;

namespace {

// In milliseconds, so half a minute for each single wait.
constexpr int kTimeout = 30000;

const QString kFirst = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\first.htm");
// In a URL a # starts the fragment and a blank has to be escaped, so reaching this page shows that
// the path came through whole.
const QString kNext = QStringLiteral("C:\\Other Pages #1\\next.htm");

// A link filling a known box of the page, so a click there follows it.
QByteArray linkAt(int top, const char* href, const char* text) {
    // The link is 40 pixels high, so with top 0 a click at y 10 hits it, and with top 100 a click
    // at y 110 does. The href and text go in unescaped and must already be valid HTML.
    return QByteArray("<a href=\"") + href +
           "\" style=\"position:absolute; left:0; width:300px; height:40px; top:" +
           QByteArray::number(top) + "px\">" + text + "</a>";
}

// The text of a PDF, or nothing when it is not one.
QString pdfText(const QString& linuxFile) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {linuxFile, QStringLiteral("-")});
    // A tool that cannot be started, one that takes too long and one that exits with an error all
    // end here. The caller's search for text in the null string then fails as an ordinary
    // expectation.
    if (!process.waitForFinished(kTimeout) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class CWebBrowser2Test : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        browser_ = std::make_unique<CWebBrowser2>();
        // Large enough to hold the points clicked at, x 20 with y 10 or 110, without scrolling.
        browser_->resize(400, 300);
        browser_->show();
    }
    void TearDown() override {
        // The control goes before the base class takes down the machine that its pages live on.
        browser_.reset();
        // The variable belongs to the whole process, so leaving it set would change how later
        // tests print.
        qunsetenv("ORVANE_PRINT_TO_PDF");
        MachineTest::TearDown();
    }

    // True only when NavigateComplete arrives in time and its first argument says the load
    // succeeded; a timeout and a failed load both give false.
    bool show(const QString& page) {
        QSignalSpy complete(browser_.get(), &CWebBrowser2::NavigateComplete);
        browser_->Navigate(page);
        return complete.wait(kTimeout) && complete.last().at(0).toBool();
    }

    // The engine's view inside the control, which the page renders in.
    host::web::WebView* engine() const {
        return browser_->view()->findChild<host::web::WebView*>();
    }

    QString title() {
        // Shared with the callback, which may come after a timed-out wait.
        auto result = std::make_shared<std::optional<QString>>();
        engine()->page()->runJavaScript(
            QStringLiteral("document.title"),
            [result](const QVariant& value) { *result = value.toString(); });
        // qWaitFor runs the event loop, without which the callback could not arrive. A timeout is
        // recorded as a failure and the test goes on with an empty title.
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, kTimeout));
        return result->value_or(QString());
    }

    // The text a script gives, split into its lines.
    QStringList scriptLines(const QString& script) {
        auto result = std::make_shared<std::optional<QString>>();
        engine()->page()->runJavaScript(
            script, [result](const QVariant& value) { *result = value.toString(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, kTimeout));
        return result->value_or(QString()).split(u'\n');
    }

    void clickAt(int y) {
        // QWebEngineView receives its input through a child widget, its focus proxy, so a click
        // sent to the view itself would not reach the page.
        QWidget* page = engine() ? engine()->focusProxy() : nullptr;
        ASSERT_NE(page, nullptr);
        QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(20, y));
    }

    std::unique_ptr<CWebBrowser2> browser_;
};

TEST_F(CWebBrowser2Test, NavigateIsReportedAndBusyUntilThePageHasLoaded) {
    writeFile(kFirst, "<html><head><title>first</title></head><body></body></html>");
    QStringList reported;
    // Captured by reference, so setting it to false later lets the next navigation through the
    // same handler.
    bool cancel = true;
    QObject owner; // ends the connection before what it captures goes
    QObject::connect(browser_.get(), &CWebBrowser2::BeforeNavigate2, &owner,
                     [&](const QString& url, bool* cancelFlag) {
                         reported.append(url);
                         *cancelFlag = cancel;
                     });
    QSignalSpy begun(browser_.get(), &CWebBrowser2::DownloadBegin);
    QSignalSpy done(browser_.get(), &CWebBrowser2::DownloadComplete);

    // Cancelled: the view stays where it was and is not busy.
    browser_->Navigate(kFirst);
    // The report is waited for because it may come after Navigate has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, kTimeout));
    EXPECT_EQ(reported, QStringList{kFirst});
    EXPECT_FALSE(browser_->GetBusy());
    EXPECT_EQ(begun.count(), 0);

    cancel = false;
    QSignalSpy complete(browser_.get(), &CWebBrowser2::NavigateComplete);
    browser_->Navigate(kFirst);
    // Busy at once, before the event loop has had a chance to load anything.
    EXPECT_TRUE(browser_->GetBusy());
    ASSERT_TRUE(complete.wait(kTimeout));
    EXPECT_TRUE(complete.last().at(0).toBool());
    EXPECT_FALSE(browser_->GetBusy());
    // One begin and one complete for two calls of Navigate: the cancelled one added neither.
    EXPECT_EQ(begun.count(), 1);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(browser_->LocationURL(), kFirst);
    EXPECT_EQ(title(), QStringLiteral("first"));
}

TEST_F(CWebBrowser2Test, ALinkIsReportedByItsWindowsPathAndCancelKeepsThePage) {
    writeFile(kFirst, "<html><head><title>first</title></head><body>" +
                          linkAt(0, "C:\\Other Pages #1\\next.htm", "next") + "</body></html>");
    writeFile(kNext, "<html><head><title>next</title></head><body></body></html>");
    // Loaded before the handler is connected, so this navigation is not reported and the list
    // holds nothing but clicks.
    ASSERT_TRUE(show(kFirst));

    QStringList reported;
    bool cancel = true;
    QObject owner; // ends the connection before what it captures goes
    QObject::connect(browser_.get(), &CWebBrowser2::BeforeNavigate2, &owner,
                     [&](const QString& url, bool* cancelFlag) {
                         reported.append(url);
                         *cancelFlag = cancel;
                     });
    QSignalSpy begun(browser_.get(), &CWebBrowser2::DownloadBegin);
    clickAt(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, kTimeout));
    // The link is reported as the Windows path written in the page, not as a file URL with
    // escapes.
    EXPECT_EQ(reported, QStringList{kNext});
    EXPECT_EQ(title(), QStringLiteral("first"));
    EXPECT_EQ(browser_->LocationURL(), kFirst);
    EXPECT_EQ(begun.count(), 0);

    cancel = false;
    QSignalSpy complete(browser_.get(), &CWebBrowser2::NavigateComplete);
    clickAt(10);
    ASSERT_TRUE(complete.wait(kTimeout));
    EXPECT_EQ(browser_->LocationURL(), kNext);
    EXPECT_EQ(title(), QStringLiteral("next"));
}

TEST_F(CWebBrowser2Test, ThePrintLinkIsReportedAndPrintsThroughThePrintDialog) {
    // The help page's own link, and one that differs from it only in case.
    writeFile(kFirst, "<html><HEAD><TITLE></TITLE></HEAD><body>" +
                          linkAt(0, "javascript:window.print()", "Print Help") +
                          linkAt(100, "JAVASCRIPT:WINDOW.PRINT()", "Shouting") +
                          "<p style=\"margin-top:200px\">Help text to print</p></body></html>");
    ASSERT_TRUE(show(kFirst));
    QStringList reported;
    QObject owner; // ends the connection before what it captures goes
    // The real guard decides here. For this owner it cancels the upper-case link and lets the
    // exact one through to the print dialog.
    QObject::connect(browser_.get(), &CWebBrowser2::BeforeNavigate2, &owner,
                     [&](const QString& url, bool* cancel) {
                         reported.append(url);
                         *cancel = PageGuardCancels(PageOwner::HtmlMessageBox, url);
                     });

    clickAt(110);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, kTimeout));
    EXPECT_EQ(reported.last(), QStringLiteral("JAVASCRIPT:WINDOW.PRINT()"));

    const QString pdf = QStringLiteral("C:\\Printed\\help.pdf");
    // The folder is created first so that the PDF has a place to be written to.
    QDir().mkpath(linuxPath(QStringLiteral("C:\\Printed")));
    ModalScript::answerPicker({pdf});
    QSignalSpy complete(browser_.get(), &CWebBrowser2::PrintComplete);
    clickAt(10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() == 2; }, kTimeout));
    EXPECT_EQ(reported.last(), QStringLiteral("javascript:window.print()"));
    // Printing may already have finished during the wait above. The count is looked at first,
    // since waiting would need yet another signal.
    ASSERT_TRUE(complete.count() > 0 || complete.wait(kTimeout));
    EXPECT_TRUE(complete.first().at(0).toBool());
    EXPECT_TRUE(pdfText(linuxPath(pdf)).contains(u"Help text"));
    // Only the followed link asked for a printer.
    EXPECT_EQ(ModalScript::pickers().size(), 1u);
}

TEST_F(CWebBrowser2Test, PrintingWithThePdfPrinterWritesThePageShown) {
    writeFile(kFirst, "<html><body><h1>Printed page</h1></body></html>");
    ASSERT_TRUE(show(kFirst));
    const QString pdf = QDir(root()).filePath(QStringLiteral("out.pdf"));
    // The variable takes a Linux path, unlike the picker's answer in the test above, and no picker
    // is scripted here.
    qputenv("ORVANE_PRINT_TO_PDF", QFile::encodeName(pdf));
    QSignalSpy complete(browser_.get(), &CWebBrowser2::PrintComplete);
    // Returns true while the printing is still running, which is why the second call straight
    // after it finds the printer busy.
    EXPECT_TRUE(browser_->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER));
    // One printing at a time.
    EXPECT_FALSE(browser_->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER));
    ASSERT_TRUE(complete.wait(kTimeout));
    EXPECT_TRUE(complete.first().at(0).toBool());
    EXPECT_TRUE(pdfText(pdf).contains(u"Printed page"));
    // Only printing with the prompt is offered.
    EXPECT_FALSE(browser_->ExecWB(OLECMDID_PRINT, 2));
    // The two refused calls reported no completion of their own.
    EXPECT_EQ(complete.count(), 1);
}

TEST_F(CWebBrowser2Test, ACancelledPrintDialogIsNoFailure) {
    writeFile(kFirst, "<html><body>page</body></html>");
    ASSERT_TRUE(show(kFirst));
    // An empty list is the user cancelling the dialog. ExecWB still returns true, because the
    // command itself was carried out.
    ModalScript::answerPicker({});
    EXPECT_TRUE(browser_->ExecWB(OLECMDID_PRINT, OLECMDEXECOPT_PROMPTUSER));
    ASSERT_EQ(ModalScript::pickers().size(), 1u);
    EXPECT_EQ(ModalScript::pickers().front().kind, host::ui::PickerKind::Print);
}

// Every picture a page names, and every link, reaches the very file the
// program wrote into it, whatever the Linux name of that file holds.
TEST_F(CWebBrowser2Test, SourcesAndLinksReachExactlyTheFileNamed) {
    // Each name holds something that a URL or HTML could misread, or letters beyond ASCII. One
    // decoding too many would turn the second name into the third, which also exists, and %41.png
    // into A.png, which does not.
    const QString linuxNames[] = {
        QStringLiteral("percent%name.png"),
        QStringLiteral("percent%20name.png"),
        QStringLiteral("percent name.png"), // what "%20" would mean in a URL
        QStringLiteral("%41.png"),
        QStringLiteral("hash#1.png"),
        QStringLiteral("what?.png"),
        QStringLiteral("A&B.png"),
        QStringLiteral("it's.png"),
        QStringLiteral("say \"hi\".png"),
        QStringLiteral("<b>bold.png"),
        QStringLiteral("a>b.png"),
        QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xc3\x85.png"),
        QString::fromUtf8("\xe5\x86\x99\xe7\x9c\x9f.png"),
        QStringLiteral(" leading blank.png"),
    };
    const QString folder = linuxPath(QStringLiteral("C:\\Pics"));
    QDir().mkpath(folder);
    QStringList paths;
    QStringList expectedSizes;
    for (int i = 0; i < int(std::size(linuxNames)); ++i) {
        QFile file(folder + u'/' + linuxNames[i]);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << linuxNames[i].toStdString();
        // Each picture has its own size, from 10x5 for the first to 23x18 for the last, so an
        // image that loaded a neighbour's file is noticed.
        file.write(testpictures::encoded(10 + i, 5 + i, "PNG"));
        file.close();
        paths << host::files::windowsPath(file.fileName());
        expectedSizes << QStringLiteral("%1x%2").arg(10 + i).arg(5 + i);
    }
    QString html = QStringLiteral("<html><body>");
    // The same path is written in two ways: as a URL inside the attributes, and as escaped text
    // between the tags.
    for (const QString& path : paths) {
        html += QStringLiteral("<img src=\"") + PageUrlText(path) +
                QStringLiteral("\"><a href=\"") + PageUrlText(path) + QStringLiteral("\">") +
                HtmlEscape(path.section(u'\\', -1)) + QStringLiteral("</a>");
    }
    const QString page = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\names.htm");
    writeFile(page, (html + QStringLiteral("</body></html>")).toUtf8());
    ASSERT_TRUE(show(page));

    // naturalWidth is the size of the picture itself, not of its box on the page, and is 0 when
    // the picture did not load.
    const QStringList sizes =
        scriptLines(QStringLiteral("Array.from(document.images).map(i => i.naturalWidth + 'x' + "
                                   "i.naturalHeight).join('\\n')"));
    const QStringList links =
        scriptLines(QStringLiteral("Array.from(document.links).map(a => a.href).join('\\n')"));
    const QStringList shown = scriptLines(
        QStringLiteral("Array.from(document.links).map(a => a.textContent).join('\\n')"));
    // The loop below uses one index for all the lists, so a missing line must stop the test here.
    ASSERT_EQ(sizes.size(), paths.size());
    ASSERT_EQ(links.size(), paths.size());
    ASSERT_EQ(shown.size(), paths.size());
    for (int i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(linuxNames[i].toStdString());
        EXPECT_EQ(sizes[i], expectedSizes[i]);
        // a.href is the address as the engine resolved it. Turning it back into a Windows path has
        // to give exactly the path written into the page.
        EXPECT_EQ(host::web::windowsPathForUrl(QUrl(links[i])), paths[i]) << links[i].toStdString();
        // The link text was made from the Windows path, yet it shows the name as Linux has it.
        EXPECT_EQ(shown[i], linuxNames[i]);
    }
}
