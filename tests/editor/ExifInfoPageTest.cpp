/*
 * Checks how an EXIF summary becomes the rows of an information table, and how such rows become an
 * HTML page. The row tests fill an ExifSummary by hand, pass it to ExifInfoRows and compare
 * labels, order, number formats and the escaping of camera texts. The page tests give rows
 * straight to ExifInfoPageText and compare the whole markup, so the two steps can fail
 * independently.
 */
#include "ExifInfoPage.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

// The brace initialiser zeroes the summary first, so fields not set here, such as flashUsed, read
// as 0. RowsByTheirConditions also starts from this summary, and its case that keeps the other
// values has to zero by hand whatever number set here would add a row.
ExifSummary cameraSummary() {
    ExifSummary s{};
    std::strcpy(s.cameraMake, "Canon");
    std::strcpy(s.cameraModel, "Canon PowerShot A80");
    s.xResolution = 72;
    s.yResolution = 72;
    // The unit is a length in inches and the dpi row shows the resolution divided by it, so 72 / 1
    // gives 72.0.
    s.resolutionUnit = 1;
    s.focalLength = 5.8f;
    s.exposureTime = 1.0f / 60;
    s.apertureFNumber = 2.8f;
    s.exposureProgram = 2;
    s.compressionLevel = 2;
    s.isExif = true;
    return s;
}

using Rows = std::vector<ExifInfoRow>;

TEST(ExifInfoPageTest, RowsOfACameraFile) {
    // Order, labels and padding all count here: 72.0 carries a leading blank because the number is
    // padded to five characters, which 182.9 in a later test fills by itself.
    EXPECT_EQ(ExifInfoRows(cameraSummary()), (Rows{
                                                 {"Manufacturer: ", "Canon"},
                                                 {"Model: ", "Canon PowerShot A80"},
                                                 {"Resolution X(dpi): ", " 72.0"},
                                                 {"Resolution Y(dpi): ", " 72.0"},
                                                 {"Flash Used: ", "No"},
                                                 {"Focal Length: ", " 5.8 mm"},
                                                 {"Exposure Time: ", " 0.017 sec"},
                                                 {"Aperture: ", "f/2.8"},
                                                 {"Exposure: ", "auto"},
                                                 {"Image Quality: ", "normal"},
                                             }));
}

TEST(ExifInfoPageTest, CameraTextsAreUtf8WhenTheyAreElseLatin1) {
    const struct {
        const char* what;
        // The bytes are kept raw, as a camera would store them. A hex escape takes in as many hex
        // digits as follow it, so the literal with \x85 is split in two to keep its letter b out
        // of the escape.
        QByteArray make;
        QString shown;
    } cases[] = {
        {"plain ASCII", "Canon", QStringLiteral("Canon")},
        {"UTF-8", "Caf\xc3\xa9 \xc2\xa9", QStringLiteral("Caf\u00e9 \u00a9")},
        {"Latin-1", "\xa9 Ann M\xfcller", QStringLiteral("\u00a9 Ann M\u00fcller")},
        {"Latin-1 with a byte UTF-8 would start", "Sch\xf6n", QStringLiteral("Sch\u00f6n")},
        {"Latin-1 control characters",
         "a\x85"
         "b",
         QStringLiteral("a?b")},
        {"escaped for the page", "<b>&", QStringLiteral("&lt;b&gt;&amp;")},
        // 31 bytes, the field's whole length, ending in half of a two-byte character.
        {"UTF-8 cut by the field", QByteArray(28, 'x') + "\xc3\xa9\xc3",
         QString(28, u'x') + QStringLiteral("\u00e9")},
    };
    for (const auto& c : cases) {
        // The zeroed summary supplies the terminating NUL after the copied bytes, so a make in the
        // table may have at most 31 bytes; the longest here has 28 + 2 + 1 = 31.
        ExifSummary s{};
        std::memcpy(s.cameraMake, c.make.constData(), size_t(c.make.size()));
        // Calling front on an empty vector is undefined, so the test stops here when there are no
        // rows. With a make present, the first row is the manufacturer.
        ASSERT_FALSE(ExifInfoRows(s).empty()) << c.what;
        EXPECT_EQ(ExifInfoRows(s).front().valueHtml, c.shown) << c.what;
    }
}

TEST(ExifInfoPageTest, RowsByTheirConditions) {
    struct RowCase {
        const char* rule;
        void (*change)(ExifSummary&);
        Rows rows;
    };
    const RowCase cases[] = {
        {"no make: neither maker nor model, flash always",
         [](ExifSummary& s) {
             s = ExifSummary{};
             std::strcpy(s.cameraModel, "lonely model");
             s.flashUsed = 1;
         },
         {{"Flash Used: ", "Yes"}}},
        {"72 per centimetre",
         [](ExifSummary& s) {
             s = ExifSummary{};
             s.xResolution = 72;
             s.yResolution = 72;
             // One centimetre in inches: 72 / 0.3937008 = 182.88, shown as 182.9 dots per inch.
             s.resolutionUnit = 0.3937008f;
         },
         {{"Resolution X(dpi): ", "182.9"},
          {"Resolution Y(dpi): ", "182.9"},
          {"Flash Used: ", "No"}}},
        {"no unit, no resolution rows",
         [](ExifSummary& s) {
             // The unit stays 0, so there is nothing to divide by and both resolution rows are
             // left out although the numbers are set.
             s = ExifSummary{};
             s.xResolution = 72;
             s.yResolution = 72;
         },
         {{"Flash Used: ", "No"}}},
        {"program and quality outside their tables",
         [](ExifSummary& s) {
             s = ExifSummary{};
             // Zero leaves out these rows, but a value with no name, such as 9 or -1, keeps its
             // row with an empty text.
             s.exposureProgram = 9;
             s.compressionLevel = -1;
         },
         {{"Flash Used: ", "No"}, {"Exposure: ", ""}, {"Image Quality: ", ""}}},
        {"every program name",
         [](ExifSummary& s) {
             s = ExifSummary{};
             s.exposureProgram = 8;
             s.compressionLevel = 3;
         },
         {{"Flash Used: ", "No"}, {"Exposure: ", "landscape mode"}, {"Image Quality: ", "fine"}}},
        {"camera texts escaped",
         [](ExifSummary& s) {
             std::strcpy(s.cameraMake, "<b>A&B</b>");
             std::strcpy(s.cameraModel, "\"x\" onload='y'");
             // Zero removes the rows that depend on these fields, leaving the two escaped texts
             // and the flash row.
             s.resolutionUnit = 0;
             s.focalLength = s.exposureTime = s.apertureFNumber = 0;
             s.exposureProgram = s.compressionLevel = 0;
         },
         {{"Manufacturer: ", "&lt;b&gt;A&amp;B&lt;/b&gt;"},
          {"Model: ", "&quot;x&quot; onload=&#39;y&#39;"},
          {"Flash Used: ", "No"}}},
        {"long exposure and wide aperture",
         [](ExifSummary& s) {
             s = ExifSummary{};
             s.exposureTime = 30;
             s.apertureFNumber = 22;
             s.focalLength = 300;
         },
         {{"Flash Used: ", "No"},
          {"Focal Length: ", "300.0 mm"},
          {"Exposure Time: ", "30.000 sec"},
          {"Aperture: ", "f/22.0"}}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.rule);
        ExifSummary s = cameraSummary();
        c.change(s);
        EXPECT_EQ(ExifInfoRows(s), c.rows);
    }
}

TEST(ExifInfoPageTest, PageWithRowsAndItsPrintLink) {
    EXPECT_EQ(ExifInfoPageText({{"Manufacturer: ", "Canon"}, {"Flash Used: ", "No"}}),
              "<html><head><title>2005</title></head><body bgcolor=\"white\" text=\"white\" "
              "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
              "oncontextmenu=\"return false\"><center><table border=\"3\" bordercolor=\"black\" "
              "cellpadding=\"3\" cellspacing=\"2\"><tr><td align=\"left\"><font color=\"black\" "
              "size=\"2\" face=\"Verdana\"><b>Manufacturer: </b></font></td><td "
              "align=\"left\"><font color=\"navy\" size=\"2\" "
              "face=\"Verdana\"><b>Canon</b></font></td></tr><tr><td align=\"left\"><font "
              "color=\"black\" size=\"2\" face=\"Verdana\"><b>Flash Used: </b></font></td><td "
              "align=\"left\"><font color=\"navy\" size=\"2\" "
              "face=\"Verdana\"><b>No</b></font></td></tr></table><p><br><A "
              "HREF=\"javascript:window.print()\"><font color=\"green\" size=\"4\" "
              "face=\"Arial\"><b>Print Info</b></font></A><p></center></body></html>");
}

TEST(ExifInfoPageTest, PageWithoutRowsSaysNotAvailable) {
    // With no rows the page gets one borderless cell filling the window, and the print link is
    // left out.
    EXPECT_EQ(ExifInfoPageText({}),
              "<html><head><title>2005</title></head><body bgcolor=\"white\" text=\"white\" "
              "link=\"white\" vlink=\"white\" alink=\"white\" scroll=\"no\" "
              "oncontextmenu=\"return false\"><center><table border=\"0\" bordercolor=\"black\" "
              "cellpadding=\"0\" cellspacing=\"0\" height=\"100%\" width=\"100%\"><tr><td "
              "align=\"center\"><font color=\"black\" size=\"5\" face=\"Verdana\"><b>Not "
              "Available</b></font></td></tr></table></center></body></html>");
}

} // namespace
