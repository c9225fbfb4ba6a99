// The burner over libburn and libisofs, on pseudo-drives: the writers it
// finds, what it puts on a disc as a reader sees it again, what it refuses
// to put there, and its erase.

#include "PrivateMounts.h"
#include "TestMachine.h"
#include "burn/Burner.h"
#include "burn/DiscReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <map>
#include <sys/mount.h>
#include <sys/stat.h>

namespace {

using namespace host::burn;

// Fixture that makes files below root() and uses an image file as the disc, addressed as "stdio:"
// and its path. burn() goes through the whole sequence from start() to finish(), and the tests
// then read the image file back with readDiscImage() or look at its size.
class BurnTest : public MachineTest {
protected:
    void TearDown() override {
        // The environment belongs to the whole process, so a list left behind would reach the next
        // test.
        qunsetenv("ORVANE_BURN_DEVICES");
        MachineTest::TearDown();
    }

    QString path(const QString& relative) const { return root() + u'/' + relative; }
    // Creates missing parent folders. A failed ASSERT leaves only this helper, not the calling
    // test. The file is closed when out goes out of scope, so the bytes are written before the
    // caller burns them.
    void file(const QString& relative, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(relative)).path());
        QFile out(path(relative));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // The same size and seed give the same bytes again, so a test can rebuild the expected content
    // instead of keeping it.
    static QByteArray noise(int size, quint32 seed) {
        QByteArray bytes(size, '\0');
        QRandomGenerator random(seed);
        for (char& byte : bytes)
            byte = char(random.generate());
        return bytes;
    }
    // The addresses are separated by semicolons.
    static void listDevices(const QString& addresses) {
        qputenv("ORVANE_BURN_DEVICES", addresses.toUtf8());
    }
    // A scan may also report real writers of the machine, so only those with a "stdio:" address
    // are kept, in the order of the scan.
    static std::vector<Writer> pseudoDrives(const WriterScan& scan) {
        std::vector<Writer> found;
        for (const Writer& writer : scan.writers) {
            if (writer.address.startsWith(QStringLiteral("stdio:")))
                found.push_back(writer);
        }
        return found;
    }

    // What a burn came to. status is that of the first step that failed; refused and depth are
    // filled only once addFolder() has been called.
    struct Burned {
        host::Status status;
        QString refused;
        int depth = 0;
        std::vector<qint64> progress; // blocks written, as reported
    };
    // A folder burned onto an image file as a run burns it.
    static Burned burn(const QString& folder, const QString& image,
                       const QString& discFolder = QString(),
                       const std::function<void()>& beforeWriting = {}) {
        Burner& burner = host::burn::burner();
        Burned burned;
        // When start() fails there is nothing to finish, so burn() returns at once. After a
        // successful start, finish() is reached whatever the later steps return.
        burned.status = burner.start();
        if (!burned.status.ok())
            return burned;
        {
            // The block ends the image's life before finish() is called; the drive is already gone
            // by then, as it is local to write().
            CreatedImage created = burner.createImage();
            burned.status = created.status;
            if (burned.status.ok()) {
                // The status is taken over before the refused path, and a failure here means that
                // no drive is opened at all.
                const DiscImage::Added added = created.image->addFolder(folder, discFolder);
                burned.status = added.status;
                burned.refused = added.refusedPath;
                burned.depth = created.image->depth();
            }
            if (burned.status.ok())
                write(*created.image, image, beforeWriting, &burned);
        }
        burner.finish();
        return burned;
    }
    static void write(DiscImage& image, const QString& file,
                      const std::function<void()>& beforeWriting, Burned* burned) {
        // opened owns the drive, so the drive is let go when this function returns, on the early
        // return too.
        OpenedDrive opened = host::burn::burner().openDrive(QStringLiteral("stdio:") + file);
        burned->status = opened.status;
        if (!burned->status.ok())
            return;
        Drive& drive = *opened.drive;
        burned->status = drive.checkReady();
        const WritableBlock start = drive.nextWritableBlock();
        EXPECT_TRUE(start.status.ok());
        // A pseudo-drive takes a new image from its beginning, whatever the file held before.
        EXPECT_EQ(start.block, 0);
        // libisofs starts making the image's bytes as soon as it is prepared.
        if (beforeWriting)
            beforeWriting();
        if (burned->status.ok())
            burned->status = image.prepare(QStringLiteral("Trip 2005"), start.block);
        // Shared by write() and finalize(), so the reports of both end up in one list. It holds a
        // copy of the pointer, and the Burned it points to outlives both calls.
        const Progress progress = [burned](qint64 done, qint64 total) {
            EXPECT_LE(done, total);
            burned->progress.push_back(done);
            return true;
        };
        if (burned->status.ok())
            burned->status = drive.write(image, progress);
        // Reached only after a complete write; a failed write keeps its own status.
        if (burned->status.ok())
            burned->status = drive.finalize(progress);
    }

    // Each file of a disc with its bytes, each folder with "/".
    static std::map<QString, QByteArray> contentsOf(const DiscContents& disc) {
        // The map sorts by path, so comparisons do not depend on the order of entries on the disc.
        std::map<QString, QByteArray> contents;
        for (const DiscEntry& entry : disc.entries)
            contents[entry.path] = entry.isFolder ? QByteArray("/") : entry.bytes;
        return contents;
    }
};

TEST_F(BurnTest, TheListedPseudoDrivesAreWritersOnceEachWithARewritableDvdsCaps) {
    const QString a = QStringLiteral("stdio:") + path("a.iso");
    const QString b = QStringLiteral("stdio:") + path("b.iso");
    // The list holds a, then b after a space, an empty entry, and a again. Spaces, empty entries
    // and repeats must not produce further writers.
    listDevices(a + QStringLiteral("; ") + b + QStringLiteral(";;") + a);
    // The second look must give the same result, which it could not if the first scan kept the
    // drives to itself.
    for (int look = 0; look < 2; ++look) {
        const WriterScan scan = burner().listWriters();
        ASSERT_TRUE(scan.status.ok());
        EXPECT_TRUE(scan.everyDriveOpened);
        const std::vector<Writer> drives = pseudoDrives(scan);
        ASSERT_EQ(drives.size(), 2u);
        EXPECT_EQ(drives[0].address, a);
        EXPECT_EQ(drives[1].address, b);
        // The address is spread over the vendor and product fields, so only the two joined give it
        // back.
        EXPECT_EQ(drives[0].vendor + drives[0].product, a);
        // Only this capability is named; the others must equal their defaults.
        EXPECT_EQ(drives[0].caps, (WriterCaps{.writesDvdPlusRw = true}));
    }
}

TEST_F(BurnTest, APseudoDriveThatCannotBeOpenedIsLeftOutAndSaidSo) {
    const QString good = QStringLiteral("stdio:") + path("good.iso");
    // The semicolon inside the first path's literal separates the two addresses. The first one
    // lies in a folder that does not exist, so its file cannot be created.
    listDevices(QStringLiteral("stdio:") + path("no such folder/x.iso;") + good);
    const WriterScan scan = burner().listWriters();
    // The failed drive only clears this flag; the good one is still reported.
    EXPECT_FALSE(scan.everyDriveOpened);
    const std::vector<Writer> drives = pseudoDrives(scan);
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].address, good);
}

TEST_F(BurnTest, NamesGoOnTheDiscAsTheyAreForJolietAndRockRidgeReaders) {
    // 94 characters with the ending, more than the 64 that plain Joliet allows for a name.
    const QString longName = QString(90, u'x') + QStringLiteral(".jpg");
    file("src/a b é.txt", "accented");
    // This character takes two UTF-16 units, so a name cut or converted unit by unit would be
    // damaged.
    file("src/🎉 party.jpg", "beyond U+FFFF");
    file("src/sub dir/inner file.jpg", noise(70000, 1));
    file("src/" + longName, "long");
    file("src/.hidden", "kept too");
    const Burned burned = burn(path("src"), path("disc.iso"));
    ASSERT_TRUE(burned.status.ok()) << burned.status.code();
    ASSERT_FALSE(burned.progress.empty());
    // Progress counts blocks of 2048 bytes, so the last report must equal the size of the whole
    // image file in blocks.
    EXPECT_EQ(burned.progress.back(), QFileInfo(path("disc.iso")).size() / 2048);

    const std::map<QString, QByteArray> expected{
        {".hidden", "kept too"},
        {"a b é.txt", "accented"},
        {"🎉 party.jpg", "beyond U+FFFF"},
        {longName, "long"},
        {"sub dir", "/"},
        {"sub dir/inner file.jpg", noise(70000, 1)},
    };
    // A disc holds both name trees and a reader uses one of them, so the same files must be found
    // through each.
    for (DiscNames names : {DiscNames::RockRidge, DiscNames::Joliet}) {
        const DiscContents disc = readDiscImage(path("disc.iso"), names);
        ASSERT_TRUE(disc.status.ok());
        EXPECT_TRUE(disc.hasJoliet);
        EXPECT_TRUE(disc.hasRockRidge);
        EXPECT_EQ(contentsOf(disc), expected) << int(names);
        // Joliet carries the label as typed; the primary descriptor in the
        // characters ISO 9660 allows there.
        EXPECT_EQ(disc.jolietVolumeId, "Trip 2005");
        EXPECT_EQ(disc.volumeId, "TRIP_2005");
    }
}

TEST_F(BurnTest, LinksAreBurnedAsWhatTheyLeadTo) {
    file("outside/real.jpg", "real picture");
    file("outside/folder/in.jpg", "inside");
    QDir().mkpath(path("src"));
    // Both targets lie outside the burned folder, so they reach the disc only if the links are
    // followed.
    ASSERT_TRUE(QFile::link(path("outside/real.jpg"), path("src/picture.jpg")));
    ASSERT_TRUE(QFile::link(path("outside/folder"), path("src/album")));
    ASSERT_TRUE(burn(path("src"), path("disc.iso")).status.ok());
    // The linked folder turns into a folder with its content, and the linked picture keeps the
    // name of the link and not that of its target.
    const std::map<QString, QByteArray> expected{
        {"album", "/"}, {"album/in.jpg", "inside"}, {"picture.jpg", "real picture"}};
    EXPECT_EQ(contentsOf(readDiscImage(path("disc.iso"), DiscNames::Joliet)), expected);
}

TEST_F(BurnTest, WhatCannotGoOnTheDiscIsNamedAndNothingIsBurned) {
    // make puts one thing that cannot be burned into the folder; refused is the path the image
    // must then name.
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> make;
        QString refused; // below the folder
    };
    const Case cases[] = {
        {"a pipe",
         [](const QString& f) { mkfifo(QFile::encodeName(f + "/pipe").constData(), 0600); },
         "pipe"},
        {"a link to nothing",
         [](const QString& f) { QFile::link(f + "/gone.jpg", f + "/dangling.jpg"); },
         "dangling.jpg"},
        {"a link back to its own folder",
         [](const QString& f) {
             // a/back leads to the folder that contains a, so following it would go round without
             // end.
             QDir().mkpath(f + "/a");
             QFile::link(f, f + "/a/back");
         },
         "a/back"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // n is raised here and read again below, so each case has a folder and an image file of
        // its own.
        const QString folder = path(QStringLiteral("src%1").arg(++n));
        // A good file beside the bad entry: the burn must fail as a whole rather than put only
        // this one on the disc.
        file(QStringLiteral("src%1/fine.jpg").arg(n), "fine");
        c.make(folder);
        const QString image = path(QStringLiteral("disc%1.iso").arg(n));
        const Burned burned = burn(folder, image);
        EXPECT_FALSE(burned.status.ok()) << c.what;
        EXPECT_EQ(burned.refused, folder + u'/' + c.refused) << c.what;
        // burn() opens the drive only after addFolder() succeeded, so not even an empty image file
        // may appear.
        EXPECT_FALSE(QFile::exists(image)) << c.what;
    }
}

TEST_F(BurnTest, AFileThatGoesBeforeItIsWrittenFailsTheBurnRatherThanBurningZeros) {
    file("src/first.jpg", noise(5000, 2));
    file("src/second.jpg", noise(5000, 3));
    // The hook removes the file when the image already lists it. Its size is known by then but its
    // bytes can no longer be read, and that must end in a failed status.
    const Burned burned = burn(path("src"), path("disc.iso"), QString(),
                               [this] { QFile::remove(path("src/second.jpg")); });
    EXPECT_FALSE(burned.status.ok());
}

TEST_F(BurnTest, AnImageOverALongerOneLeavesNoTailOfIt) {
    // About 1465 blocks of content, far more than the small image that follows on the same file.
    file("big/big.bin", noise(3'000'000, 4));
    file("small/small.jpg", "small");
    ASSERT_TRUE(burn(path("big"), path("disc.iso")).status.ok());
    ASSERT_TRUE(burn(path("small"), path("disc.iso")).status.ok());
    // The same folder burned onto a new file gives the size to compare with; a tail of the first
    // image would make disc.iso larger.
    ASSERT_TRUE(burn(path("small"), path("fresh.iso")).status.ok());
    EXPECT_EQ(QFileInfo(path("disc.iso")).size(), QFileInfo(path("fresh.iso")).size());
    const DiscContents disc = readDiscImage(path("disc.iso"), DiscNames::RockRidge);
    EXPECT_EQ(contentsOf(disc), (std::map<QString, QByteArray>{{"small.jpg", "small"}}));
}

TEST_F(BurnTest, ErasingAPseudoDriveEmptiesItsFile) {
    file("src/a.jpg", "a");
    ASSERT_TRUE(burn(path("src"), path("disc.iso")).status.ok());
    ASSERT_GT(QFileInfo(path("disc.iso")).size(), 0);
    // One file that holds an image and one that does not exist yet; opening and erasing must work
    // for both.
    for (const QString& image : {path("disc.iso"), path("never burned.iso")}) {
        Burner& burner = host::burn::burner();
        ASSERT_TRUE(burner.start().ok());
        {
            OpenedDrive opened = burner.openDrive(QStringLiteral("stdio:") + image);
            ASSERT_TRUE(opened.status.ok());
            EXPECT_TRUE(opened.drive->checkReady().ok());
            const DiscInfo info = opened.drive->discInfo();
            EXPECT_TRUE(info.status.ok());
            EXPECT_TRUE(info.erasable);
            // Counts the calls of the progress function, so that an erase which reports nothing is
            // noticed.
            int reports = 0;
            EXPECT_TRUE(opened.drive
                            ->erase([&reports](qint64, qint64) {
                                ++reports;
                                return true;
                            })
                            .ok());
            EXPECT_GT(reports, 0);
        }
        // The drive went out of scope with the block above, so it is released before the burner
        // finishes and the file's size is read.
        burner.finish();
        // QFileInfo::size() is 0 for a missing file as well, so this accepts an erase that leaves
        // no file.
        EXPECT_EQ(QFileInfo(image).size(), 0) << image.toStdString();
    }
}

TEST_F(BurnTest, TheDepthCountsTheLevelsOfFoldersWithTheRootAsOne) {
    // The depth is the folders above the file plus one for the root: "a" gives 2, and "Picture
    // Album" around it gives 3. Nine levels, one more than ISO 9660 provides for, are still
    // accepted and counted.
    struct Case {
        const char* file;
        const char* discFolder;
        int depth;
    };
    const Case cases[] = {
        {"f.jpg", "", 1},
        {"a/f.jpg", "", 2},
        {"a/f.jpg", "Picture Album", 3},
        {"1/2/3/4/5/6/7/f.jpg", "", 8},
        {"1/2/3/4/5/6/7/8/f.jpg", "", 9},
    };
    // No drive is needed here, so the burner is used directly and one start() serves all the
    // images.
    Burner& burner = host::burn::burner();
    ASSERT_TRUE(burner.start().ok());
    int n = 0;
    for (const Case& c : cases) {
        // A new folder for each case, so that the trees of earlier cases do not add to the depth.
        const QString folder = QStringLiteral("tree%1").arg(++n);
        file(folder + u'/' + QString::fromUtf8(c.file), "f");
        // created ends with each turn of the loop, so no image is left when finish() is called.
        CreatedImage created = burner.createImage();
        ASSERT_TRUE(created.status.ok());
        EXPECT_TRUE(
            created.image->addFolder(path(folder), QString::fromUtf8(c.discFolder)).status.ok());
        EXPECT_EQ(created.image->depth(), c.depth) << c.file;
    }
    burner.finish();
}

// Burns in one process onto a pseudo-drive whose file system fills up
// before the image is whole, and onto one with room, in every order: a burn
// that ran out of room fails and lets go of all it took, libburn's thread
// included, so the next burn writes a whole disc or fails by itself in turn.
class FullDiscTest : public BurnTest {
protected:
    void TearDown() override {
        // Unmounted before the base class cleans up. MNT_DETACH takes the mount away even while a
        // file on it is still open, as could happen after a failed burn.
        if (mounted_)
            ::umount2(QFile::encodeName(smallFolder()).constData(), MNT_DETACH);
        BurnTest::TearDown();
    }

    QString smallFolder() const { return path(QStringLiteral("small")); }

    // Empty when a file system of 2 MB is mounted on smallFolder(), else why
    // not.
    QString mountSmallFileSystem() {
        // The namespace is entered before anything is mounted, so the mount is made inside it. The
        // first step that fails returns its reason and the rest are not tried.
        if (const QString why = EnterPrivateMountNamespace(); !why.isEmpty())
            return why;
        if (!QDir().mkpath(smallFolder()))
            return QStringLiteral("cannot create ") + smallFolder();
        if (const QString why = MountTmpfs(smallFolder(), "2m"); !why.isEmpty())
            return why;
        // Set only after the mount succeeded, so TearDown() does not try to unmount a plain
        // folder.
        mounted_ = true;
        return QString();
    }

private:
    bool mounted_ = false;
};

TEST_F(FullDiscTest, ABurnThatRunsOutOfRoomLeavesTheNextBurnsWhole) {
    // Where the file system cannot be mounted the test is skipped with the reason. TearDown()
    // still runs and finds mounted_ false.
    if (const QString why = mountSmallFileSystem(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // More than the small file system holds.
    file("src/movie.jpg", noise(3 * 1024 * 1024, 5));
    file("src/beach.jpg", "beach");
    const std::map<QString, QByteArray> expected{{"beach.jpg", "beach"},
                                                 {"movie.jpg", noise(3 * 1024 * 1024, 5)}};

    enum Target { Full, Roomy };
    struct Case {
        const char* name;
        std::vector<Target> burns;
    };
    // The cases run one after another in the same process, so each burn also follows those of the
    // cases before it.
    const Case cases[] = {
        {"full, then roomy", {Full, Roomy}},
        {"roomy, then full", {Roomy, Full}},
        {"full again and again, then roomy", {Full, Full, Full, Roomy}},
    };
    int n = 0;
    for (const Case& c : cases) {
        for (const Target target : c.burns) {
            // Full burns reuse one file on the small file system, including what a failed burn
            // left there. Roomy ones get a new number each time, since ++n is evaluated only on
            // that branch.
            const QString image = target == Full ? smallFolder() + QStringLiteral("/disc.iso")
                                                 : path(QStringLiteral("disc %1.iso").arg(++n));
            const Burned burned = burn(path("src"), image);
            if (target == Full) {
                EXPECT_FALSE(burned.status.ok()) << c.name;
                // A failed burn leaves no disc to compare; the burns after it show whether
                // everything was let go.
                continue;
            }
            ASSERT_TRUE(burned.status.ok()) << c.name << ": " << burned.status.code();
            const DiscContents disc = readDiscImage(image, DiscNames::RockRidge);
            ASSERT_TRUE(disc.status.ok()) << c.name;
            // The whole content is compared, so a disc with missing files or damaged bytes fails
            // even if its burn reported success.
            EXPECT_EQ(contentsOf(disc), expected) << c.name;
        }
    }
}

} // namespace
