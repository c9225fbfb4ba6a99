#include "web/WebView.h"

#include "ScreenShots.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "web/DriveUrls.h"
#include "web/PageScripts.h"
#include "web/ViewSnapshot.h"

#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <memory>
#include <optional>

using host::web::WebView;

namespace {

constexpr int kTimeout = 30000;

} // namespace

class WebViewTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        view_ = std::make_unique<WebView>();
        view_->resize(400, 300);
        view_->show();
    }
    void TearDown() override {
        view_.reset();
        MachineTest::TearDown();
    }

    // Navigates and waits for the page; true when it loaded.
    bool show(const QString& page) {
        QSignalSpy finished(view_.get(), &WebView::loadingFinished);
        view_->navigate(page);
        return finished.wait(kTimeout) && finished.last().at(0).toBool();
    }

    QVariant evaluate(const QString& script) {
        // Shared with the callback, which may come after a timed-out wait.
        auto result = std::make_shared<std::optional<QVariant>>();
        view_->page()->runJavaScript(script, [result](const QVariant& value) { *result = value; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result->has_value(); }, kTimeout))
            << script.toStdString();
        return result->value_or(QVariant());
    }

    std::unique_ptr<WebView> view_;
};

TEST_F(WebViewTest, PicturesNamedByWindowsPathsLoad) {
    struct Case {
        QString source; // as the page names it
        QString file;   // where the picture is
        QSize size;
    };
    const QString page = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\page.htm");
    const QString cat = QStringLiteral("C:\\Program Files\\Orvane\\cat.png");
    // Another drive than the page's own: Z: holds the machine's root folder.
    const QString far = host::files::windowsPath(QDir(root()).filePath(QStringLiteral("far.png")));
    ASSERT_TRUE(far.startsWith(u"Z:\\")) << far.toStdString();
    const QString names = QString::fromUtf8("C:\\My Pics\\\xc3\xa9t\xc3\xa9 100%.jpg");
    const QString hashNames = QString::fromUtf8("C:\\My Pics #2\\\xc3\xa9t\xc3\xa9 100%.jpg");
    const Case cases[] = {
        {cat, cat, QSize(37, 23)},
        {QStringLiteral("c:\\program files\\ORVANE\\cat.png"), cat, QSize(37, 23)},
        {names, names, QSize(41, 29)},
        {hashNames, hashNames, QSize(43, 31)},
        {QStringLiteral("rel.png"), QStringLiteral("C:\\Program Files\\Orvane\\Albums\\rel.png"),
         QSize(13, 7)},
        {far, far, QSize(19, 17)},
    };
    QString html = QStringLiteral("<html><body>");
    for (const Case& c : cases) {
        if (!host::files::exists(c.file))
            writeFile(c.file, testpictures::encoded(c.size.width(), c.size.height(),
                                                    c.file.endsWith(u"jpg") ? "JPG" : "PNG"));
        html += QStringLiteral("<img src=\"") + host::web::pageReferenceForWindowsPath(c.source) +
                QStringLiteral("\">");
    }
    writeFile(page, (html + QStringLiteral("</body></html>")).toUtf8());

    ASSERT_TRUE(show(page));
    const QStringList sizes =
        evaluate(QStringLiteral("Array.from(document.images).map(i => i.naturalWidth + 'x' + "
                                "i.naturalHeight).join(',')"))
            .toString()
            .split(u',');
    ASSERT_EQ(sizes.size(), int(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QSize size = cases[i].size;
        EXPECT_EQ(sizes[int(i)].toStdString(),
                  QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString())
            << cases[i].source.toStdString();
    }
}

TEST_F(WebViewTest, PageEnterTransitionRevealsTheNewPageAndEnds) {
    writeFile(QStringLiteral("C:\\Pages\\old.htm"),
              "<html><body bgcolor=\"maroon\"></body></html>");
    writeFile(QStringLiteral("C:\\Pages\\new.htm"),
              "<html><head><META http-equiv=\"Page-Enter\" "
              "CONTENT=\"RevealTrans(Duration=1,Transition=6)\"><title>Picture</title></head>"
              "<body bgcolor=\"navy\"></body></html>");
    ASSERT_TRUE(show(QStringLiteral("C:\\Pages\\old.htm")));
    EXPECT_FALSE(view_->transitionRunning());

    QSignalSpy ended(view_.get(), &WebView::transitionFinished);
    ASSERT_TRUE(show(QStringLiteral("C:\\Pages\\new.htm")));
    // The previous page lies over the new one until the reveal has run.
    EXPECT_TRUE(view_->transitionRunning());
    ASSERT_TRUE(ended.wait(kTimeout));
    EXPECT_FALSE(view_->transitionRunning());

    // A page without a transition shows at once.
    ASSERT_TRUE(show(QStringLiteral("C:\\Pages\\old.htm")));
    EXPECT_FALSE(view_->transitionRunning());
}

// The engine's surface is white until its first frame: a view shows its
// page background in the meantime, with the first page's reveal and
// without one, and the page itself once it has drawn.
TEST_F(WebViewTest, TheFirstPageShowsOverThePageBackgroundNotWhite) {
    const QByteArray transition = "<META http-equiv=\"Page-Enter\" "
                                  "CONTENT=\"RevealTrans(Duration=0.5,Transition=3)\">";
    for (const QByteArray& head : {QByteArray(), transition}) {
        SCOPED_TRACE(head.toStdString());
        view_ = std::make_unique<WebView>();
        view_->resize(400, 300);
        view_->setPageBackground(Qt::black);
        view_->show();
        writeFile(QStringLiteral("C:\\Pages\\first.htm"),
                  "<html><head>" + head + "</head><body bgcolor=\"navy\"></body></html>");
        QSignalSpy finished(view_.get(), &WebView::loadingFinished);
        view_->navigate(QStringLiteral("C:\\Pages\\first.htm"));
        int whites = 0;
        const bool navy = QTest::qWaitFor(
            [&] {
                const QColor seen = view_->grab(QRect(200, 150, 1, 1)).toImage().pixelColor(0, 0);
                whites += seen.lightness() > 200;
                return !finished.isEmpty() && !view_->transitionRunning() &&
                       seen == QColor(0, 0, 128);
            },
            kTimeout);
        EXPECT_TRUE(navy);
        EXPECT_EQ(whites, 0);
    }
}

// The engine draws into a widget of its own inside the view: a page that
// draws anew is seen, and the picture taken of it ahead is dropped.
TEST_F(WebViewTest, APictureTakenAheadIsDroppedWhenThePageDrawsAnew) {
    writeFile(QStringLiteral("C:\\Pages\\still.htm"),
              "<html><body bgcolor=\"navy\"></body></html>");
    host::web::ViewSnapshot snapshot;
    snapshot.watch(view_.get());
    snapshot.setWanted(true);
    ASSERT_TRUE(show(QStringLiteral("C:\\Pages\\still.htm")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return snapshot.ready(); }, kTimeout));
    evaluate(QStringLiteral("document.body.style.background = 'maroon'; 1"));
    // Dropped, it gives way to the page as it draws now, or to a picture
    // taken anew of that; kept, it would show the page navy for ever.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return snapshot.picture().toImage().pixelColor(200, 150) == QColor(128, 0, 0); },
        kTimeout));
}

// The engine's word on the largest picture in sight, asked for frame by
// frame until it has made up its mind: a picture comes to be told shown, and
// is in the view whole by then; one the engine leaves out of its reports
// (covering the whole view, smaller than a text it reported) is told
// nothing of, so that the owner looks at the view for itself.
TEST_F(WebViewTest, ThePaintReportTellsWhenTheEngineHasShownThePicture) {
    using host::web::PictureShown;
    const QColor red(230, 20, 20);
    writeFile(QStringLiteral("C:\\Pages\\red.jpg"), testpictures::encoded(1600, 1200, "JPG", red));
    const QByteArray words = QByteArray("<p style=\"font-size:40px\">") +
                             QByteArray("Many words in a large type. ").repeated(3) + "</p>";
    struct Case {
        const char* name;
        QByteArray body;
        PictureShown told;
    };
    const Case cases[] = {
        {"a picture in the view", "<img src=\"red.jpg\" width=\"320\" height=\"240\">",
         PictureShown::Shown},
        {"one covering the whole view",
         "<img src=\"red.jpg\" width=\"800\" height=\"600\" style=\"display:block\">",
         PictureShown::Untold},
        {"one smaller than the text beside it",
         "<img src=\"red.jpg\" width=\"32\" height=\"24\">" + words, PictureShown::Untold},
    };
    int token = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("C:\\Pages\\picture.htm"),
                  "<html><body style=\"margin:0\" bgcolor=\"black\">" + c.body + "</body></html>");
        ASSERT_TRUE(show(QStringLiteral("C:\\Pages\\picture.htm")));
        std::optional<host::web::PaintReport> report;
        const QMetaObject::Connection reports = QObject::connect(
            view_.get(), &WebView::pagePainted, view_.get(),
            [&](int painted, const QRect& picture, const QColor& behind, PictureShown shown) {
                if (painted == token)
                    report = host::web::PaintReport{painted, picture, behind, shown};
            });
        const bool decided = QTest::qWaitFor(
            [&] {
                if (report && report->shown != PictureShown::Awaited)
                    return true;
                report.reset();
                view_->awaitPaint(++token, 1);
                return QTest::qWaitFor([&] { return report.has_value(); }, kTimeout) &&
                       report->shown != PictureShown::Awaited;
            },
            kTimeout);
        QObject::disconnect(reports);
        ASSERT_TRUE(decided);
        EXPECT_FALSE(report->picture.isEmpty());
        EXPECT_EQ(report->shown, c.told);
        if (c.told == PictureShown::Shown) {
            const QImage frame = view_->grab(report->picture).toImage();
            // Its last rows too: the engine draws a large picture from the top.
            const QColor bottom = frame.pixelColor(frame.width() / 2, frame.height() - 2);
            EXPECT_TRUE(near(bottom, red)) << bottom.name().toStdString();
        }
    }
}

TEST_F(WebViewTest, NothingIsFetchedFromTheNetwork) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QString remote = QStringLiteral("http://127.0.0.1:%1/x.png").arg(server.serverPort());
    writeFile(QStringLiteral("C:\\Pages\\dot.png"), testpictures::encoded(5, 3, "PNG"));
    writeFile(QStringLiteral("C:\\Pages\\remote.htm"),
              QStringLiteral("<html><body><img src=\"%1\"><img src=\"dot.png\"></body></html>")
                  .arg(remote)
                  .toUtf8());
    ASSERT_TRUE(show(QStringLiteral("C:\\Pages\\remote.htm")));
    EXPECT_EQ(evaluate(QStringLiteral("document.images[0].naturalWidth + ',' + "
                                      "document.images[1].naturalWidth"))
                  .toString(),
              QStringLiteral("0,5"));
    EXPECT_FALSE(server.hasPendingConnections());

    // Not even as the page itself, when nothing cancels the navigation.
    QSignalSpy finished(view_.get(), &WebView::loadingFinished);
    view_->navigate(remote);
    ASSERT_TRUE(finished.wait(kTimeout));
    EXPECT_FALSE(finished.last().at(0).toBool());
    EXPECT_FALSE(server.hasPendingConnections());
}

TEST_F(WebViewTest, PagesGetWhatTheOldEngineGaveThem) {
    writeFile(QStringLiteral("C:\\Pages\\music.wav"), QByteArray());
    writeFile(QStringLiteral("C:\\Pages\\album.htm"),
              "<html><head><title>Picture</title></head>"
              "<body bgcolor=\"black\" scroll=\"no\" oncontextmenu=\"return false\">"
              "<BGSOUND SRC=\"C:\\Pages\\music.wav\" LOOP=INFINITE>"
              "<div style=\"height:5000px\">tall</div>"
              "<SCRIPT Language=\"Javascript1.2\">\n"
              "var offsettop=258;\n"
              "document.write('<span ID=\"object1\" STYLE=\"Position:absolute; "
              "Top:'+offsettop+'; Left:11;\">caption</span>');\n"
              "function makeStatic()\n{\n"
              "object1.style.pixelTop=document.body.scrollTop+offsettop;\n}\n"
              "window.onload=makeStatic\n"
              "</SCRIPT></body></html>");
    ASSERT_TRUE(show(QStringLiteral("C:\\Pages\\album.htm")));
    struct Case {
        const char* script;
        const char* expected;
    };
    const Case cases[] = {
        // scroll="no": no scroll bars; what does not fit is cut off.
        {"getComputedStyle(document.body).overflow", "hidden"},
        {"window.innerWidth === document.documentElement.clientWidth", "true"},
        // The old pixel properties, read and written, and the body's scroll
        // position, as the caption script of the album pages uses them.
        {"object1.style.top", "258px"},
        {"object1.style.pixelTop", "258"},
        {"object1.style.pixelLeft = 40.4; object1.style.left", "40px"},
        {"window.scrollTo(0, 400); document.body.scrollTop", "400"},
        {"makeStatic(); object1.style.pixelTop", "658"},
        // The background sound plays for ever from its own file.
        {"var a = document.querySelector('audio'); a.loop + ' ' + a.autoplay", "true true"},
        {"document.querySelector('audio').src", "c:/Pages/music.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(evaluate(QString::fromLatin1(c.script)).toString().toStdString(), c.expected)
            << c.script;
    }
}
