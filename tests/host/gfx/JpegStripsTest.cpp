#include "GfxFixtures.h"
#include "gfx/JpegCodec.h"

#include <gtest/gtest.h>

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
