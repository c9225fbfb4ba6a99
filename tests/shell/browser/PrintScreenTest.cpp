// Printing on a real display (run under xvfb-run), as a user goes through
// it: the browser's Print chooser, Print Options for one picture tiled at
// half size, Print All Pictures with names and its progress popup, and the
// editor's Print of a picture just turned black and white. Each printed
// page is rendered to a picture beside the screenshots.

#include "../../collection/browser/BrowserMachine.h"
#include "../../collection/browser/BrowserOnScreen.h"
#include "CEditPictureDlg.h"
#include "CPictureBrowserDlg.h"
#include "CPrintAllPicturesDlg.h"
#include "CPrintOptionsDlg.h"
#include "CPrintPicturesDlg.h"
#include "EditSession.h"
#include "ScreenShots.h"
#include "TestPictures.h"
#include "TestWait.h"
#include "ui/ModalScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

using host::ui::ModalScript;

namespace {

void choose(QComboBox* list, int entry) {
    list->setCurrentIndex(entry);
    emit list->activated(entry);
}

// A window of the modal script as the user sees it, captured.
void showAndCapture(QWidget& window, const char* name) {
    window.show();
    window.raise();
    window.activateWindow();
    waitFor([] { return false; }, 800);
    saveScreenshot(grabWholeScreen(), QLatin1String(name));
}

class PrintScreenTest : public BrowserMachine {
protected:
    void SetUp() override {
        BrowserMachine::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs a display; run under xvfb-run";
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "pdftoppm is not installed (poppler-utils)";
        qunsetenv("ORVANE_PRINT_TO_PDF");
        folder(QStringLiteral("C:\\Prints"));
    }

    // The first page of a printed PDF as the paper would show it, saved
    // with the screenshots; false when nothing was printed.
    bool savePrintedPage(const QString& pdf, const QString& name) {
        const QString stem = root() + QStringLiteral("/rendered");
        QFile::remove(stem + QStringLiteral(".png"));
        QProcess::execute(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                           QStringLiteral("-singlefile"), linuxPath(pdf), stem});
        const QImage page(stem + QStringLiteral(".png"));
        if (page.isNull())
            return false;
        saveScreenshot(page, name);
        return true;
    }
};

TEST_F(PrintScreenTest, OnePictureProofSheetsAndTheEditorsPrint) {
    QStringList trip;
    for (int i = 1; i <= 7; ++i) {
        const QSize size = i == 3 ? QSize(900, 1200) : QSize(1600, 1200);
        trip << writeFile(QStringLiteral("C:\\My Documents\\Trip\\day %1.jpg").arg(i),
                          testpictures::encoded(size.width(), size.height(), "JPG",
                                                QColor::fromHsv(i * 45, 170, 210)));
    }
    CPictureBrowserDlg browser(storedSettings, knownDrives);
    ASSERT_TRUE(ShowBrowserOnScreen(browser, QStringLiteral("C:\\My Documents\\Trip")));
    waitFor([] { return false; }, 1000);

    const QString one = QStringLiteral("C:\\Prints\\one.pdf");
    ModalScript::expect<CPrintPicturesDlg>([](CPrintPicturesDlg& d) {
        showAndCapture(d, "orvane-print-chooser.png");
        d.clickControl(CPrintPicturesDlg::IDC_PRINT_ONE);
    });
    ModalScript::answerPicker({one});
    ModalScript::expect<CPrintOptionsDlg>([](CPrintOptionsDlg& d) {
        choose(d.control<QComboBox>(CPrintOptionsDlg::IDC_RESIZE), 50);
        choose(d.control<QComboBox>(CPrintOptionsDlg::IDC_TILE), 1);
        showAndCapture(d, "orvane-print-options.png");
        d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
    });
    browser.clickControl(CPictureBrowserDlg::IDC_PRINT);
    EXPECT_TRUE(savePrintedPage(one, QStringLiteral("orvane-print-one-page.png")));

    const QString all = QStringLiteral("C:\\Prints\\all.pdf");
    QString popupCaption;
    ModalScript::expect<CPrintPicturesDlg>(
        [](CPrintPicturesDlg& d) { d.clickControl(CPrintPicturesDlg::IDC_PRINT_ALL); });
    ModalScript::expect<CPrintAllPicturesDlg>([&](CPrintAllPicturesDlg& d) {
        d.control<QCheckBox>(CPrintAllPicturesDlg::IDC_NAMES)->setChecked(true);
        showAndCapture(d, "orvane-print-all.png");
        // Runs in the first pump of the formatting loop.
        QTimer::singleShot(0, [&] {
            popupCaption = shownPopupCaption();
            waitFor([] { return false; }, 800);
            saveScreenshot(grabWholeScreen(), QStringLiteral("orvane-print-progress.png"));
        });
        d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
    });
    ModalScript::answerPicker({all});
    browser.clickControl(CPictureBrowserDlg::IDC_PRINT);
    EXPECT_TRUE(popupCaption.startsWith(QStringLiteral("Orvane [Formatted: ")))
        << popupCaption.toStdString();
    EXPECT_TRUE(savePrintedPage(all, QStringLiteral("orvane-print-all-page.png")));
    browser.EndDialog(host::ui::IDCANCEL);
    browser.hide();

    const QString edited = QStringLiteral("C:\\Prints\\edited.pdf");
    ModalScript::expect<CEditPictureDlg>([&](CEditPictureDlg& e) {
        e.show();
        ASSERT_TRUE(waitFor([&] { return e.isVisible(); }, 5000));
        e.clickControl(CEditPictureDlg::IDC_BLACK_AND_WHITE);
        ModalScript::answerPicker({edited});
        ModalScript::expect<CPrintOptionsDlg>([](CPrintOptionsDlg& d) {
            showAndCapture(d, "orvane-editor-print-options.png");
            d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
        });
        e.clickControl(CEditPictureDlg::IDC_PRINT);
        // Closing asks whether to save the change: no.
        ModalScript::answerMessage(host::ui::IDNO);
        QMetaObject::invokeMethod(&e, "reject");
    });
    RunEditSession(trip[0], QStringLiteral("XP"));
    EXPECT_TRUE(savePrintedPage(edited, QStringLiteral("orvane-editor-print-page.png")));
}

} // namespace
