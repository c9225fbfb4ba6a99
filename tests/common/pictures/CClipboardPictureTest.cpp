/*
 * Saves a small picture as a bitmap file at several display depths and checks the result byte for
 * byte: headers, palette, row order and padding. The expected bit count comes from the depth, and
 * the palette size and row length follow from that bit count. The 256-colour file is checked
 * through its palette, because its indices depend on how the palette is laid out. The remaining
 * tests read a 32-bit file back and make the save fail.
 */
#include "CClipboardPicture.h"

#include "TestMachine.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"

namespace {

// Red, green, blue over white, black and middle grey.
QImage clipboardFixture() {
    // Three pixels make a 24-bit row of 9 bytes, which needs 3 bytes of padding, so missing
    // padding shows. The two rows differ, so a file written top-down shows too.
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    image.setPixel(2, 0, qRgb(0, 0, 255));
    image.setPixel(0, 1, qRgb(255, 255, 255));
    image.setPixel(1, 1, qRgb(0, 0, 0));
    image.setPixel(2, 1, qRgb(128, 128, 128));
    return image;
}

quint32 little(const QByteArray& bytes, int at, int size) {
    // Reads a little-endian number by starting at its highest byte: 18 00 gives 0, then 0x18,
    // which is 24. The uchar cast keeps bytes above 0x7f from being sign-extended. The caller
    // makes sure that at + size stays within the array.
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | uchar(bytes[at + i]);
    return value;
}

} // namespace

class CClipboardPictureTest : public MachineTest {};

TEST_F(CClipboardPictureTest, BitCountFollowsTheDisplayDepth) {
    // A depth goes up to the next of 1, 4, 8 or 24 bits, and 32 stays 32. So 2 becomes 4, 15 and
    // 16 become 24, and a depth of 0 gives 1.
    const int cases[][2] = {{0, 1}, {1, 1},   {2, 4},   {4, 4},   {5, 8},
                            {8, 8}, {15, 24}, {16, 24}, {24, 24}, {32, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(CClipboardPicture::BitCountForDepth(c[0]), c[1]) << c[0];
}

// The file byte for byte at each depth: headers, palette, rows bottom-up
// and padded to four bytes.
TEST_F(CClipboardPictureTest, BitmapFileBytesAtEachDepth) {
    // A palette entry takes four bytes, so 2, 16 and 256 colours give 8, 64 and 1024 palette
    // bytes. The 8-bit case must stay last, because the checks after the loop read the file it
    // leaves behind.
    struct Case {
        int depth;
        int bits;
        int paletteBytes;
        QByteArray rows; // bottom row first; empty when checked apart
    } cases[] = {
        {32, 32, 0,
         QByteArray::fromHex("ffffff00"
                             "00000000"
                             "80808000"
                             "0000ff00"
                             "00ff0000"
                             "ff000000")},
        {16, 24, 0,
         QByteArray::fromHex("ffffff"
                             "000000"
                             "808080"
                             "000000"
                             "0000ff"
                             "00ff00"
                             "ff0000"
                             "000000")},
        {24, 24, 0,
         QByteArray::fromHex("ffffff"
                             "000000"
                             "808080"
                             "000000"
                             "0000ff"
                             "00ff00"
                             "ff0000"
                             "000000")},
        // 16 colours: white 15, black 0, grey 8; red 9, lime 10, blue 12.
        {4, 4, 64,
         QByteArray::fromHex("f0800000"
                             "9ac00000")},
        // Black and white: middle grey is nearer white, the pure colours nearer black.
        {1, 1, 8,
         QByteArray::fromHex("a0000000"
                             "00000000")},
        {8, 8, 1024, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        ASSERT_TRUE(CClipboardPicture::SaveBitmapFile(clipboardFixture(), "C:\\shot.bmp", c.depth));
        const QByteArray file = readFile("C:\\shot.bmp");
        // Rounds the row up to whole 32-bit units: 24 bits give (72 + 31) / 32 = 3 units, or 12
        // bytes, and 1 bit gives (3 + 31) / 32 = 1 unit, or 4 bytes.
        const int rowBytes = (c.bits * 3 + 31) / 32 * 4;
        // The file header takes 14 bytes and the info header 40, so the palette starts at 54 and
        // the pixels follow it.
        const int offset = 54 + c.paletteBytes;
        ASSERT_EQ(file.size(), offset + rowBytes * 2);
        EXPECT_EQ(file.left(2), QByteArray("BM"));
        EXPECT_EQ(little(file, 2, 4), quint32(file.size())); // bfSize
        EXPECT_EQ(little(file, 6, 4), 0u);                   // reserved
        EXPECT_EQ(little(file, 10, 4), quint32(offset));     // bfOffBits
        EXPECT_EQ(little(file, 14, 4), 40u);
        EXPECT_EQ(little(file, 18, 4), 3u);
        EXPECT_EQ(little(file, 22, 4), 2u); // positive: bottom-up
        EXPECT_EQ(little(file, 26, 2), 1u);
        EXPECT_EQ(little(file, 28, 2), quint32(c.bits));
        // Zero is valid in all six fields: an uncompressed bitmap may leave its image size out,
        // and a colour count of 0 means the full palette for the bit count.
        for (int field = 30; field < 54; field += 4) // BI_RGB, sizes, counts
            EXPECT_EQ(little(file, field, 4), 0u) << field;
        // The leftmost pixel sits in the highest bits. White, black, grey is f, 0, 8 at 4 bits,
        // and 1, 0, 1 at 1 bit, which makes the byte a0. Comparing as hex keeps a failure
        // readable.
        if (!c.rows.isEmpty()) {
            EXPECT_EQ(file.mid(offset).toHex(), c.rows.toHex());
        }
        if (c.bits == 1) {
            // Black is entry 0 and white entry 1, so a set bit means white.
            EXPECT_EQ(file.mid(54, 8).toHex(), QByteArray("00000000ffffff00"));
        }
    }
    // 256 colours: the pure colours are entries of the colour cube, middle
    // grey the nearest grey of the ramp.
    const QByteArray file = readFile("C:\\shot.bmp");
    // Palette entries are stored as blue, green, red and a spare byte, so red is read from offset
    // 2.
    auto entry = [&](int index) {
        return qRgb(uchar(file[54 + 4 * index + 2]), uchar(file[54 + 4 * index + 1]),
                    uchar(file[54 + 4 * index]));
    };
    // A row is three indices and one padding byte. The bottom row comes first, so the top row with
    // the pure colours starts at byte 4.
    const QByteArray rows = file.mid(54 + 1024);
    EXPECT_EQ(entry(uchar(rows[4 + 0])), qRgb(255, 0, 0));
    EXPECT_EQ(entry(uchar(rows[4 + 1])), qRgb(0, 255, 0));
    EXPECT_EQ(entry(uchar(rows[4 + 2])), qRgb(0, 0, 255));
    EXPECT_EQ(entry(uchar(rows[0])), qRgb(255, 255, 255));
    EXPECT_EQ(entry(uchar(rows[1])), qRgb(0, 0, 0));
    EXPECT_NEAR(qRed(entry(uchar(rows[2]))), 128, 3);
}

// The 32-bit file reads back as the picture it was.
TEST_F(CClipboardPictureTest, ThirtyTwoBitFileReadsBack) {
    // The pixels are converted back to RGB32 before the comparison, because images of different
    // formats do not compare equal.
    ASSERT_TRUE(CClipboardPicture::SaveBitmapFile(clipboardFixture(), "C:\\shot.bmp", 32));
    const host::gfx::Bitmap back = host::gfx::Bitmap::fromFile("C:\\shot.bmp");
    ASSERT_EQ(back.status(), host::gfx::GraphicsStatus::Ok);
    EXPECT_EQ(back.pixels().convertToFormat(QImage::Format_RGB32), clipboardFixture());
}

TEST_F(CClipboardPictureTest, FailuresWriteNothing) {
    // A null picture, a missing folder and a full disk all return false. The existence checks
    // catch a save that reports failure but leaves an empty or partial file.
    EXPECT_FALSE(CClipboardPicture::SaveBitmapFile(QImage(), "C:\\shot.bmp", 32));
    EXPECT_FALSE(host::files::exists("C:\\shot.bmp"));
    EXPECT_FALSE(CClipboardPicture::SaveBitmapFile(clipboardFixture(), "C:\\none\\shot.bmp", 32));
    host::files::injectFailure("C:\\full", host::files::InjectedFailure::Full);
    EXPECT_FALSE(CClipboardPicture::SaveBitmapFile(clipboardFixture(), "C:\\full\\shot.bmp", 32));
    EXPECT_FALSE(host::files::exists("C:\\full\\shot.bmp"));
}
