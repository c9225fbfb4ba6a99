/*
 * Opens the picture information window on prepared pictures and checks its rows, the HTML page it
 * writes and what closes it. Each test queues a script with ModalScript::expect and then calls
 * DoModal(); the script runs against the live window, and what must outlast it goes out through
 * captured locals. SetPicturePath() names the file watched for removal, SetWorkingCopyPath() the
 * file the rows are read from, and the two differ in the last test alone. The page lands at one
 * fixed path, so a later window overwrites an earlier one's page.
 */
#include "CExtendedPictureInfoDlg.h"
#include "CWebBrowser2.h"
#include "ExifFixture.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "ui/ModalScript.h"
#include "web/PageView.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>

using host::ui::ModalScript;
using namespace exiffixture;

namespace {

const QString kHelpPage = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\help.htm");

// The rationals are chosen so that their rounding shows in the rows: 1/60 appears as 0.017 sec,
// 28/10 as f/2.8 and 58/10 as 5.8 mm. An empty make drops the model too, which leaves valid EXIF
// with neither name.
QByteArray cameraJpeg(const std::string& make) {
    Directory exif;
    exif.entries = {rational(0x829A, 1, 60), rational(0x829D, 28, 10), shortValue(0x8822, 2),
                    rational(0x9102, 2, 1), rational(0x920A, 58, 10)};
    Directory first;
    if (!make.empty())
        first.entries = {ascii(0x010F, make), ascii(0x0110, "PowerShot A80")};
    first.entries.push_back(rational(0x011A, 72, 1));
    first.entries.push_back(rational(0x011B, 72, 1));
    first.entries.push_back(shortValue(0x0128, 2));
    first.subdirectories = {{0x8769, exif}};
    return jpeg(exifSegment(tiff(Order::Intel, first)));
}

class ExtendedPictureInfoTest : public MachineTest {
protected:
    // Opens the window on a picture and returns the labels of its rows and
    // the page it wrote.
    QStringList open(const QString& watched, const QString& read, QByteArray* page = nullptr) {
        QStringList labels;
        // Removes the page of an earlier call, so that what is read below was written by this
        // window.
        QFile::remove(linuxPath(kHelpPage));
        ModalScript::expect<CExtendedPictureInfoDlg>([&](CExtendedPictureInfoDlg& info) {
            // Label and value are joined without a separator, so the expected strings carry the
            // label's own colon and spacing, such as the two spaces in "Focal Length:  5.8 mm".
            for (const ExifInfoRow& row : info.rows())
                labels << row.label + row.valueHtml;
            EXPECT_EQ(info.pagePath(), kHelpPage);
            EXPECT_FALSE(info.summary().thumbnail);
        });
        CExtendedPictureInfoDlg info;
        info.SetPicturePath(watched);
        info.SetWorkingCopyPath(read);
        info.DoModal();
        if (page)
            *page = readFile(kHelpPage);
        return labels;
    }
};

TEST_F(ExtendedPictureInfoTest, ACameraPictureShowsItsRowsAndPrintLink) {
    // The ampersand checks the escaping: the row value and the page must both hold &amp; in place
    // of the raw character.
    const QString path = writeFile("C:\\My Documents\\cam.jpg", cameraJpeg("Canon & Sons"));
    QByteArray page;
    EXPECT_EQ(open(path, path, &page),
              (QStringList{"Manufacturer: Canon &amp; Sons", "Model: PowerShot A80",
                           "Resolution X(dpi):  72.0", "Resolution Y(dpi):  72.0", "Flash Used: No",
                           "Focal Length:  5.8 mm", "Exposure Time:  0.017 sec", "Aperture: f/2.8",
                           "Exposure: auto", "Image Quality: normal"}));
    EXPECT_TRUE(page.contains("<b>Canon &amp; Sons</b>"));
    EXPECT_TRUE(page.contains("Print Info"));
}

TEST_F(ExtendedPictureInfoTest, WithoutEXIFThePageSaysNotAvailable) {
    const QString png = writeFile("C:\\My Documents\\a.png", testpictures::encoded(4, 4, "PNG"));
    const QString scanned =
        writeFile("C:\\My Documents\\scan.jpg", testpictures::encoded(4, 4, "JPG"));
    const QString noMake = writeFile("C:\\My Documents\\nomake.jpg", cameraJpeg(""));
    struct Case {
        const char* picture;
        QString path;
        QStringList rows;
    };
    // Empty rows stand for pictures without usable EXIF. The last case has EXIF but no make, and
    // must still list its remaining eight rows.
    const Case cases[] = {
        {"PNG", png, {}},
        {"scanned JPEG", scanned, {}},
        {"no path", QString(), {}},
        {"missing file", QStringLiteral("C:\\My Documents\\gone.jpg"), {}},
        {"folder", QStringLiteral("C:\\My Documents"), {}},
        {"EXIF without make",
         noMake,
         {"Resolution X(dpi):  72.0", "Resolution Y(dpi):  72.0", "Flash Used: No",
          "Focal Length:  5.8 mm", "Exposure Time:  0.017 sec", "Aperture: f/2.8", "Exposure: auto",
          "Image Quality: normal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        QByteArray page;
        EXPECT_EQ(open(c.path, c.path, &page), c.rows);
        // The notice and the print link exclude each other: a page without rows has the first, a
        // page with rows the second.
        EXPECT_EQ(page.contains("Not Available"), c.rows.isEmpty());
        EXPECT_EQ(page.contains("window.print()"), !c.rows.isEmpty());
    }
}

TEST_F(ExtendedPictureInfoTest, AnUnwritablePageStillOpensTheWindow) {
    const QString path = writeFile("C:\\My Documents\\cam.jpg", cameraJpeg("Canon"));
    // Injected after the picture is written and on the page's folder alone, so the picture stays
    // readable and the rows can still fill.
    host::files::injectFailure(QStringLiteral("C:\\Program Files\\Orvane\\Albums"),
                               host::files::InjectedFailure::ReadOnly);
    bool opened = false;
    ModalScript::expect<CExtendedPictureInfoDlg>(
        [&](CExtendedPictureInfoDlg& info) { opened = !info.rows().empty(); });
    CExtendedPictureInfoDlg info;
    info.SetPicturePath(path);
    info.SetWorkingCopyPath(path);
    info.DoModal();
    EXPECT_TRUE(opened);
    EXPECT_FALSE(host::files::exists(kHelpPage));
}

TEST_F(ExtendedPictureInfoTest, StaysOnItsPageAndPrints) {
    // The page path matches in either case (HELP.HTM passes), but the script link must match
    // exactly, so "JavaScript:" is cancelled. An empty address passes as well.
    const struct {
        const char* url;
        bool cancelled;
    } cases[] = {
        {"", false},
        {"javascript:window.print()", false},
        {"C:\\Program Files\\Orvane\\Albums\\help.htm", false},
        {"C:\\Program Files\\Orvane\\Albums\\HELP.HTM", false},
        {"JavaScript:window.print()", true},
        {"http://example.org/camera.htm", true},
        {"C:\\My Documents\\cam.jpg", true},
    };
    ModalScript::expect<CExtendedPictureInfoDlg>([&](CExtendedPictureInfoDlg& info) {
        for (const auto& c : cases) {
            // Starts at false for each address, so a false result means the window let the
            // navigation go on.
            bool cancel = false;
            Q_EMIT info.browser()->BeforeNavigate2(QString::fromLatin1(c.url), &cancel);
            EXPECT_EQ(cancel, c.cancelled) << c.url;
        }
    });
    CExtendedPictureInfoDlg info;
    info.DoModal();
}

TEST_F(ExtendedPictureInfoTest, EscClosesItFromInsideThePage) {
    bool ended = false;
    ModalScript::expect<CExtendedPictureInfoDlg>([&](CExtendedPictureInfoDlg& info) {
        // The key goes where the page view puts the focus: the widget it
        // renders the page in, which hands every key to the page.
        QWidget* page = info.browser()->view()->focusProxy();
        ASSERT_TRUE(page);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(page, &escape);
        ended = info.isEnded();
    });
    CExtendedPictureInfoDlg info;
    // Escape must end the window with the cancel result, even though the key went to the page's
    // widget and not to the dialog.
    EXPECT_EQ(info.DoModal(), host::ui::IDCANCEL);
    EXPECT_TRUE(ended);
}

// The editor reads its working copy and watches the original: the window
// closes when the original goes with its volume, whatever the copy does.
TEST_F(ExtendedPictureInfoTest, ClosesWhenTheWatchedPictureGoes) {
    const QString original = writeFile("C:\\Card\\IMG_1.jpg", cameraJpeg("Canon"));
    const QString copy = writeFile("C:\\WINDOWS\\Temp\\_ENHC_IMG_1.jpg", cameraJpeg("Nikon"));
    // The order matters: the files are written once before the loop, and the second pass deletes
    // the original for good.
    for (bool pictureGone : {false, true}) {
        SCOPED_TRACE(pictureGone);
        // Starts at true so that the first pass, which expects false, fails if the script never
        // runs.
        bool ended = true;
        ModalScript::expect<CExtendedPictureInfoDlg>([&](CExtendedPictureInfoDlg& info) {
            // "Nikon" is the make in the copy and "Canon" the one in the original, so this proves
            // which file was read.
            EXPECT_EQ(info.rows().front().valueHtml, "Nikon");
            if (pictureGone)
                QFile::remove(linuxPath(original));
            // Both passes send the same broadcast, with bit 4 set for drive E. The only difference
            // is whether the original still exists, so that is what decides the closing.
            info.OnVolumeBroadcast({host::ui::DBT_DEVICEREMOVECOMPLETE, 1u << ('E' - 'A')});
            ended = info.isEnded();
        });
        CExtendedPictureInfoDlg info;
        info.SetPicturePath(original);
        info.SetWorkingCopyPath(copy);
        info.DoModal();
        EXPECT_EQ(ended, pictureGone);
    }
}

} // namespace
