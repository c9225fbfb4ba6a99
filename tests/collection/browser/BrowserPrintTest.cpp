// The browser's Print button: the chooser offers what the folder holds, and
// each choice prints the browser's pictures in row order.

#include "CPrintAllPicturesDlg.h"
#include "CPrintOptionsDlg.h"
#include "CPrintPicturesDlg.h"
#include "PictureBrowserFixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

using namespace browsertest;

// Lets the browser print into a PDF file and judges the print by the number of images in that
// file.
class BrowserPrintTest : public PictureBrowserTest {
protected:
    void SetUp() override {
        PictureBrowserTest::SetUp();
        // Cleared after the base set-up, so that no value from there or from the calling
        // environment remains; the print test names its output file through the picker.
        qunsetenv("ORVANE_PRINT_TO_PDF");
        folder(QStringLiteral("C:\\Prints"));
    }
    // How many pictures the printed document holds (pdfimages lists one a line
    // after its two header lines); -1 when nothing was printed.
    int printedPictures() const {
        // The path is the Windows one the browser gets; QFile and pdfimages need its Linux
        // counterpart.
        const QString pdf = linuxPath(kPdf);
        if (!QFile::exists(pdf))
            return -1;
        QProcess list;
        list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        list.waitForFinished();
        // Trimming drops the last line's newline, so n pictures give n + 2 lines and n + 1
        // newlines: three pictures make 4 newlines, less one is 3. Empty output, as when the tool
        // fails to start, gives -1 as well.
        return int(QString::fromUtf8(list.readAllStandardOutput()).trimmed().count(u'\n')) - 1;
    }
    const QString kPdf = QStringLiteral("C:\\Prints\\out.pdf");
};

TEST_F(BrowserPrintTest, TheChooserOffersOneOrAllByThePicturesInTheFolder) {
    struct Case {
        const char* name;
        QStringList files;
        bool allOffered;
    };
    const Case cases[] = {
        {"one picture: print one only", {"a.jpg"}, false},
        {"two pictures", {"a.jpg", "b.jpg"}, true},
    };
    for (const Case& c : cases) {
        // The number of files makes the folder name unique, Print1 and Print2, so that no case
        // sees the other's pictures.
        const QString folderPath = QStringLiteral("D:\\Print%1").arg(c.files.size());
        pictures(folderPath, c.files);
        writeVarnIni("Folder:" + folderPath);
        Browser browser(storedSettings, knownDrives);
        run(browser, [&](Browser& b) {
            // The script is set up before the click because the chooser is modal: it runs while
            // clickControl() is still under way.
            ModalScript::expect<CPrintPicturesDlg>([&](CPrintPicturesDlg& chooser) {
                EXPECT_EQ(chooser.watchedFolder(), folderPath) << c.name;
                EXPECT_TRUE(chooser.control(CPrintPicturesDlg::IDC_PRINT_ONE)->isEnabled());
                EXPECT_EQ(chooser.control(CPrintPicturesDlg::IDC_PRINT_ALL)->isEnabled(),
                          c.allOffered)
                    << c.name;
            });
            b.clickControl(Browser::IDC_PRINT);
        });
    }
}

TEST_F(BrowserPrintTest, PrintOnePrintsTheShownPictureAndPrintAllTheFolder) {
    // Without the tool printedPictures() would return -1 even after a good print, so the test is
    // skipped and does not fail.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdfimages is not installed (poppler-utils)";
    pictures("D:\\Trip", {"c.jpg", "a.jpg", "b.jpg"});
    writeVarnIni("Folder:D:\\Trip");
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        ModalScript::expect<CPrintPicturesDlg>(
            [](CPrintPicturesDlg& d) { d.clickControl(CPrintPicturesDlg::IDC_PRINT_ONE); });
        // Print One meets three dialogs in one click: the chooser, the file picker and the print
        // options. All answers must be in place before it.
        ModalScript::answerPicker({kPdf});
        ModalScript::expect<CPrintOptionsDlg>([](CPrintOptionsDlg& d) {
            EXPECT_EQ(d.watchedFolder(), "D:\\Trip");
            d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
        });
        b.clickControl(Browser::IDC_PRINT);
        EXPECT_EQ(printedPictures(), 1);

        ModalScript::expect<CPrintPicturesDlg>(
            [](CPrintPicturesDlg& d) { d.clickControl(CPrintPicturesDlg::IDC_PRINT_ALL); });
        ModalScript::expect<CPrintAllPicturesDlg>([](CPrintAllPicturesDlg& d) {
            EXPECT_EQ(d.watchedFolder(), "D:\\Trip");
            EXPECT_EQ(d.promptText(), "Print all folder's pictures. Try to fit to 1 page.");
            d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
        });
        ModalScript::answerPicker({kPdf});
        b.clickControl(Browser::IDC_PRINT);
        // Both prints go to the same file, so 3 also shows that the second print replaced the
        // first; added to it, there would be 4.
        EXPECT_EQ(printedPictures(), 3);
    });
}

TEST_F(BrowserPrintTest, WhatPrintNeedsIsSaid) {
    pictures("D:\\Solo", {"a.jpg"});
    writeVarnIni("Folder:D:\\Solo");
    Browser browser(storedSettings, knownDrives);
    run(browser, [&](Browser& b) {
        // The picture went after the list was filled.
        QFile::remove(linuxPath("D:\\Solo\\a.jpg"));
        messages.expect();
        // The print methods are called directly, without the button, so no chooser comes up and
        // each message can be tied to one method.
        b.PrintOnePicture();
        EXPECT_EQ(messages.last(), "Unable to find selected picture for printing.");
        messages.expect();
        b.PrintAllPictures();
        EXPECT_EQ(messages.last(), "You need 2 or more pictures.");

        // With no folder selected the browser has no picture to print. The handler is called by
        // hand to make the browser take up the empty selection.
        b.control<QComboBox>(Browser::IDC_FOLDER)->setCurrentIndex(-1);
        b.OnSelchangeFolder();
        messages.expect();
        // No chooser is scripted here: the message has to come before one would open.
        b.OnPrint();
        EXPECT_EQ(messages.last(), "Please select a picture first.");
    });
    // None of the three refusals may leave an output file behind.
    EXPECT_EQ(printedPictures(), -1);
}

} // namespace
