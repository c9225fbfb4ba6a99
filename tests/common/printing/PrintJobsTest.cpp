// Real print jobs on the PDF printer, read back with poppler's tools: the
// pages and their size, the pictures embedded, and where their pixels land.
// The PDF printer's page is A4 at 1200 dpi with a printable area of
// 9583 x 13699 dots, 167 dots in from the paper's corner.

#include "CPrintAllPicturesDlg.h"
#include "CPrintOptionsDlg.h"
#include "CProgressPopupWnd.h"
#include "MessageCatcher.h"
#include "PicturePrinting.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "devices/VolumeWatcher.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using host::ui::IDOK;
using host::ui::ModalScript;

namespace {

constexpr double kOffset = 167.0 / 1200; // inches, both ways
const QColor kRed(220, 30, 30);
const QColor kBlue(30, 60, 220);
const QColor kWhite(255, 255, 255);

bool near(QColor seen, QColor wanted, int tolerance = 40) {
    return std::abs(seen.red() - wanted.red()) < tolerance &&
           std::abs(seen.green() - wanted.green()) < tolerance &&
           std::abs(seen.blue() - wanted.blue()) < tolerance;
}

void choose(QComboBox* list, int entry) {
    list->setCurrentIndex(entry);
    emit list->activated(entry);
}

struct PdfImage {
    int page = 0;
    QSize size;
};

class PrintJobsTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        for (const char* tool : {"pdfinfo", "pdfimages", "pdftoppm"})
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed (poppler-utils)";
        qunsetenv("ORVANE_PRINT_TO_PDF");
        QDir().mkpath(linuxPath(QStringLiteral("C:\\Prints")));
    }
    void TearDown() override {
        qunsetenv("ORVANE_PRINT_TO_PDF");
        MachineTest::TearDown();
    }

    // The print dialog answers with the PDF printer writing C:\Prints\out.pdf.
    void answerPrinter() { ModalScript::answerPicker({kPdf}); }
    QString pdf() const { return linuxPath(kPdf); }
    bool pdfWritten() const { return QFile::exists(pdf()); }
    // Nothing of a job is left beside its file.
    QStringList printsFolder() const {
        return QDir(linuxPath(QStringLiteral("C:\\Prints")))
            .entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QString picture(const QString& name, QSize size, QColor colour) {
        return writeFile(QStringLiteral("C:\\My Documents\\Prints\\") + name,
                         testpictures::encoded(size.width(), size.height(), "JPG", colour));
    }

    static QString run(const QString& tool, const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    QString info(const char* key) const {
        const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(QLatin1String(key)),
                                      QRegularExpression::MultilineOption);
        return line.match(run(QStringLiteral("pdfinfo"), {pdf()})).captured(1).trimmed();
    }
    std::vector<PdfImage> images() const {
        std::vector<PdfImage> found;
        const QStringList lines =
            run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf()}).split(u'\n');
        for (const QString& line : lines.mid(2)) {
            const QStringList fields = line.simplified().split(u' ');
            if (fields.size() > 4 && fields[2] == QStringLiteral("image"))
                found.push_back({fields[0].toInt(), QSize(fields[3].toInt(), fields[4].toInt())});
        }
        return found;
    }
    // A page as a printer at this many dots per inch would put it on paper,
    // or the part of it from a corner (in inches from the paper's) on.
    QImage render(int page, int dpi, QPointF from = {}, QSizeF size = {}) const {
        const QString stem = root() + QStringLiteral("/page");
        QStringList arguments{QStringLiteral("-f"),  QString::number(page), QStringLiteral("-l"),
                              QString::number(page), QStringLiteral("-r"),  QString::number(dpi)};
        if (!size.isEmpty())
            arguments << QStringLiteral("-x") << QString::number(int(from.x() * dpi))
                      << QStringLiteral("-y") << QString::number(int(from.y() * dpi))
                      << QStringLiteral("-W") << QString::number(int(size.width() * dpi))
                      << QStringLiteral("-H") << QString::number(int(size.height() * dpi));
        run(QStringLiteral("pdftoppm"),
            arguments << QStringLiteral("-png") << QStringLiteral("-singlefile") << pdf() << stem);
        return QImage(stem + QStringLiteral(".png"));
    }
    // The colour a page shows at a point given in inches from the paper's corner.
    static QColor at(const QImage& page, int dpi, double x, double y) {
        return page.pixelColor(int(x * dpi), int(y * dpi));
    }

    // Print Options answered: a resize entry and tile "yes" when asked, then
    // Print Picture.
    static void expectOptions(int resizeEntry, bool tiled, bool fourBySix = false) {
        ModalScript::expect<CPrintOptionsDlg>([=](CPrintOptionsDlg& d) {
            EXPECT_EQ(d.control<QLineEdit>(CPrintOptionsDlg::IDC_RESOLUTION)->text(),
                      QStringLiteral("1200 X 1200"));
            choose(d.control<QComboBox>(CPrintOptionsDlg::IDC_RESIZE), resizeEntry);
            if (tiled)
                choose(d.control<QComboBox>(CPrintOptionsDlg::IDC_TILE), 1);
            if (fourBySix)
                d.clickControl(CPrintOptionsDlg::IDC_FOUR_BY_SIX);
            d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
        });
    }
    static void expectProofChoices(const QString& height, bool names) {
        ModalScript::expect<CPrintAllPicturesDlg>([=](CPrintAllPicturesDlg& d) {
            d.control<QLineEdit>(CPrintAllPicturesDlg::IDC_HEIGHT)->setText(height);
            d.control<QCheckBox>(CPrintAllPicturesDlg::IDC_NAMES)->setChecked(names);
            d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
        });
    }

    const QString kPdf = QStringLiteral("C:\\Prints\\out.pdf");
    MessageCatcher messages;
};

// 7.99 x 5.32 inches: as wide as the printable area, so from its left edge
// (the offsets would push it past the right one), and at the offset below
// the area's top.
TEST_F(PrintJobsTest, OnePictureAsWideAsThePrintableAreaStaysOnIt) {
    const QString beach = picture(QStringLiteral("beach.jpg"), {600, 400}, kRed);
    answerPrinter();
    expectOptions(0, false);
    PrintPicture(nullptr, {beach, QStringLiteral("C:\\"), beach});

    EXPECT_EQ(info("Pages"), QStringLiteral("1"));
    EXPECT_EQ(info("Title"), QStringLiteral("Picture"));
    EXPECT_TRUE(info("Page size").endsWith(QStringLiteral("(A4)")))
        << info("Page size").toStdString();
    const std::vector<PdfImage> embedded = images();
    ASSERT_EQ(embedded.size(), 1u);
    EXPECT_EQ(embedded[0].size, QSize(600, 400)); // fewer pixels than the printer's: kept
    EXPECT_EQ(printsFolder(), QStringList{QStringLiteral("out.pdf")});

    const double width = 9583.0 / 1200, height = width / 1.5;
    const double top = 2 * kOffset;
    const QImage page = render(1, 100);
    EXPECT_TRUE(near(at(page, 100, kOffset + 0.05, top + 0.05), kRed));
    EXPECT_TRUE(near(at(page, 100, kOffset - 0.05, top + 1), kWhite));
    EXPECT_TRUE(near(at(page, 100, kOffset + width - 0.05, top + 1), kRed));
    EXPECT_TRUE(near(at(page, 100, kOffset + width + 0.05, top + 1), kWhite));
    EXPECT_TRUE(near(at(page, 100, 4, top + height - 0.05), kRed));
    EXPECT_TRUE(near(at(page, 100, 4, top + height + 0.05), kWhite));
}

TEST_F(PrintJobsTest, HalfSizeTilesRunDownThePageThreeHundredthsApart) {
    const QString beach = picture(QStringLiteral("beach.jpg"), {600, 400}, kBlue);
    answerPrinter();
    expectOptions(50, true);
    PrintPicture(nullptr, {beach, QStringLiteral("C:\\"), beach});

    // 3.99 x 2.66 inches: one column (a second would pass the printable
    // width less the offset), four rows down to its height less the offset.
    EXPECT_EQ(images().size(), 4u);
    const double th = 0.5 * (9583.0 / 1200) / 1.5;
    const QImage page = render(1, 200);
    for (int row = 0; row < 4; ++row) {
        const double top = 2 * kOffset + row * (th + 0.03);
        EXPECT_TRUE(near(at(page, 200, 2, top + 0.02), kBlue)) << row;
        EXPECT_TRUE(near(at(page, 200, 2, top + th + 0.015), kWhite)) << row;
    }
    EXPECT_TRUE(near(at(page, 200, 4.5, 1), kWhite));
}

TEST_F(PrintJobsTest, FourBySixStretchesAPortraitPictureAtTheCorner) {
    const QString tall = picture(QStringLiteral("tall.jpg"), {400, 600}, kRed);
    answerPrinter();
    expectOptions(0, false, true);
    PrintPicture(nullptr, {tall, QStringLiteral("C:\\"), tall});

    const QImage page = render(1, 100);
    EXPECT_TRUE(near(at(page, 100, kOffset + 5.9, kOffset + 3.9), kRed));
    EXPECT_TRUE(near(at(page, 100, kOffset + 6.1, kOffset + 2), kWhite));
    EXPECT_TRUE(near(at(page, 100, kOffset + 3, kOffset + 4.1), kWhite));
}

TEST_F(PrintJobsTest, ACancelledPrintOptionsPrintsNothing) {
    const QString beach = picture(QStringLiteral("beach.jpg"), {600, 400}, kRed);
    answerPrinter();
    ModalScript::expect<CPrintOptionsDlg>(
        [](CPrintOptionsDlg& d) { QMetaObject::invokeMethod(&d, "reject"); });
    PrintPicture(nullptr, {beach, QStringLiteral("C:\\"), beach});
    EXPECT_FALSE(pdfWritten());
    EXPECT_TRUE(printsFolder().isEmpty());
}

// The editor's print: Print Options watches the original alone; a removal
// that takes it away is handed back, and the print goes on.
TEST_F(PrintJobsTest, TheWatchedPictureGoingIsHandedBack) {
    const QString copy = picture(QStringLiteral("_ENHC_beach.jpg"), {600, 400}, kRed);
    const QString original = picture(QStringLiteral("beach.jpg"), {600, 400}, kRed);
    answerPrinter();
    ModalScript::expect<CPrintOptionsDlg>([&](CPrintOptionsDlg& d) {
        host::files::injectFailure(original, host::files::InjectedFailure::Missing);
        host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                                1u << ('E' - 'A'));
        d.clickControl(CPrintOptionsDlg::IDC_PRINT_PICTURE);
    });
    EXPECT_TRUE(PrintPicture(nullptr, {copy, QString(), original}).pictureGone);
    EXPECT_EQ(info("Pages"), QStringLiteral("1"));
}

TEST_F(PrintJobsTest, TwentyFivePicturesInTwoByFiveCellsTakeThreePages) {
    QStringList list;
    for (int i = 0; i < 25; ++i)
        list << picture(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), {64, 48},
                        i % 2 ? kRed : kBlue);
    answerPrinter();
    expectProofChoices(QStringLiteral("2.00"), false);
    PrintProofSheets(nullptr, list, QStringLiteral("C:\\"), QStringLiteral("Print all pictures."));

    EXPECT_EQ(info("Pages"), QStringLiteral("3"));
    const std::vector<PdfImage> embedded = images();
    ASSERT_EQ(embedded.size(), 25u);
    EXPECT_EQ(embedded.back().page, 3);

    // Cells of 2.67 x 2.00 inches, 0.04 apart, from the offsets; the first
    // picture is blue, the second red, the third (below the first) blue.
    const QImage page = render(1, 100);
    const double cellW = 2.0 * 1.3333;
    EXPECT_TRUE(near(at(page, 100, 2 * kOffset + 0.05, 2 * kOffset + 0.05), kBlue));
    EXPECT_TRUE(near(at(page, 100, 2 * kOffset + cellW + 0.02, 2 * kOffset + 1), kWhite));
    EXPECT_TRUE(near(at(page, 100, 2 * kOffset + cellW + 0.06, 2 * kOffset + 1), kRed));
    EXPECT_TRUE(near(at(page, 100, 2 * kOffset + 1, 2 * kOffset + 2.02), kWhite));
    EXPECT_TRUE(near(at(page, 100, 2 * kOffset + 1, 2 * kOffset + 2.06), kBlue));
}

// Each picture is decoded at no more than its cell takes on the printer,
// and embedded at that size.
TEST_F(PrintJobsTest, EachPictureIsEmbeddedAtItsCellsPixels) {
    QStringList list;
    for (int i = 0; i < 3; ++i)
        list << picture(QStringLiteral("big%1.jpg").arg(i), {1600, 1200}, kRed);
    list << picture(QStringLiteral("tall.jpg"), {1200, 1600}, kBlue);
    answerPrinter();
    expectProofChoices(QStringLiteral("0.2"), false);
    PrintProofSheets(nullptr, list, QStringLiteral("C:\\"), QStringLiteral("Print all pictures."));

    const std::vector<PdfImage> embedded = images();
    ASSERT_EQ(embedded.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(embedded[size_t(i)].size, QSize(320, 240)) << i; // 0.2667 x 0.2 at 1200 dpi
    EXPECT_EQ(embedded[3].size, QSize(180, 240));
}

TEST_F(PrintJobsTest, UnreadablePicturesTakeNoCellAndLeaveNoEmptyPages) {
    QStringList list;
    for (int i = 0; i < 8; ++i)
        list << picture(QStringLiteral("p%1.jpg").arg(i), {64, 48}, kRed);
    for (int i = 0; i < 3; ++i)
        list.insert(i * 3, writeFile(QStringLiteral("C:\\My Documents\\Prints\\torn%1.jpg").arg(i),
                                     QByteArray("\xff\xd8\xff", 3)));
    list << QStringLiteral("C:\\My Documents\\Prints\\gone.jpg");
    answerPrinter();
    expectProofChoices(QStringLiteral("2.00"), false);
    PrintProofSheets(nullptr, list, QStringLiteral("C:\\"), QStringLiteral("Print all pictures."));

    // Twelve entries would make two pages of ten cells; eight pictures fill one.
    EXPECT_EQ(info("Pages"), QStringLiteral("1"));
    EXPECT_EQ(images().size(), 8u);
}

// A name longer than its cell is cut off at the cell's edge, before the gap
// to the next picture.
TEST_F(PrintJobsTest, ANameIsClippedToItsCell) {
    const QString longName = QString(120, u'W') + QStringLiteral(".jpg");
    const QStringList list{picture(longName, {640, 480}, kWhite),
                           picture(QStringLiteral("b.jpg"), {640, 480}, kWhite)};
    answerPrinter();
    expectProofChoices(QStringLiteral("2.00"), true);
    PrintProofSheets(nullptr, list, QStringLiteral("C:\\"), QStringLiteral("Print all pictures."));

    // The band of the names, at 600 dpi: from the first cell's left edge
    // across both cells, 0.045 inch high.
    const int dpi = 600;
    const double left = 2 * kOffset, nameTop = 2 * kOffset + 2.0, cellW = 2.0 * 1.3333;
    const QImage band = render(1, dpi, QPointF(left, nameTop), QSizeF(2 * cellW + 0.04, 0.045));
    ASSERT_FALSE(band.isNull());
    auto darkIn = [&](double x0, double x1) {
        int dark = 0;
        for (int x = int(x0 * dpi); x < int(x1 * dpi); ++x)
            for (int y = 0; y < band.height(); ++y)
                dark += qGray(band.pixel(x, y)) < 128;
        return dark;
    };
    EXPECT_GT(darkIn(0.05, cellW - 0.01), 100);
    EXPECT_EQ(darkIn(cellW + 0.003, cellW + 0.045), 0);
    // The next cell shows only its own short name.
    EXPECT_GT(darkIn(cellW + 0.045, cellW + 0.15), 20);
    EXPECT_EQ(darkIn(cellW + 0.25, 2 * cellW), 0);
}

TEST_F(PrintJobsTest, WhatCannotBePrintedIsSaidAndNothingIsWritten) {
    const QStringList good{picture(QStringLiteral("a.jpg"), {64, 48}, kRed),
                           picture(QStringLiteral("b.jpg"), {64, 48}, kRed)};
    const QStringList torn{
        writeFile(QStringLiteral("C:\\My Documents\\Prints\\x.jpg"), QByteArray("\xff\xd8", 2)),
        QStringLiteral("C:\\My Documents\\Prints\\gone.jpg")};
    struct Case {
        const char* name;
        QStringList pictures;
        QString height; // empty: the dialog does not open
        QString message;
    };
    const Case cases[] = {
        {"one picture", {good[0]}, QString(), QStringLiteral("You need 2 or more pictures.")},
        {"a cell wider than the page", good, QStringLiteral("5.98"),
         QStringLiteral("Pictures of this height do not fit on the page.<p>Please choose a "
                        "smaller height.")},
        {"nothing readable", torn, QStringLiteral("2"),
         QStringLiteral("None of the pictures could be read for printing.")},
    };
    for (const Case& c : cases) {
        if (!c.height.isEmpty()) {
            answerPrinter();
            expectProofChoices(c.height, false);
        }
        messages.expect();
        PrintProofSheets(nullptr, c.pictures, QStringLiteral("C:\\"), QString());
        EXPECT_EQ(messages.last(), c.message) << c.name;
        EXPECT_FALSE(pdfWritten()) << c.name;
        EXPECT_TRUE(printsFolder().isEmpty()) << c.name;
        messages.clear();
    }
}

TEST_F(PrintJobsTest, APdfThatCannotBeWrittenIsReported) {
    qputenv("ORVANE_PRINT_TO_PDF", QFile::encodeName(root() + QStringLiteral("/missing/out.pdf")));
    const QString beach = picture(QStringLiteral("beach.jpg"), {600, 400}, kRed);
    expectOptions(0, false);
    messages.expect();
    PrintPicture(nullptr, {beach, QStringLiteral("C:\\"), beach});
    EXPECT_EQ(messages.last(), QStringLiteral("Unable to print to ") + root() +
                                   QStringLiteral("/missing/out.pdf.<p>The system cannot find the "
                                                  "file specified."));
}

// Esc in the progress popup stops the proof sheets: the document is dropped
// and a PDF that was there before stays as it was.
TEST_F(PrintJobsTest, EscInThePopupDropsTheDocument) {
    const QByteArray earlier("%PDF-1.4 an earlier print\n");
    writeFile(kPdf, earlier);
    QStringList list;
    for (int i = 0; i < 5; ++i)
        list << picture(QStringLiteral("p%1.jpg").arg(i), {64, 48}, kRed);
    QWidget owner;
    answerPrinter();
    ModalScript::expect<CPrintAllPicturesDlg>([&](CPrintAllPicturesDlg& d) {
        d.clickControl(CPrintAllPicturesDlg::IDC_PRINT);
        // Typed while the sheets are formatted: the popup's first pump hears it.
        QCoreApplication::postEvent(&owner, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                          Qt::NoModifier, QStringLiteral("\x1b")));
    });
    PrintProofSheets(&owner, list, QStringLiteral("C:\\"), QStringLiteral("Print all pictures."));
    EXPECT_EQ(readFile(kPdf), earlier);
    EXPECT_EQ(printsFolder(), QStringList{QStringLiteral("out.pdf")});
}

} // namespace
