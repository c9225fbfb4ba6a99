/*
 * Tests the path an edited picture takes on disk: a render reads a source and writes a temp file,
 * a commit moves that file over the working copy, and a save carries the working copy back to the
 * original or to a chosen name. The render tests compare decoded pixels, header formats and sizes,
 * while the commit tests use short text contents, since only the movement of bytes matters there.
 * Failures are injected by path, and the tests then read the files back to see that what was there
 * before is still whole. Each fixture runs the set-up of MachineTest first and then lays out its
 * own paths or files.
 */
#include "EditRender.h"

#include "EditFiles.h"
#include "EditSession.h"
#include "GfxFixtures.h"
#include "TestMachine.h"
#include "TestPictures.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/JpegCodec.h"
#include "gfx/PictureFile.h"
#include "gfx/PictureHeader.h"

#include <QImage>

namespace files = host::files;
using host::gfx::Bitmap;
using host::gfx::PictureFormat;

namespace {

// The folder in which the tests expect the working, undo and temp files, whatever folder the
// picture itself is in. The trailing backslash lets a file name be appended directly.
const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

// A picture whose columns each have their own colour and whose rows grow
// darker, so that any crop or turn shows in its pixels.
QImage columns(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Red tells columns 0 to 6 apart (0, 40, up to 240) and green falls by 30 a row, from 200 to
    // 80 over the five rows of the crop test. Green stays positive only through row 6, where it is
    // 20; in row 7 it is -10, which qRgb masks to 246.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(40 * x % 256, 200 - 30 * y, 20 * (x + y) % 256));
    return image;
}

QByteArray bytesOf(const QImage& image, const char* format) {
    return testpictures::encodedImage(image, format);
}

// paths_ belongs to beach.png and serves the naming test; the render tests build their own targets
// under kWork.
class EditRender : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        paths_ = EditPathsFor(QStringLiteral("C:\\Pics\\beach.png"));
    }

    // Everything is brought to Format_RGB32 because QImage counts images of different formats as
    // unequal, even when their colours match.
    QImage decoded(const QString& path) {
        const Bitmap bitmap = Bitmap::fromFile(path);
        return bitmap.pixels().convertToFormat(QImage::Format_RGB32);
    }
    // Takes the format from the file's header, not its extension, so a PNG behind a .jpg name is
    // reported as a PNG.
    PictureFormat formatOf(const QString& path) {
        return host::gfx::readPictureHeader(host::gfx::FileSource(path)).format;
    }

    EditPaths paths_;
};

// The temp name puts _T_ before the name of the working copy, not of the picture, hence
// _T__ENHC_beach.png with two underscores. TempPathFor alone drops the folder it is given:
// D:\x\cat.jpg becomes _T_cat.jpg in the work folder.
TEST_F(EditRender, WorkFilesAreNamedAfterThePicture) {
    EXPECT_EQ(paths_.workingCopy, kWork + QStringLiteral("_ENHC_beach.png"));
    EXPECT_EQ(paths_.undoCopy, kWork + QStringLiteral("_UNDO_beach.png"));
    EXPECT_EQ(paths_.temp, kWork + QStringLiteral("_T__ENHC_beach.png"));
    EXPECT_EQ(TempPathFor(QStringLiteral("D:\\x\\cat.jpg")), kWork + QStringLiteral("_T_cat.jpg"));
}

// The last four characters of "a.tiff" are "tiff", without the dot, so it does not match ".tif"
// and falls back to image/jpeg, as does a path with no extension. Case is ignored in the path, but
// the encoder lookup wants the exact lower-case MIME type.
TEST_F(EditRender, TheEncoderIsChosenByTheLastFourCharacters) {
    const struct {
        const char* path;
        const char* mime;
    } cases[] = {
        {"C:\\a.JPG", "image/jpeg"}, {"C:\\a.jpeg", "image/jpeg"}, {"C:\\a.tiff", "image/jpeg"},
        {"C:\\a.tif", "image/tiff"}, {"C:\\a.TIF", "image/tiff"},  {"C:\\a.png", "image/png"},
        {"C:\\a.Gif", "image/gif"},  {"C:\\a.bmp", "image/bmp"},   {"C:\\a", "image/jpeg"},
    };
    for (const auto& c : cases) {
        const QString mime = EncoderMimeTypeForPath(QString::fromLatin1(c.path));
        EXPECT_EQ(mime, QString::fromLatin1(c.mime)) << c.path;
        // A fresh id for each case starts null, so a non-null one must have been filled in by this
        // lookup.
        QUuid id;
        EXPECT_TRUE(FindImageEncoder(mime, &id)) << c.mime;
        EXPECT_FALSE(id.isNull());
    }
    QUuid id;
    EXPECT_FALSE(FindImageEncoder(QStringLiteral("IMAGE/JPEG"), &id));
    EXPECT_FALSE(FindImageEncoder(QStringLiteral("image/jpg"), &id));
}

// At quality 100 a JPEG's quantisation steps are all 1. The source is made at quality 40, whose
// steps are coarser, so ones in the target can't have been carried over from it.
TEST_F(EditRender, RenderedJpegsAreWrittenAtQuality100) {
    const QString source = writeFile(QStringLiteral("C:\\Pics\\low.jpg"),
                                     gfxfixtures::jpegOf(gfxfixtures::photoLike(64, 48), 40));
    const QString target = kWork + QStringLiteral("_T__ENHC_low.jpg");
    // The callback changes no pixel; returning true is enough to have the picture written.
    ASSERT_EQ(RenderPixels(source, target, [](const PixelView&) { return true; }),
              RenderResult::Rendered);
    for (const std::vector<int>& table : gfxfixtures::quantisationTables(readFile(target)))
        for (int value : table)
            EXPECT_EQ(value, 1);
}

// ApplyBrightness adds 20 to each channel, so black becomes (20, 20, 20) and (100, 50, 200)
// becomes (120, 70, 220). With only two colours in the picture, a GIF palette can hold both
// results exactly.
TEST_F(EditRender, PalettePicturesAreWorkedOnAsTwentyFourBitColour) {
    QImage two(4, 2, QImage::Format_RGB32);
    two.fill(qRgb(100, 50, 200));
    two.setPixel(0, 0, qRgb(0, 0, 0));
    const QString source = QStringLiteral("C:\\Pics\\two.gif");
    // This picture is saved through Bitmap::save and not through writeFile, so its folder is made
    // first.
    EXPECT_TRUE(files::createFolder(QStringLiteral("C:\\Pics")).ok());
    QUuid gif;
    ASSERT_TRUE(FindImageEncoder(QStringLiteral("image/gif"), &gif));
    ASSERT_EQ(Bitmap::fromImage(two).save(source, gif), host::gfx::GraphicsStatus::Ok);
    const QString target = kWork + QStringLiteral("_T__ENHC_two.gif");
    ASSERT_EQ(RenderPixels(source, target,
                           [](const PixelView& pixels) {
                               ApplyBrightness(pixels, 20);
                               return true;
                           }),
              RenderResult::Rendered);
    EXPECT_EQ(formatOf(target), PictureFormat::Gif);
    const QImage result = decoded(target);
    EXPECT_EQ(result.pixel(0, 0), qRgb(20, 20, 20));
    EXPECT_EQ(result.pixel(3, 1), qRgb(120, 70, 220));
}

// Four causes are tried against one target: a missing source, a source that can't be decoded, a
// callback that refuses, and a full disk. Because the target is shared, the single check at the
// end covers all four.
TEST_F(EditRender, FailuresAreReportedNotWritten) {
    const QString target = kWork + QStringLiteral("_T_x.jpg");
    EXPECT_EQ(RenderPixels(QStringLiteral("C:\\Pics\\none.jpg"), target,
                           [](const PixelView&) { return true; }),
              RenderResult::Failed);
    const QString broken = writeFile(QStringLiteral("C:\\Pics\\broken.jpg"), "not a picture");
    EXPECT_EQ(RenderScaled(broken, target, {10, 10}, CameraRecord::Kept), RenderResult::Failed);
    const QString source =
        writeFile(QStringLiteral("C:\\Pics\\ok.png"), bytesOf(columns(8, 8), "PNG"));
    // The source is good here, so the false returned by the callback is the only reason to fail.
    EXPECT_EQ(RenderPixels(source, target, [](const PixelView&) { return false; }),
              RenderResult::Failed);
    // Injected only now, so that the three calls above fail for their own reasons and not for a
    // full disk.
    files::injectFailure(target, files::InjectedFailure::Full);
    EXPECT_EQ(RenderPart(source, target, {0, 0, 4, 4}), RenderResult::Failed);
    EXPECT_FALSE(files::exists(target));
}

// PNG is lossless, so the crop must equal QImage::copy pixel for pixel. The parts drop the left
// two columns, the right two columns and the top row in turn, and the last keeps the top row
// alone. Each render overwrites the target of the one before.
TEST_F(EditRender, CropsKeepTheChosenPart) {
    const QImage picture = columns(6, 5);
    const QString source = writeFile(QStringLiteral("C:\\Pics\\c.png"), bytesOf(picture, "PNG"));
    const QString target = kWork + QStringLiteral("_T__ENHC_c.png");
    for (const QRect part :
         {QRect(2, 0, 4, 5), QRect(0, 0, 4, 5), QRect(0, 1, 6, 4), QRect(0, 0, 6, 1)}) {
        ASSERT_EQ(RenderPart(source, target, part), RenderResult::Rendered);
        EXPECT_EQ(decoded(target), picture.copy(part)) << part.x() << part.y() << part.width();
    }
}

// An unchanged size is no shortcut to copying the file: the bytes must differ although the picture
// is still 64 by 48.
TEST_F(EditRender, ResizeToTheSameSizeStillReencodes) {
    const QByteArray original = gfxfixtures::jpegOf(gfxfixtures::photoLike(64, 48), 60);
    const QString source = writeFile(QStringLiteral("C:\\Pics\\same.jpg"), original);
    const QString target = kWork + QStringLiteral("_T__ENHC_same.jpg");
    ASSERT_EQ(RenderScaled(source, target, {64, 48}, CameraRecord::Kept), RenderResult::Rendered);
    EXPECT_NE(readFile(target), original);
    EXPECT_EQ(host::gfx::pictureSize(target), QSize(64, 48));
    // The requested size is taken literally, without keeping the proportions: 64 by 48 becomes 32
    // by 100.
    ASSERT_EQ(RenderScaled(source, target, {32, 100}, CameraRecord::Kept), RenderResult::Rendered);
    EXPECT_EQ(host::gfx::pictureSize(target), QSize(32, 100));
}

TEST_F(EditRender, JpegsTurnWithoutLossWhereTheirBlocksAllow) {
    using host::gfx::jpeg::Transform;
    // Pairs each value RenderTransformed accepts here with the pixel transform used to work out
    // the expected picture. The quarter turns, 13 and 15, swap width and height.
    const struct {
        long value;
        Transform transform;
        bool swapsSides;
    } turns[] = {
        {13, Transform::Rotate90, true},      {14, Transform::Rotate180, false},
        {15, Transform::Rotate270, true},     {16, Transform::FlipHorizontal, false},
        {17, Transform::FlipVertical, false},
    };
    // Both 48 and 32 are multiples of 16, so the picture consists of whole blocks and can be
    // turned without decoding.
    const QString source = writeFile(QStringLiteral("C:\\Pics\\whole.jpg"),
                                     gfxfixtures::jpegOf(gfxfixtures::photoLike(48, 32), 90));
    const QImage before = decoded(source);
    const QString target = kWork + QStringLiteral("_T__ENHC_whole.jpg");
    // Every turn starts again from the source, so differences don't add up from one to the next.
    for (const auto& turn : turns) {
        ASSERT_EQ(RenderTransformed(source, target, turn.value), RenderResult::Rendered);
        EXPECT_EQ(host::gfx::pictureSize(target), turn.swapsSides ? QSize(32, 48) : QSize(48, 32));
        // The blocks are moved, not decoded again; only the inverse
        // transform's rounding of a transposed block may differ by a step.
        EXPECT_LE(gfxfixtures::largestDifference(decoded(target),
                                                 host::gfx::jpeg::turnPixels(before, turn.transform)
                                                     .convertToFormat(QImage::Format_RGB32)),
                  turn.swapsSides ? 2 : 0)
            << turn.value;
    }
    // Four quarter turns bring back exactly the picture: nothing was lost.
    writeFile(kWork + QStringLiteral("_ENHC_whole.jpg"), readFile(source));
    // Each result is written back as the next round's source, so the turns accumulate: 48 by 32,
    // 32 by 48, and so on until the fourth restores the first layout. A re-encode in any round
    // would show as a difference.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(RenderTransformed(kWork + QStringLiteral("_ENHC_whole.jpg"), target, 13),
                  RenderResult::Rendered);
        writeFile(kWork + QStringLiteral("_ENHC_whole.jpg"), readFile(target));
    }
    EXPECT_EQ(gfxfixtures::largestDifference(decoded(target), before), 0);
}

TEST_F(EditRender, OtherPicturesAreTurnedByReencoding) {
    // Sides that are not whole blocks, and a picture that is no JPEG at all
    // behind a .jpg name: both come out turned whole, edges kept, each in
    // its own format.
    const QImage odd = gfxfixtures::photoLike(37, 21);
    // Neither 37 nor 21 is a multiple of 8, so the edge blocks are only partly filled. The turned
    // picture must still measure 21 by 37, which rules out trimming to whole blocks.
    const QString ragged =
        writeFile(QStringLiteral("C:\\Pics\\ragged.jpg"), gfxfixtures::jpegOf(odd, 95));
    const QString png =
        writeFile(QStringLiteral("C:\\Pics\\named.jpg"), bytesOf(columns(7, 3), "PNG"));
    const QString target = kWork + QStringLiteral("_T_turned.jpg");
    for (const QString& source : {ragged, png}) {
        const QImage before = decoded(source);
        ASSERT_EQ(RenderTransformed(source, target, 13), RenderResult::Rendered);
        // The target is named .jpg for both sources, so the PNG case shows that the format follows
        // the source's content and not either name.
        EXPECT_EQ(formatOf(target), formatOf(source));
        const QImage expected =
            host::gfx::jpeg::turnPixels(before, host::gfx::jpeg::Transform::Rotate90)
                .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(decoded(target).size(), expected.size());
        // The limit of 12 leaves room for the loss of encoding the JPEG a second time.
        EXPECT_LE(gfxfixtures::largestDifference(decoded(target), expected), 12);
    }
}

// The three files hold different words, so reading one back tells which file its contents came
// from.
class Commit : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        paths_ = EditPathsFor(QStringLiteral("C:\\Pics\\cat.jpg"));
        writeFile(paths_.workingCopy, "working");
        writeFile(paths_.undoCopy, "undo");
        writeFile(paths_.temp, "rendered");
    }
    EditPaths paths_;
};

// The undo copy must end up with what the working copy held before the replace, not with the
// rendered bytes.
TEST_F(Commit, TheRenderedFileReplacesTheWorkingCopyWhichBecomesTheUndoCopy) {
    const CommitResult result = CommitRenderedFile(paths_, UndoRefresh::Refresh);
    EXPECT_TRUE(result.replaced.ok());
    EXPECT_TRUE(result.undoRefreshed);
    EXPECT_TRUE(result.tempRemoved);
    EXPECT_EQ(readFile(paths_.workingCopy), QByteArray("rendered"));
    EXPECT_EQ(readFile(paths_.undoCopy), QByteArray("working"));
    EXPECT_FALSE(files::exists(paths_.temp));
}

// Here undoRefreshed is false because no refresh was asked for, not because one failed; a caller
// has to read it together with the mode it passed.
TEST_F(Commit, AKeptUndoCopyStaysAsItWas) {
    const CommitResult result = CommitRenderedFile(paths_, UndoRefresh::Keep);
    EXPECT_TRUE(result.replaced.ok());
    EXPECT_FALSE(result.undoRefreshed);
    EXPECT_EQ(readFile(paths_.workingCopy), QByteArray("rendered"));
    EXPECT_EQ(readFile(paths_.undoCopy), QByteArray("undo"));
}

// The temp file survives a failed replace, so the rendered work is not lost. The second round runs
// on the files the first one left, without a new set-up, and so depends on that too.
TEST_F(Commit, AFailedReplaceLeavesBothCopiesAsTheyWere) {
    for (auto failure : {files::InjectedFailure::Full, files::InjectedFailure::ReadOnly}) {
        files::injectFailure(paths_.workingCopy, failure);
        const CommitResult result = CommitRenderedFile(paths_, UndoRefresh::Refresh);
        files::clearInjectedFailures();
        EXPECT_FALSE(result.replaced.ok());
        EXPECT_EQ(readFile(paths_.workingCopy), QByteArray("working"));
        EXPECT_EQ(readFile(paths_.undoCopy), QByteArray("undo"));
        EXPECT_EQ(readFile(paths_.temp), QByteArray("rendered"));
    }
}

// A failed undo refresh does not fail the commit: the working copy is replaced all the same, and
// undoRefreshed is what tells the caller not to offer that undo copy.
TEST_F(Commit, AnUndoCopyThatCannotBeWrittenIsNotCountedOn) {
    files::injectFailure(paths_.undoCopy, files::InjectedFailure::Full);
    const CommitResult result = CommitRenderedFile(paths_, UndoRefresh::Refresh);
    EXPECT_TRUE(result.replaced.ok());
    EXPECT_FALSE(result.undoRefreshed);
    EXPECT_EQ(readFile(paths_.workingCopy), QByteArray("rendered"));
}

// A leftover temp file is reported in tempRemoved alone, while the replace still counts as done.
TEST_F(Commit, ATempFileThatCannotBeRemovedIsToldApart) {
    files::injectFailure(paths_.temp, files::InjectedFailure::ReadOnly);
    const CommitResult result = CommitRenderedFile(paths_, UndoRefresh::Refresh);
    files::clearInjectedFailures();
    EXPECT_TRUE(result.replaced.ok());
    EXPECT_FALSE(result.tempRemoved);
    EXPECT_EQ(readFile(paths_.workingCopy), QByteArray("rendered"));
    // A temp file that is merely read-only is made writable and removed.
    writeFile(paths_.temp, "rendered again");
    // This sets the real file attribute, with no injected failure left in force, so the commit is
    // able to clear it and remove the file.
    ASSERT_TRUE(files::setReadOnly(paths_.temp, true).ok());
    EXPECT_TRUE(CommitRenderedFile(paths_, UndoRefresh::Refresh).tempRemoved);
}

// The working copy is a real JPEG because some saves decode it to encode another format. The
// original is plain text, so any write to it is easy to see.
class SaveBack : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        jpeg_ = gfxfixtures::jpegOf(gfxfixtures::photoLike(40, 30), 90);
        working_ = writeFile(kWork + QStringLiteral("_ENHC_cat.jpg"), jpeg_);
        original_ = writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "the original");
    }
    QByteArray jpeg_;
    QString working_;
    QString original_;
};

TEST_F(SaveBack, TheWorkingCopysBytesGoOverTheOriginal) {
    EXPECT_TRUE(SaveEditedPicture(working_, original_, SaveTarget::Original).ok());
    EXPECT_EQ(readFile(original_), jpeg_);
}

TEST_F(SaveBack, AReadOnlyOriginalIsMadeWritableFirst) {
    ASSERT_TRUE(files::setReadOnly(original_, true).ok());
    EXPECT_TRUE(SaveEditedPicture(working_, original_, SaveTarget::Original).ok());
    EXPECT_EQ(readFile(original_), jpeg_);
    // The read-only attribute is not put back after the save, so the original stays writable.
    const host::Result<files::FileInfo> info = files::fileInfo(original_);
    ASSERT_TRUE(info.ok());
    EXPECT_FALSE(info->readOnly);
}

// Whichever of the three failures strikes, the save must report it and leave the old contents
// complete, neither emptied nor half written.
TEST_F(SaveBack, AFailedSaveLeavesTheOriginalWhole) {
    for (auto failure : {files::InjectedFailure::Full, files::InjectedFailure::ReadOnly,
                         files::InjectedFailure::InUse}) {
        files::injectFailure(original_, failure);
        EXPECT_FALSE(SaveEditedPicture(working_, original_, SaveTarget::Original).ok());
        files::clearInjectedFailures();
        EXPECT_EQ(readFile(original_), QByteArray("the original"));
    }
    // A full disk under a Save As over an existing file, re-encoded or not.
    for (const char* name : {"C:\\Pics\\old.jpg", "C:\\Pics\\old.png"}) {
        // The old file is written before the failure is injected, since the failure applies to
        // this same path. The .jpg name takes the plain copy route and the .png name the encoding
        // route.
        const QString target = writeFile(QString::fromLatin1(name), "old file");
        files::injectFailure(target, files::InjectedFailure::Full);
        EXPECT_FALSE(SaveEditedPicture(working_, target, SaveTarget::ChosenName).ok()) << name;
        files::clearInjectedFailures();
        EXPECT_EQ(readFile(target), QByteArray("old file")) << name;
    }
}

// The working copy is a JPEG, so the first four targets are encoded anew while .jpeg counts as the
// same format despite the different spelling. The format is checked in the written header, and the
// size must remain 40 by 30.
TEST_F(SaveBack, AnotherExtensionGetsThatFormat) {
    const struct {
        const char* target;
        PictureFormat format;
    } cases[] = {
        {"C:\\Pics\\copy.png", PictureFormat::Png},   {"C:\\Pics\\copy.bmp", PictureFormat::Bmp},
        {"C:\\Pics\\copy.gif", PictureFormat::Gif},   {"C:\\Pics\\copy.tif", PictureFormat::Tiff},
        {"C:\\Pics\\copy.jpeg", PictureFormat::Jpeg},
    };
    for (const auto& c : cases) {
        const QString target = QString::fromLatin1(c.target);
        ASSERT_TRUE(SaveEditedPicture(working_, target, SaveTarget::ChosenName).ok()) << c.target;
        EXPECT_EQ(host::gfx::readPictureHeader(host::gfx::FileSource(target)).format, c.format)
            << c.target;
        EXPECT_EQ(host::gfx::pictureSize(target), QSize(40, 30));
    }
    // The same format is copied byte for byte, never encoded again.
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\copy.jpeg")), jpeg_);
}

} // namespace
