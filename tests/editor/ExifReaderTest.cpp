/*
 * Checks that the EXIF reader fills its summary by its rules and ends damaged files with the
 * expected error text. The tests build JPEG bytes in memory, either from Directory and Entry
 * values or by hand with a Writer where the block has to be malformed, and pass them through
 * readBytes. That helper runs a reader over them, keeps its result and error text, and lets a
 * check look at the summary while the reader still exists. Tables of cases then compare one rule
 * or one fault at a time, the value rules in both byte orders.
 */
#include "CExifReader.h"
#include "ExifFixture.h"
#include "gfx/PictureHeader.h"

#include <cstring>
#include <functional>
#include <gtest/gtest.h>

using namespace exiffixture;

namespace {

// Holds copies of the reader's result and error text, because the reader is gone when readBytes
// returns.
struct Outcome {
    bool ok = false;
    std::string error;
};

// Reads the bytes and hands the reader, still alive, to the check.
Outcome readBytes(const QByteArray& bytes,
                  const std::function<void(const CExifReader&)>& check = nullptr) {
    const host::gfx::MemorySource source(bytes);
    CExifReader reader;
    Outcome outcome;
    outcome.ok = reader.ReadSections(source);
    outcome.error = reader.errorText();
    if (check)
        check(reader);
    return outcome;
}

// A file whose only EXIF content is one first directory.
QByteArray withDirectory(const Directory& directory, Order order = Order::Intel) {
    return jpeg(exifSegment(tiff(order, directory)));
}

QByteArray appSegments(int count, int marker) {
    QByteArray segments;
    for (int i = 0; i < count; ++i)
        segments += segment(marker, QByteArray("app data"));
    return segments;
}

// A TIFF block written by hand: header, then whatever the case needs.
QByteArray rawBlock(const std::function<void(Writer&)>& body, std::uint32_t firstOffset = 8) {
    // Offsets in the block count from the byte order mark. The header takes 8 bytes, so what body
    // writes starts at offset 8: normally a 2-byte entry count, 12 bytes per entry and a 4-byte
    // link to the next directory. One entry thus makes a block of 8 + 2 + 12 + 4 = 26 bytes, the
    // size to measure the bounds cases below against.
    Writer w(Order::Intel);
    w.bytes = "II";
    w.u16(42);
    w.u32(firstOffset);
    body(w);
    return jpeg(exifSegment(w.bytes));
}

// One directory entry written raw.
void rawEntry(Writer& w, std::uint16_t tag, std::uint16_t format, std::uint32_t count,
              std::uint32_t value) {
    // The last four bytes are the value itself when it fits, or else its offset. A short can be
    // passed as a plain 32-bit number because the Intel order puts its low half first, where an
    // inline short is read.
    w.u16(tag);
    w.u16(format);
    w.u32(count);
    w.u32(value);
}

// ExifCameraTest expects these values one by one, so a change here has to be made there too. The
// EXIF directory is linked from the first one through 0x8769, and the thumbnail sits in the
// directory that follows the first.
Directory cameraDirectory() {
    Directory exif;
    exif.entries = {
        rational(0x829A, 1, 60),   // exposure time
        rational(0x829D, 28, 10),  // f-number
        shortValue(0x8822, 2),     // program: auto
        shortValue(0x8827, 25),    // ISO, an old camera's 25 meaning 5000
        undefined(0x9000, "0220"), // version
        ascii(0x9003, "2005:07:14 10:30:00"),
        rational(0x9102, 2, 1),        // compression level
        rational(0x9202, 3, 1),        // aperture value, ignored after the f-number
        signedRational(0x9204, -1, 3), // exposure bias
        shortValue(0x9207, 5),         // metering mode
        shortValue(0x9208, 0),         // light source
        shortValue(0x9209, 0x18),      // flash: fired bit clear
        rational(0x920A, 58, 10),      // focal length
        undefined(0x9286, QByteArray("ASCII\0\0\0word   ", 15)),
        longValue(0xA002, 2272),
        longValue(0xA003, 1704),
        rational(0xA20E, 2272000, 280),
        shortValue(0xA210, 2),
    };
    Directory first;
    first.entries = {
        ascii(0x010F, "Canon"),  ascii(0x0110, "Canon PowerShot A80"),
        shortValue(0x0112, 6),   rational(0x011A, 72, 1),
        rational(0x011B, 72, 1), shortValue(0x0128, 2),
    };
    first.subdirectories = {{0x8769, exif}};
    first.next = std::make_shared<Directory>();
    first.next->thumbnail = QByteArray::fromHex("ffd8ffd9");
    return first;
}

class ExifCameraTest : public ::testing::TestWithParam<Order> {};

TEST_P(ExifCameraTest, EveryFieldOfACameraFileInEitherByteOrder) {
    const QByteArray file =
        jpeg(segment(0xE0, "JFIF") + exifSegment(tiff(GetParam(), cameraDirectory())), 2272, 1704);
    // The checks run inside readBytes, so a failing ASSERT there leaves just the lambda; the
    // outcome is still checked afterwards.
    const Outcome outcome = readBytes(file, [&](const CExifReader& reader) {
        const ExifSummary& s = reader.summary();
        EXPECT_TRUE(s.isExif);
        EXPECT_STREQ(s.cameraMake, "Canon");
        EXPECT_STREQ(s.cameraModel, "Canon PowerShot A80");
        EXPECT_STREQ(s.version, "0220");
        EXPECT_STREQ(s.dateTime, "2005:07:14 10:30:00");
        EXPECT_EQ(s.width, 2272);
        EXPECT_EQ(s.height, 1704);
        EXPECT_EQ(s.isColor, 1);
        EXPECT_EQ(s.process, 0xC0);
        EXPECT_EQ(s.orientation, 6);
        EXPECT_EQ(s.flashUsed, 0);
        EXPECT_FLOAT_EQ(s.exposureTime, 1.0f / 60);
        EXPECT_FLOAT_EQ(s.apertureFNumber, 2.8f);
        EXPECT_FLOAT_EQ(s.focalLength, 5.8f);
        EXPECT_FLOAT_EQ(s.exposureBias, -1.0f / 3);
        EXPECT_EQ(s.exposureProgram, 2);
        // The stored 25 is below 50 and is scaled: 25 x 200 = 5000.
        EXPECT_EQ(s.isoEquivalent, 5000);
        EXPECT_EQ(s.compressionLevel, 2);
        EXPECT_EQ(s.meteringMode, 5);
        EXPECT_EQ(s.whiteBalance, 0);
        EXPECT_FLOAT_EQ(s.xResolution, 72);
        EXPECT_FLOAT_EQ(s.yResolution, 72);
        EXPECT_FLOAT_EQ(s.resolutionUnit, 1);
        EXPECT_FLOAT_EQ(s.focalPlaneXRes, 2272000.0f / 280);
        EXPECT_FLOAT_EQ(s.focalPlaneUnits, 1);
        // 2272 pixels at 8114.3 per inch: a sensor 0.28 inches wide.
        EXPECT_NEAR(s.ccdWidth, 0.28f, 1e-6);
        EXPECT_STREQ(s.comments, "word");
        // The length has to be right before four bytes are read through the pointer, hence the
        // ASSERT.
        ASSERT_EQ(s.thumbnailSize, 4);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(s.thumbnail), 4),
                  QByteArray::fromHex("ffd8ffd9"));
        // The JFIF segment is dropped; the EXIF segment, the frame and the scan stay.
        EXPECT_EQ(reader.sectionCount(), 3);
    });
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.error, "");
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, ExifCameraTest,
                         ::testing::Values(Order::Intel, Order::Motorola));

// Two kinds of failure are told apart: a fault in the JPEG structure makes ReadSections return
// false, while a fault inside the EXIF block leaves ok true and shows in the error text alone. An
// empty error with ok false is also possible, as for a file that is not a JPEG. A null check means
// the summary is not looked at.
struct BadFileCase {
    const char* fault;
    QByteArray file;
    bool ok;
    const char* error;
    std::function<void(const ExifSummary&)> check;
};

TEST(ExifReaderTest, BadFilesEndWithTheirErrorTexts) {
    // The thumbnail starts inside the block but its length runs past the end, so no pointer may be
    // set, and no error is expected.
    Directory farThumbnail;
    farThumbnail.entries = {longValue(0x0201, 8), longValue(0x0202, 0x7FFFFFF0)};
    // The make comes after the bad orientation so that its value shows whether the walk goes on.
    Directory orientation9;
    orientation9.entries = {shortValue(0x0112, 9), ascii(0x010F, "Nikon")};

    const BadFileCase cases[] = {
        {"not a JPEG", QByteArray("\x89PNG\r\n\x1a\n", 8), false, "",
         [](const ExifSummary& s) {
             ExifSummary zero{};
             EXPECT_EQ(std::memcmp(&s, &zero, sizeof s), 0);
         }},
        {"empty file", QByteArray(), false, "", nullptr},
        {"25 APP segments before the scan", jpeg(appSegments(25, 0xED)), false,
         "Too many sections in jpg file", nullptr},
        {"dropped segments do not count", jpeg(appSegments(30, 0xE0) + appSegments(30, 0xE1)), true,
         "", nullptr},
        {"length below 2", QByteArray::fromHex("ffd8ffe20001"), false, "invalid marker", nullptr},
        {"segment cut short", QByteArray::fromHex("ffd8ffe20010414243"), false,
         "Premature end of file?", nullptr},
        {"file ends before a marker", QByteArray::fromHex("ffd8") + segment(0xED, "x"), false,
         "Premature end of file?", nullptr},
        {"seven fill bytes", QByteArray::fromHex("ffd8ffffffffffffffe20004abcd"), false, "",
         nullptr},
        {"six fill bytes", QByteArray::fromHex("ffd8ffffffffff") + jpeg("").mid(2), true, "",
         nullptr},
        {"end of image before the scan", QByteArray::fromHex("ffd8ffd90004abcd"), false, "",
         nullptr},
        {"end of image ending the file", QByteArray::fromHex("ffd8ffd9"), false,
         "Premature end of file?", nullptr},
        {"APP1 too short to say Exif", jpeg(segment(0xE1, "Exi")), true, "", nullptr},
        {"Exif without its two NULs", jpeg(segment(0xE1, "Exif")), true, "Incorrect Exif header",
         nullptr},
        {"no TIFF header", jpeg(exifSegment("I")), true, "Invalid Exif alignment marker.", nullptr},
        {"unknown byte order", jpeg(exifSegment(QByteArray("XX\x2a\x00\x08\x00\x00\x00", 8))), true,
         "Invalid Exif alignment marker.", nullptr},
        {"no 42", jpeg(exifSegment(QByteArray("II\x2b\x00\x08\x00\x00\x00", 8))), true,
         "Invalid Exif start (1)", nullptr},
        {"header cut before the first offset", jpeg(exifSegment(QByteArray("II\x2a\x00", 4))), true,
         "Suspicious offset of first IFD value", nullptr},
        {"first directory at 20", rawBlock([](Writer& w) { w.bytes += QByteArray(16, '\0'); }, 20),
         true, "Suspicious offset of first IFD value",
         [](const ExifSummary& s) { EXPECT_FALSE(s.isExif); }},
        {"first directory at 10",
         rawBlock(
             [](Writer& w) {
                 w.u16(0); // padding up to offset 10
                 w.u16(1);
                 rawEntry(w, 0x0112, 3, 1, 3);
                 w.u32(0);
             },
             10),
         true, "", [](const ExifSummary& s) { EXPECT_EQ(s.orientation, 3); }},
        {"entry count beyond the block", rawBlock([](Writer& w) {
             // 1000 entries would need 12000 bytes, but a single entry of 12 follows, and isExif
             // must stay false.
             w.u16(1000);
             rawEntry(w, 0x0112, 3, 1, 3);
         }),
         true, "Illegally sized directory", [](const ExifSummary& s) { EXPECT_FALSE(s.isExif); }},
        {"directory cut before its count", rawBlock([](Writer& w) { w.bytes += char(1); }), true,
         "Illegally sized directory", nullptr},
        {"format 13", rawBlock([](Writer& w) {
             w.u16(1);
             rawEntry(w, 0x0112, 13, 1, 3);
             w.u32(0);
         }),
         true, "Illegal format code in EXIF dir", nullptr},
        {"value past the block", rawBlock([](Writer& w) {
             w.u16(1);
             // Forty bytes from offset 20 end at 60, past the 26-byte block.
             rawEntry(w, 0x010F, 2, 40, 20);
             w.u32(0);
         }),
         true, "Illegal pointer offset value in EXIF.", nullptr},
        {"huge count whose byte count wraps in 32 bits", rawBlock([](Writer& w) {
             w.u16(1);
             // Offset 8 plus a wrapped size of 8 would end at 16, inside the block, so the bounds
             // check has to work without 32-bit wrapping to refuse it.
             rawEntry(w, 0x829A, 5, 0x20000001, 8); // 8 x count wraps to 8
             w.u32(0);
             w.u32(1);
             w.u32(60);
         }),
         true, "Illegal pointer offset value in EXIF.", nullptr},
        {"offset whose end wraps in 32 bits", rawBlock([](Writer& w) {
             w.u16(1);
             // 0xFFFFFFF0 + 32 wraps to 16, which again looks like a place inside the block.
             rawEntry(w, 0x010F, 2, 32, 0xFFFFFFF0);
             w.u32(0);
         }),
         true, "Illegal pointer offset value in EXIF.", nullptr},
        {"largest count of the widest format", rawBlock([](Writer& w) {
             w.u16(1);
             // Format 12 takes eight bytes per element, so the byte count is 8 x 4294967295 =
             // 34359738360.
             rawEntry(w, 0x920A, 12, 0xFFFFFFFF, 0xFFFFFFFF);
             w.u32(0);
         }),
         true, "Illegal pointer offset value in EXIF.", nullptr},
        {"sub-directory link past the block", rawBlock([](Writer& w) {
             w.u16(2);
             rawEntry(w, 0x8769, 4, 1, 5000);
             // This orientation follows the bad link and must stay unread: unlike orientation 9, a
             // bad link ends the directory.
             rawEntry(w, 0x0112, 3, 1, 3);
             w.u32(0);
         }),
         true, "Illegal subdirectory link",
         [](const ExifSummary& s) { EXPECT_EQ(s.orientation, 0); }},
        {"next-directory link past the block", rawBlock([](Writer& w) {
             w.u16(2);
             // Offset 8 and length 4 fit the block, yet the thumbnail stays null because the next
             // link of the same directory is bad.
             rawEntry(w, 0x0201, 4, 1, 8);
             rawEntry(w, 0x0202, 4, 1, 4);
             w.u32(0x7FFFFFFF);
         }),
         true, "Illegal subdirectory link",
         [](const ExifSummary& s) { EXPECT_EQ(s.thumbnail, nullptr); }},
        {"a directory that is its own next", rawBlock([](Writer& w) {
             w.u16(1);
             rawEntry(w, 0x0112, 3, 1, 8);
             // The next link leads back to this directory at offset 8; the walk has to end by
             // itself, with the orientation kept and no error.
             w.u32(8);
         }),
         true, "", [](const ExifSummary& s) { EXPECT_EQ(s.orientation, 8); }},
        {"a sub-directory linking back to its parent", rawBlock([](Writer& w) {
             w.u16(2);
             // Both entries lead back to the directory that holds them, and so does the next link;
             // this must end without an error too.
             rawEntry(w, 0x8769, 4, 1, 8);
             rawEntry(w, 0xA005, 4, 1, 8);
             w.u32(8);
         }),
         true, "", nullptr},
        {"thousands of links fanning out", rawBlock([](Writer& w) {
             // 4000 entries of 12 bytes make a block of 48014 bytes, which still fits the 16-bit
             // length of one JPEG segment. The links reach at most offset 8 + 12 x 63 = 764,
             // inside the block, so the expected error cannot come from a link pointing past the
             // end.
             const int entries = 4000;
             w.u16(entries);
             for (int i = 0; i < entries; ++i) // each to one of 64 directories of the same kind
                 rawEntry(w, 0x8769, 4, 1, 8 + 12 * std::uint32_t(i % 64));
             w.u32(0);
         }),
         true, "Illegal subdirectory link", nullptr},
        {"directory cut off before its next link", rawBlock([](Writer& w) {
             w.u16(1);
             // The block ends at offset 22, where the link would start; a missing link counts as
             // no next directory.
             rawEntry(w, 0x0112, 3, 1, 5);
         }),
         true, "", [](const ExifSummary& s) { EXPECT_EQ(s.orientation, 5); }},
        {"thumbnail past the block", withDirectory(farThumbnail), true, "",
         [](const ExifSummary& s) {
             EXPECT_EQ(s.thumbnail, nullptr);
             EXPECT_EQ(s.thumbnailSize, 0);
         }},
        {"orientation 9", withDirectory(orientation9), true, "Undefined rotation value",
         [](const ExifSummary& s) {
             EXPECT_EQ(s.orientation, 0);
             EXPECT_STREQ(s.cameraMake, "Nikon"); // the walk went on
             EXPECT_TRUE(s.isExif);
         }},
        {"frame header of five bytes",
         QByteArray::fromHex("ffd8ffc0000508") + QByteArray::fromHex("01e0") + scanSegment(), true,
         "",
         [](const ExifSummary& s) {
             // The length 5 covers itself, the precision byte and the height 0x01E0 = 480, so the
             // width is missing and stays 0.
             EXPECT_EQ(s.height, 480);
             EXPECT_EQ(s.width, 0);
             EXPECT_EQ(s.process, 0xC0);
         }},
        {"progressive grey frame",
         QByteArray::fromHex("ffd8") + frameSegment(30, 20, 1, 0xC2) + scanSegment(), true, "",
         [](const ExifSummary& s) {
             // The process field keeps the second byte of the frame marker, and one component
             // means grey.
             EXPECT_EQ(s.process, 0xC2);
             EXPECT_EQ(s.isColor, 0);
             EXPECT_EQ(s.width, 30);
         }},
        {"frame kept when a later segment fails",
         QByteArray::fromHex("ffd8") + frameSegment(30, 20) + QByteArray::fromHex("ffe20001"),
         false, "invalid marker", [](const ExifSummary& s) { EXPECT_EQ(s.height, 20); }},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.fault);
        const Outcome outcome = readBytes(c.file, [&](const CExifReader& reader) {
            // The lambda passed to readBytes is never empty, so a case without a check has to be
            // caught here.
            if (c.check)
                c.check(reader.summary());
        });
        EXPECT_EQ(outcome.ok, c.ok);
        EXPECT_EQ(outcome.error, c.error);
    }
}

struct ValueCase {
    const char* rule;
    // Order matters, since some rules depend on what came before: an exposure time already read
    // wins over a shutter speed of 8, which alone gives 1 / 2^8 = 0.00390625. An unknown unit 7
    // after a 2 leaves the 1 in place.
    std::vector<Entry> entries;
    std::function<void(const ExifSummary&)> check;
};

// The entries sit in the first directory, though many belong in the EXIF directory by the
// standard, so the reader has to take them there too. Two cases pin down number limits: an ISO of
// -2147483648 is below 50, and 200 times that does not fit an int, so INT_MIN is expected; the
// largest double does not fit a float and becomes infinity.
TEST(ExifReaderTest, ValuesByTheirRules) {
    const ValueCase cases[] = {
        {"ISO 100 stays",
         {shortValue(0x8827, 100)},
         [](const ExifSummary& s) { EXPECT_EQ(s.isoEquivalent, 100); }},
        {"exposure 1/250",
         {rational(0x829A, 1, 250)},
         [](const ExifSummary& s) { EXPECT_FLOAT_EQ(s.exposureTime, 0.004f); }},
        {"shutter speed alone",
         {rational(0x9201, 8, 1)},
         [](const ExifSummary& s) { EXPECT_FLOAT_EQ(s.exposureTime, 0.00390625f); }},
        {"shutter speed after the exposure time",
         {rational(0x829A, 1, 100), rational(0x9201, 8, 1)},
         [](const ExifSummary& s) { EXPECT_FLOAT_EQ(s.exposureTime, 0.01f); }},
        {"aperture value alone",
         {rational(0x9202, 4, 1)},
         [](const ExifSummary& s) { EXPECT_FLOAT_EQ(s.apertureFNumber, 4.0f); }},
        {"largest aperture when no other",
         {rational(0x9205, 2, 1)},
         [](const ExifSummary& s) { EXPECT_FLOAT_EQ(s.apertureFNumber, 2.0f); }},
        {"zero denominator",
         {rational(0x920A, 5, 0)},
         [](const ExifSummary& s) { EXPECT_EQ(s.focalLength, 0.0f); }},
        {"72 per centimetre",
         {rational(0x011A, 72, 1), shortValue(0x0128, 3)},
         [](const ExifSummary& s) {
             // The resolution stays per centimetre; the length of the unit in inches is kept
             // beside it for whoever converts.
             EXPECT_FLOAT_EQ(s.xResolution, 72);
             EXPECT_FLOAT_EQ(s.resolutionUnit, 0.3937008f);
         }},
        {"unit 4 and 5",
         {shortValue(0x0128, 4), shortValue(0xA210, 5)},
         [](const ExifSummary& s) {
             EXPECT_FLOAT_EQ(s.resolutionUnit, 0.03937008f);
             EXPECT_FLOAT_EQ(s.focalPlaneUnits, 0.00003937008f);
         }},
        {"unknown unit leaves the field",
         {shortValue(0x0128, 2), shortValue(0x0128, 7)},
         [](const ExifSummary& s) { EXPECT_FLOAT_EQ(s.resolutionUnit, 1); }},
        {"flash fired",
         {shortValue(0x9209, 0x19)},
         [](const ExifSummary& s) { EXPECT_EQ(s.flashUsed, 1); }},
        {"compression level truncated",
         {rational(0x9102, 29, 10)},
         [](const ExifSummary& s) { EXPECT_EQ(s.compressionLevel, 2); }},
        {"ASCII comment with its code and blanks",
         {undefined(0x9286, QByteArray("ASCII\0\0\0word   ", 15))},
         [](const ExifSummary& s) { EXPECT_STREQ(s.comments, "word"); }},
        {"comment shorter than its code",
         {undefined(0x9286, QByteArray("ASCII\0", 6))},
         [](const ExifSummary& s) { EXPECT_STREQ(s.comments, ""); }},
        {"comment of three bytes, inline",
         {undefined(0x9286, "abc")},
         [](const ExifSummary& s) { EXPECT_STREQ(s.comments, "abc"); }},
        {"comment without a code",
         {undefined(0x9286, "Sunset over the bay  ")},
         [](const ExifSummary& s) { EXPECT_STREQ(s.comments, "Sunset over the bay"); }},
        {"comment of blanks only",
         {undefined(0x9286, QByteArray(64, ' '))},
         [](const ExifSummary& s) { EXPECT_STREQ(s.comments, ""); }},
        {"long comment cut at 199",
         {undefined(0x9286, QByteArray(500, 'x'))},
         [](const ExifSummary& s) { EXPECT_EQ(std::strlen(s.comments), 199u); }},
        {"make without NUL cut at 31",
         {{0x010F, 2, 60, QByteArray(60, 'M')}},
         [](const ExifSummary& s) { EXPECT_EQ(std::string(s.cameraMake), std::string(31, 'M')); }},
        {"inline make never past its count",
         {{0x010F, 2, 2, QByteArray("ABCD")}},
         [](const ExifSummary& s) { EXPECT_STREQ(s.cameraMake, "AB"); }},
        {"control bytes in a model",
         {ascii(0x0110, "EOS\n\x1b[2J")},
         [](const ExifSummary& s) { EXPECT_STREQ(s.cameraModel, "EOS??[2J"); }},
        {"count 0 gives no number",
         {{0x829A, 5, 0, QByteArray("\x01\x02\x03\x04")}, {0x0110, 2, 0, QByteArray("XYZW")}},
         [](const ExifSummary& s) {
             // The four bytes in the entry are there to be ignored, since a count of 0 means no
             // elements.
             EXPECT_EQ(s.exposureTime, 0.0f);
             EXPECT_STREQ(s.cameraModel, "");
         }},
        {"signed ISO far below 50",
         {{0x8827, 9, 1, bigEndian(0x80000000u, 4)}},
         [](const ExifSummary& s) { EXPECT_EQ(s.isoEquivalent, INT_MIN); }},
        {"huge double focal length",
         {{0x920A, 12, 1, bigEndian(0x7FEFFFFFFFFFFFFFull, 8)}},
         [](const ExifSummary& s) { EXPECT_TRUE(std::isinf(s.focalLength)); }},
        {"float brightness",
         {{0x9203, 11, 1, bigEndian(0x40490FDB, 4)}},
         [](const ExifSummary& s) { EXPECT_FLOAT_EQ(s.brightness, 3.1415927f); }},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.rule);
        Directory exif;
        exif.entries = c.entries;
        // Values must not depend on the byte order, so the same expectations are run twice.
        for (Order order : {Order::Intel, Order::Motorola}) {
            const Outcome outcome =
                readBytes(withDirectory(exif, order), [&](const CExifReader& r) {
                    EXPECT_TRUE(r.summary().isExif);
                    c.check(r.summary());
                });
            EXPECT_TRUE(outcome.ok);
        }
    }
}

// A carriage return before a line feed vanishes, a lone one becomes a question mark, and tabs and
// bytes such as 0x7F and 0xE9 pass. Text stops at a NUL and at 998 bytes. The first comment wins,
// but an EXIF block after it empties the field, even one with an empty directory as here.
TEST(ExifReaderTest, JpegCommentRules) {
    struct CommentCase {
        const char* rule;
        QByteArray segments;
        std::string comment;
    };
    const CommentCase cases[] = {
        {"line ends and a control byte", segment(0xFE, QByteArray("a\r\nb\x01", 5)), "a\nb?"},
        {"tab, bytes above 0x7F and a lone carriage return",
         segment(0xFE, QByteArray("\tx\x7f\xe9\ry\0", 7)), "\tx\x7f\xe9?y?"},
        {"only the first comment", segment(0xFE, "first") + segment(0xFE, "second"), "first"},
        {"cut at 998 bytes", segment(0xFE, QByteArray(2000, 'c')), std::string(998, 'c')},
        {"an EXIF block after the comment empties it",
         segment(0xFE, "first") + exifSegment(tiff(Order::Intel, Directory())), ""},
    };
    for (const CommentCase& c : cases) {
        SCOPED_TRACE(c.rule);
        const Outcome outcome = readBytes(jpeg(c.segments), [&](const CExifReader& r) {
            EXPECT_EQ(std::string(r.summary().comments), c.comment);
        });
        EXPECT_TRUE(outcome.ok);
    }
    // A later comment is dropped from the table.
    readBytes(jpeg(segment(0xFE, "a") + segment(0xFE, "b")),
              [](const CExifReader& r) { EXPECT_EQ(r.sectionCount(), 3); });
}

// A reader built with a pointer writes into the caller's summary, and summary() returns that same
// object.
TEST(ExifReaderTest, CallersSummaryIsFilled) {
    ExifSummary summary{};
    const QByteArray file = withDirectory(cameraDirectory());
    const host::gfx::MemorySource source(file);
    {
        // The inner block ends the reader's life; the make is stored in the summary as characters
        // and must still be there afterwards.
        CExifReader reader(&summary);
        EXPECT_TRUE(reader.ReadSections(source));
        EXPECT_EQ(&reader.summary(), &summary);
    }
    EXPECT_STREQ(summary.cameraMake, "Canon");
}

} // namespace
