/*
 * Follows pictures from a source drive to their copies: listing them, naming the targets, copying,
 * and later telling which have a copy. ListSourcePictures gives the paths, Run copies them and
 * reports each row through a callback, and SortSourcePictures splits the source by what that same
 * object copied. A test must therefore keep one PictureTransfer for both steps. Read and write
 * failures are injected by path before the run.
 */
#include "PictureTransfer.h"

#include "CPictureFilter.h"
#include "FolderEmptying.h"
#include "StoredSettingsFake.h"
#include "TransferMachine.h"

#include <QSet>

using host::files::InjectedFailure;

namespace {

class PictureTransferTest : public TransferMachine {
protected:
    // Runs a transfer and gives each row's outcome in order.
    QList<bool> transfer(PictureTransfer& run, const QStringList& pictures,
                         const QString& destination, const QString& prefix = {},
                         PictureTransfer::Outcome* outcome = nullptr) {
        QList<bool> rows;
        const PictureTransfer::Outcome done =
            run.Run(pictures, destination, prefix, [&](int index, bool copied) {
                // Holds only if the rows are reported from 0 upwards without a gap or a repeat,
                // failed ones included.
                EXPECT_EQ(index, rows.size());
                rows << copied;
            });
        if (outcome)
            *outcome = done;
        return rows;
    }

    StoredSettingsFake settings;
};

TEST_F(PictureTransferTest, TheSourceIsListedOneLevelByTheLastThreeCharacters) {
    pictures(QStringLiteral("E:\\"), {"b.gif", "a.JPG", "IMG_1.JPEG", "notes.txt", "c.bmp"});
    pictures(QStringLiteral("E:\\DCIM"), {"d.jpg"});
    const CPictureFilter filter(settings);
    // The case of the extension is ignored, but IMG_1.JPEG ends in PEG and drops out, as does
    // d.jpg one folder further down. The result is in name order, not in the order the files were
    // made.
    EXPECT_EQ(ListSourcePictures(QStringLiteral("E:\\"), QStringLiteral("jpg,gif"), filter),
              QStringList({"E:\\a.JPG", "E:\\b.gif"}));
    // Without types of its own the listing takes the filter's.
    ViewerSettings onlyJpg;
    onlyJpg.filter = QStringLiteral("jpg");
    // Has to be stored before jpgFilter is built from these settings. With an empty type list
    // b.gif then drops out as well.
    settings.stored = onlyJpg;
    const CPictureFilter jpgFilter(settings);
    EXPECT_EQ(ListSourcePictures(QStringLiteral("E:\\"), QString(), jpgFilter),
              QStringList({"E:\\a.JPG"}));
    EXPECT_TRUE(ListSourcePictures(QStringLiteral("F:\\"), QString(), jpgFilter).isEmpty());
}

TEST_F(PictureTransferTest, TargetsTakeThePrefixAndNumberOrTheirOwnName) {
    // Without a prefix the number goes unused and the name is kept. With one, the number follows
    // it directly, so 2005Vacation and 12 give 2005Vacation12, and the extension keeps its case. A
    // drive root already ends in a backslash and gets no second one.
    const struct {
        const char* destination;
        const char* picture;
        const char* prefix;
        int number;
        const char* target;
    } cases[] = {
        {"C:\\Pics", "E:\\a.JPG", "", 1, "C:\\Pics\\a.JPG"},
        {"D:\\", "E:\\a.JPG", "", 1, "D:\\a.JPG"},
        {"C:\\Pics", "E:\\a.JPG", "Trip", 1, "C:\\Pics\\Trip1.JPG"},
        {"C:\\Pics", "E:\\DSC00001.jpg", "2005Vacation", 12, "C:\\Pics\\2005Vacation12.jpg"},
        // A name without a three-letter extension is still a name.
        {"C:\\Pics", "E:\\scanjpg", "", 1, "C:\\Pics\\scanjpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransferTargetPath(QString::fromLatin1(c.destination),
                                     QString::fromLatin1(c.picture), QString::fromLatin1(c.prefix),
                                     c.number),
                  QString::fromLatin1(c.target));
    }
}

TEST_F(PictureTransferTest, TheCountSaysPictureOrPicturesAndTheHint) {
    EXPECT_EQ(TransferCountText(1, false), QStringLiteral("Successfully transfered: 1 picture."));
    // Zero takes the plural, and the hint follows only when the flag asks for it.
    EXPECT_EQ(TransferCountText(0, true),
              QStringLiteral("Successfully transfered: 0 pictures.<p>Please try the Delete "
                             "Pictures button first."));
    EXPECT_EQ(TransferCountText(3, false), QStringLiteral("Successfully transfered: 3 pictures."));
}

TEST_F(PictureTransferTest, ASecondTransferReplacesNothing) {
    const QStringList source = pictures(QStringLiteral("E:\\"), {"a.jpg", "b.jpg"});
    folder(QStringLiteral("C:\\Pics"));
    PictureTransfer run;
    EXPECT_EQ(transfer(run, source, QStringLiteral("C:\\Pics")), QList<bool>({true, true}));
    // Changes the source so that an overwrite would show in the bytes of the copy, which must
    // still be those of the first transfer.
    writeFile(QStringLiteral("E:\\a.jpg"), "changed on the card");
    PictureTransfer::Outcome outcome;
    EXPECT_EQ(transfer(run, source, QStringLiteral("C:\\Pics"), {}, &outcome),
              QList<bool>({false, false}));
    EXPECT_EQ(outcome.failed, 2);
    // A target that already exists is a failed row, not a full destination, so the run goes on to
    // the next picture.
    EXPECT_FALSE(outcome.full);
    EXPECT_EQ(readFile(QStringLiteral("C:\\Pics\\a.jpg")), QByteArray("picture E:\\a.jpg"));
}

// A picture that cannot be read or written fails alone; a full destination
// stops the run, and no part of a copy stands under a picture's name.
TEST_F(PictureTransferTest, FailuresAreTheirOwnRowsAndAFullDiskStopsTheRun) {
    const QStringList source =
        pictures(QStringLiteral("E:\\"), {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"});
    folder(QStringLiteral("C:\\Pics"));
    host::files::injectFailure(QStringLiteral("E:\\a.jpg"), InjectedFailure::InUse);
    // Trip3.jpg is the target of c.jpg, the third picture. Numbers go by position, not by
    // successes, which is why b.jpg becomes Trip2.jpg although a.jpg failed.
    host::files::injectFailure(QStringLiteral("C:\\Pics\\Trip3.jpg"), InjectedFailure::Full);
    PictureTransfer run;
    PictureTransfer::Outcome outcome;
    // All five rows are reported even though the run stops at the third. The four failures are
    // a.jpg, which could not be read, and the three from c.jpg on that full counts.
    EXPECT_EQ(transfer(run, source, QStringLiteral("C:\\Pics"), QStringLiteral("Trip"), &outcome),
              QList<bool>({false, true, false, false, false}));
    EXPECT_EQ(outcome.succeeded, 1);
    EXPECT_EQ(outcome.failed, 4);
    // Stops the test here when full is empty, as the next lines dereference it.
    ASSERT_TRUE(outcome.full);
    EXPECT_EQ(outcome.full->notCopied, 3);
    EXPECT_EQ(outcome.full->firstNotCopied, QStringLiteral("E:\\c.jpg"));
    EXPECT_EQ(namesIn(QStringLiteral("C:\\Pics")), QStringList{"Trip2.jpg"});
    EXPECT_EQ(FullStopText(QStringLiteral("C:\\Pics"), 3, QStringLiteral("E:\\c.jpg"),
                           QStringLiteral("copied")),
              QStringLiteral("C:\\ is full.<p>3 pictures were not copied, from E:\\c.jpg on.   "));
}

TEST_F(PictureTransferTest, OnlyPicturesCopiedByThisTransferThatCompareEqualCountAsCopied) {
    const QStringList source =
        pictures(QStringLiteral("E:\\"), {"a.jpg", "b.jpg", "c.jpg", "d.gif", "notes.txt"});
    folder(QStringLiteral("C:\\Pics"));
    PictureTransfer run;
    // Only a.jpg, b.jpg and c.jpg are transferred; d.gif stays behind as a picture that was never
    // copied.
    transfer(run, source.mid(0, 3), QStringLiteral("C:\\Pics"));
    // An edited copy and a deleted one both put their picture back among those without a copy.
    // notes.txt is in neither list, being no picture.
    writeFile(QStringLiteral("C:\\Pics\\b.jpg"), "edited since");
    ASSERT_TRUE(host::files::deleteFile(QStringLiteral("C:\\Pics\\c.jpg")).ok());
    const PictureTransfer::SourcePictures sorted = run.SortSourcePictures(QStringLiteral("E:\\"));
    EXPECT_EQ(sorted.copied, QStringList{"E:\\a.jpg"});
    EXPECT_EQ(sorted.withoutCopy, QStringList({"E:\\b.jpg", "E:\\c.jpg", "E:\\d.gif"}));
    // Another transfer (another opening) copied nothing.
    EXPECT_TRUE(PictureTransfer().SortSourcePictures(QStringLiteral("E:\\")).copied.isEmpty());
}

// Names that show alike name three pictures: each copy holds the bytes of
// its own picture, and each picture counts as copied once.
TEST_F(PictureTransferTest, PicturesWhoseNamesShowAlikeAreEachCopiedAsThemselves) {
    const QStringList alike = picturesNamedAlike(QStringLiteral("E:\\"));
    const CPictureFilter filter(settings);
    const QStringList source =
        ListSourcePictures(QStringLiteral("E:\\"), QStringLiteral("jpg"), filter);
    // Compared as sets, since the order in which the names were made need not be the order of the
    // listing.
    EXPECT_EQ(QSet<QString>(source.begin(), source.end()),
              QSet<QString>(alike.begin(), alike.end()));
    for (const QString& prefix : {QString(), QStringLiteral("Trip")}) {
        SCOPED_TRACE(prefix.toStdString());
        // Each round has its own folder, C:\Pics and then C:\PicsTrip, so the copies of the first
        // cannot stand in the way of the second.
        const QString destination = QStringLiteral("C:\\Pics") + prefix;
        folder(destination);
        PictureTransfer run;
        EXPECT_EQ(transfer(run, source, destination, prefix), QList<bool>({true, true, true}));
        EXPECT_EQ(namesIn(destination).size(), 3);
        // Numbers start at 1, so row i has the target numbered i + 1. Comparing bytes shows that
        // no picture was copied under another's name.
        for (int i = 0; i < source.size(); ++i)
            EXPECT_EQ(bytesOf(TransferTargetPath(destination, source[i], prefix, i + 1)),
                      bytesOf(source[i]));
        const PictureTransfer::SourcePictures sorted =
            run.SortSourcePictures(QStringLiteral("E:\\"));
        // Equality with the whole listing also rules out a picture that is counted twice or left
        // out.
        EXPECT_EQ(sorted.copied, source);
        EXPECT_TRUE(sorted.withoutCopy.isEmpty());
    }
    // Comes after the loop, because both rounds still read the source files. The count of 3 shows
    // that each of the similar names found its own file.
    EXPECT_EQ(DeletePictureFiles(source), 3);
    EXPECT_TRUE(namesIn(QStringLiteral("E:\\")).isEmpty());
    EXPECT_EQ(EmptyFolder(QStringLiteral("C:\\Pics")), 3);
}

} // namespace
