#include "gfx/JpegStrips.h"

#include "GfxFixtures.h"
#include "gfx/JpegCodec.h"
#include "gfx/Parallel.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>

using namespace host::gfx;

namespace {

QImage decoded(const QByteArray& jpeg) {
    return jpeg::decode(jpeg).image.convertToFormat(QImage::Format_RGB32);
}

// A large picture is encoded in strips on several cores and joined with
// restart markers; it must decode exactly as the same rows encoded in one piece.
TEST(JpegStrips, StripsJoinIntoOnePictureWithRestartMarkers) {
    const QImage picture = gfxfixtures::photoLike(1208, 904).convertToFormat(QImage::Format_BGR888);
    jpeg::EncodeOptions options;
    options.quality = 100;
    options.markers = {{0xFE, QByteArray("a comment")}};
    QByteArray whole;
    ASSERT_EQ(jpeg::encode(picture, options, &whole), GraphicsStatus::Ok);

    int restartIntervals = 0, comments = 0;
    for (const gfxfixtures::Segment& segment : gfxfixtures::jpegSegments(whole)) {
        restartIntervals += segment.code == 0xDD;
        comments += segment.code == 0xFE;
    }
    EXPECT_EQ(restartIntervals, 1);
    EXPECT_EQ(comments, 1) << "the markers are written once";
    EXPECT_TRUE(whole.contains(QByteArray("\xFF\xD0", 2)));

    const QImage result = decoded(whole);
    ASSERT_EQ(result.size(), picture.size());
    EXPECT_LE(gfxfixtures::largestDifference(result, picture.convertToFormat(QImage::Format_RGB32)),
              6);
    // The top 600 rows alone are too small for strips; their blocks are the
    // same, so are their pixels.
    const QImage top = picture.copy(0, 0, picture.width(), 600);
    QByteArray topBytes;
    ASSERT_EQ(jpeg::encode(top, options, &topBytes), GraphicsStatus::Ok);
    EXPECT_FALSE(topBytes.contains(QByteArray("\xFF\xDD", 2)));
    EXPECT_EQ(gfxfixtures::largestDifference(decoded(topBytes), result.copy(0, 0, 1208, 600)), 0);
}

TEST(JpegStrips, SubsampledStripsDecodeWhole) {
    const QImage picture = gfxfixtures::photoLike(1500, 1001).convertToFormat(QImage::Format_RGB32);
    jpeg::EncodeOptions options;
    options.quality = 75;
    QByteArray bytes;
    ASSERT_EQ(jpeg::encode(picture, options, &bytes), GraphicsStatus::Ok);
    const jpeg::Decoded result = jpeg::decode(bytes);
    ASSERT_EQ(result.status, GraphicsStatus::Ok);
    ASSERT_EQ(result.image.size(), picture.size());
    EXPECT_LE(
        gfxfixtures::largestDifference(result.image.convertToFormat(QImage::Format_RGB32), picture),
        60);
}

} // namespace

namespace {

using host::gfx::jpeg::Strip;

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values)
        bytes += char(value);
    return bytes;
}

QByteArray segment(int code, const QByteArray& data) {
    const int length = int(data.size()) + 2;
    return bytesOf({0xFF, code, length >> 8, length & 0xFF}) + data;
}

// The structure of a 64 x 32 JPEG of three unsubsampled components, MCUs of
// 8 x 8 and eight a row, its restart intervals of `interval` MCUs holding a
// few bytes each (the entropy-coded data is never decoded by the cut).
struct HandMade {
    int interval = 4;
    int precision = 8;
    int frameCode = 0xC0;
    int scanComponents = 3;
    bool restartMarker = true;
    int markersLeftOut = 0; // the last ones
    int markerSwapped = -1; // this marker gets the next one's number
    QByteArray inData;      // put in the data of the second interval
    bool endMarker = true;

    int intervals() const { return (32 + interval - 1) / interval; }
    static QByteArray data(int k) {
        return QByteArray(3, char('a' + k)) + QByteArray("\xFF\x00", 2);
    }

    QByteArray header(int height) const {
        QByteArray frame = bytesOf({precision, height >> 8, height & 0xFF, 0, 64, 3});
        for (int c = 1; c <= 3; ++c)
            frame += bytesOf({c, 0x11, 0});
        QByteArray bytes = segment(0xDB, QByteArray(65, '\1')) + segment(frameCode, frame) +
                           segment(0xC4, QByteArray(20, '\2'));
        if (restartMarker)
            bytes += segment(0xDD, bytesOf({0, interval}));
        QByteArray scan = bytesOf({scanComponents});
        for (int c = 1; c <= scanComponents; ++c)
            scan += bytesOf({c, 0});
        scan += bytesOf({0, 63, 0});
        return bytes + segment(0xDA, scan);
    }

    QByteArray jpeg() const {
        QByteArray bytes = QByteArray("\xFF\xD8", 2) + segment(0xE0, "JFIF") +
                           segment(0xE1, "Exif record") + header(32);
        const int markers = intervals() - 1 - markersLeftOut;
        for (int k = 0; k < intervals(); ++k) {
            bytes += data(k);
            if (k == 1)
                bytes += inData;
            if (k < markers)
                bytes += bytesOf({0xFF, 0xD0 + (k + (k == markerSwapped)) % 8});
        }
        return endMarker ? bytes + QByteArray("\xFF\xD9", 2) : bytes;
    }

    // The strip of intervals [first, last) as the cut should make it.
    QByteArray strip(int first, int last, int height) const {
        QByteArray bytes = QByteArray("\xFF\xD8", 2) + segment(0xE0, "JFIF") + header(height);
        for (int k = first; k < last; ++k) {
            bytes += data(k);
            if (k + 1 < last)
                bytes += bytesOf({0xFF, 0xD0 + (k - first) % 8});
        }
        return bytes + QByteArray("\xFF\xD9", 2);
    }
};

// The cut takes whole MCU rows at the restart markers that begin one,
// renumbers the markers of each strip from the first, and leaves out what
// a decode does not need (the EXIF record here).
TEST(JpegStrips, APictureIsCutAtRestartsThatBeginMCURows) {
    const HandMade made;
    const std::vector<Strip> four = jpeg::cutIntoStrips(made.jpeg(), 4);
    ASSERT_EQ(four.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(four[size_t(i)].top, 8 * i);
        EXPECT_EQ(four[size_t(i)].height, 8);
        EXPECT_EQ(four[size_t(i)].jpeg, made.strip(2 * i, 2 * i + 2, 8)) << i;
    }
    const std::vector<Strip> two = jpeg::cutIntoStrips(made.jpeg(), 2);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].top, 16);
    EXPECT_EQ(two[1].jpeg, made.strip(4, 8, 16));

    // Intervals of three MCUs begin a row only at the 9th, which begins the
    // last row.
    HandMade three;
    three.interval = 3;
    const std::vector<Strip> cut = jpeg::cutIntoStrips(three.jpeg(), 4);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0].height, 24);
    EXPECT_EQ(cut[1].jpeg, three.strip(8, 11, 8));
}

TEST(JpegStrips, APictureThatCannotBeCutExactlyStaysWhole) {
    struct Case {
        const char* what;
        std::function<void(HandMade&)> make;
        int most = 4;
    } cases[] = {
        {"one strip asked for", [](HandMade&) {}, 1},
        {"no restart interval", [](HandMade& m) { m.restartMarker = false; }},
        {"intervals that never begin a row", [](HandMade& m) { m.interval = 5; }},
        {"a progressive frame", [](HandMade& m) { m.frameCode = 0xC2; }},
        {"an arithmetic-coded frame", [](HandMade& m) { m.frameCode = 0xC9; }},
        {"12-bit samples", [](HandMade& m) { m.precision = 12; }},
        {"a scan of one component of three", [](HandMade& m) { m.scanComponents = 1; }},
        {"a restart marker out of its order", [](HandMade& m) { m.markerSwapped = 3; }},
        {"an interval too few", [](HandMade& m) { m.markersLeftOut = 1; }},
        {"a marker inside the data", [](HandMade& m) { m.inData = QByteArray("\xFF\xC4", 2); }},
        {"no end", [](HandMade& m) { m.endMarker = false; }},
    };
    for (const Case& c : cases) {
        HandMade made;
        c.make(made);
        EXPECT_TRUE(jpeg::cutIntoStrips(made.jpeg(), c.most).empty()) << c.what;
    }
    EXPECT_TRUE(jpeg::cutIntoStrips(QByteArray(), 4).empty());
}

// Every core held, as by the pictures of a batch: a decode then stays whole,
// on the calling thread.
struct EveryCoreHeld {
    std::vector<std::unique_ptr<HeldCore>> cores;
    EveryCoreHeld() {
        for (int i = 0; i < usableCores(); ++i)
            cores.push_back(std::make_unique<HeldCore>());
    }
};

TEST(JpegStrips, BandsShareOnlyTheCoresNoneHolds) {
    std::vector<std::pair<int, int>> calls;
    {
        const EveryCoreHeld held;
        EXPECT_EQ(spareCores(), 0);
        forEachBand(1000, 10, [&](int begin, int end) { calls.push_back({begin, end}); });
    }
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 1000}}));
    EXPECT_EQ(spareCores(), usableCores() - 1);
    std::atomic<int> items{0};
    forEachBand(1000, 10, [&](int begin, int end) { items += end - begin; });
    EXPECT_EQ(items, 1000);
}

// Strips decode to the very pixels of one pass over the whole picture:
// those encoded in strips by the program itself, with full chroma (each
// strip straight into its rows) and with chroma halved both ways (smoothed
// up over the strips' planes together), in three bytes a pixel and four.
TEST(JpegStrips, StripsDecodeToThePixelsOfOnePass) {
    for (const QSize size : {QSize(1211, 907), QSize(1600, 1200)}) {
        for (int quality : {100, 75}) {
            const QImage picture = gfxfixtures::photoLike(size.width(), size.height(), quality);
            jpeg::EncodeOptions encoding;
            encoding.quality = quality;
            QByteArray bytes;
            ASSERT_EQ(
                jpeg::encode(picture.convertToFormat(QImage::Format_BGR888), encoding, &bytes),
                GraphicsStatus::Ok);
            ASSERT_GE(jpeg::cutIntoStrips(bytes, 8).size(), 2u);
            for (bool four : {false, true}) {
                jpeg::DecodeOptions options;
                options.fourBytesPerPixel = four;
                const jpeg::Decoded inStrips = jpeg::decode(bytes, options);
                jpeg::Decoded whole;
                {
                    const EveryCoreHeld held;
                    whole = jpeg::decode(bytes, options);
                }
                ASSERT_EQ(inStrips.status, GraphicsStatus::Ok);
                ASSERT_EQ(whole.status, GraphicsStatus::Ok);
                ASSERT_EQ(inStrips.image.format(), whole.image.format());
                EXPECT_TRUE(inStrips.image == whole.image)
                    << gfxfixtures::largestDifference(inStrips.image, whole.image) << " at "
                    << size.width() << "x" << size.height() << " quality " << quality
                    << (four ? " four bytes" : " three bytes");
            }
        }
    }
}

// The check before a save reads each strip of a large picture on its own:
// a strip cut short inside is found as a picture cut short is.
TEST(JpegStrips, AStripCutShortFailsTheCheck) {
    QByteArray bytes;
    jpeg::EncodeOptions encoding;
    encoding.quality = 100;
    ASSERT_EQ(
        jpeg::encode(gfxfixtures::photoLike(1600, 1200).convertToFormat(QImage::Format_BGR888),
                     encoding, &bytes),
        GraphicsStatus::Ok);
    EXPECT_TRUE(jpeg::readsCleanly(bytes));
    const qsizetype third = bytes.indexOf(QByteArray("\xFF\xD2", 2));
    ASSERT_GT(third, 4000);
    QByteArray shortStrip = bytes;
    shortStrip.remove(third - 3000, 2000);
    ASSERT_GE(jpeg::cutIntoStrips(shortStrip, 8).size(), 2u) << "the markers still add up";
    EXPECT_FALSE(jpeg::readsCleanly(shortStrip));
    EXPECT_FALSE(jpeg::readsCleanly(bytes.left(bytes.size() * 2 / 3)));
    QByteArray outOfOrder = bytes;
    outOfOrder[third + 1] = char(0xD5);
    EXPECT_FALSE(jpeg::readsCleanly(outOfOrder));
    {
        const EveryCoreHeld held;
        EXPECT_TRUE(jpeg::readsCleanly(bytes));
        EXPECT_FALSE(jpeg::readsCleanly(shortStrip));
    }
}

} // namespace
