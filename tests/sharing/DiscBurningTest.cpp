// The wizard's burn and erase: each step's failure with its text and what is
// let go, the progress posted, the caps-to-buttons table, the label rule,
// and whole burns onto a pseudo-drive read back as a disc reader sees them.

#include "DiscBurning.h"

#include "TestMachine.h"
#include "burn/DiscReader.h"
#include "burn/FakeBurner.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

namespace {

using host::burn::FakeBurner;
using Step = FakeBurner::Step;

// What a run showed, in order.
struct RecordedReport final : DiscRunReport {
    // The three kinds are kept in separate lists, so a test can check the order within each but
    // not, say, whether a status came before a percentage.
    QStringList statuses;
    QStringList results;
    std::vector<int> progress;
    void ShowStatus(const QString& text) override { statuses << text; }
    void ShowResult(const QString& text) override { results << text; }
    void PostProgress(int percent) override { progress.push_back(percent); }
};

// A Windows path, as the wizard passes it. The burner gets the Linux form, which is why the helper
// for the log line converts it.
const QString kSource = QStringLiteral("C:\\Pictures\\Trip");

// Runs burns and erases against a burner that logs its calls and fails on demand. The report and
// the stop flag are shared by both helpers and keep their content between runs, so a test with
// several runs clears what it checks again.
class DiscBurningTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        fake.writers = {{"/dev/sr0", "HL-DT-ST", "DVDRAM", {.writesDvdPlusRw = true}}};
        // Two reports of one percentage among them.
        fake.progressSteps = {{0, 4}, {1, 4}, {2, 4}, {2, 4}, {4, 4}};
    }
    bool burn(DiscFolder folder = DiscFolder::Root) {
        const BurnRequest request{QStringLiteral("/dev/sr0"), kSource, QStringLiteral("Trip"),
                                  folder};
        return BurnFolderToDisc(fake, request, report, stop);
    }
    bool erase() { return EraseDiscIn(fake, QStringLiteral("/dev/sr0"), report, stop); }
    // Builds the log line for adding the source folder. For the root of the disc the folder name
    // is empty and the line ends after "in ".
    QString added(const QString& discFolder = QString()) const {
        return QStringLiteral("add %1 in %2").arg(host::files::linuxPath(kSource), discFolder);
    }

    FakeBurner fake;
    RecordedReport report;
    std::atomic<bool> stop{false};
};

// The order of the log matters: what was taken last is let go first, so the drive goes before the
// image, and finish comes after both.
TEST_F(DiscBurningTest, ABurnGoesThroughItsStepsAndLetsGoOfAllItTook) {
    EXPECT_TRUE(burn());
    EXPECT_EQ(report.statuses, (QStringList{"Preparing Files...", "Writing Files...",
                                            "Finalizing Disk...", "Done..."}));
    EXPECT_TRUE(report.results.isEmpty());
    // 3 at the start, each new percentage once, 101 at the end.
    EXPECT_EQ(report.progress, (std::vector<int>{3, 25, 50, 100, 101}));
    EXPECT_EQ(fake.log(), (QStringList{"start", "image", added(), "open /dev/sr0", "ready",
                                       "next block", "prepare Trip at 0", "write", "finalize",
                                       "release drive", "release image", "finish"}));
}

// Lets one step fail at a time and checks four things: the text, the status the user was left
// with, the end of the log, and that what was taken and what was released balance.
TEST_F(DiscBurningTest, EachFailingStepOfABurnShowsItsTextAndLetsGoOfWhatItTook) {
    struct Case {
        Step step;
        const char* text;
        const char* lastStatus;
        QStringList logEnd;
    };
    // From the moment the drive is open, every later failure has to end with these three calls.
    const QStringList all{"release drive", "release image", "finish"};
    // The expected clean-up grows with the progress made. A failed start needs none, a failed
    // image only finish, and a failed folder or drive also the release of the image.
    const Case cases[] = {
        {Step::Start, "Unable to initialize drive.", "Preparing Files...", {"start"}},
        {Step::CreateImage,
         "Unable to create ISO image.",
         "Preparing Files...",
         {"image", "finish"}},
        {Step::AddFolder,
         "Unable to add your file(s).",
         "Preparing Files...",
         {"release image", "finish"}},
        {Step::OpenDrive,
         "Unable to set drive.",
         "Preparing Files...",
         {"open /dev/sr0", "release image", "finish"}},
        {Step::CheckReady, "Drive is not ready.", "Preparing Files...", QStringList{"ready"} + all},
        {Step::NextWritableBlock, "Disk is finalized. Try erasing disk first.",
         "Preparing Files...", QStringList{"next block"} + all},
        {Step::Prepare, "Unable to create disk image.", "Preparing Files...",
         QStringList{"prepare Trip at 0"} + all},
        {Step::Write, "Unable to write disk image.", "Writing Files...",
         QStringList{"write"} + all},
        {Step::Finalize, "Unable to finalize disk.", "Finalizing Disk...",
         QStringList{"finalize"} + all},
    };
    for (const Case& c : cases) {
        // Replaces the failure of the previous case, so exactly one step fails per run.
        fake.failing = {c.step};
        fake.clearLog();
        report = RecordedReport();
        EXPECT_FALSE(burn()) << c.text;
        EXPECT_EQ(report.results, QStringList{c.text});
        EXPECT_EQ(report.statuses.last(), c.lastStatus) << c.text;
        const QStringList log = fake.log();
        // Cuts as many entries off the end of the log as the case lists. The case therefore fixes
        // the failing call and everything after it, or just the clean-up.
        EXPECT_EQ(log.mid(log.size() - c.logEnd.size()), c.logEnd) << c.text;
        // What was made is let go; what failed to be made was not made.
        EXPECT_EQ(log.count("open /dev/sr0"),
                  log.count("release drive") + (c.step == Step::OpenDrive))
            << c.text;
        // Counts whole entries, so "image" does not match "release image". The burner logs a call
        // even when it fails, so a failed creation leaves one "image" without its release; the
        // comparison adds that 1.
        EXPECT_EQ(log.count("image"), log.count("release image") + (c.step == Step::CreateImage))
            << c.text;
    }
}

TEST_F(DiscBurningTest, EachFailingStepOfAnEraseShowsItsTextAndLetsGoOfTheDrive) {
    struct Case {
        Step step;
        const char* text;
        bool zeroPosted;
    };
    // A failed start and a failed opening share one text. Only a failure of the erase itself sets
    // the progress back to 0; the earlier ones leave it at the opening 5.
    const Case cases[] = {
        {Step::Start, "Unable to initialize drive.", false},
        {Step::OpenDrive, "Unable to initialize drive.", false},
        {Step::CheckReady, "Unable to set drive.", false},
        {Step::DiscInfo, "Unable to get disk info.", false},
        {Step::Erase, "Unable to erase disk.", true},
    };
    for (const Case& c : cases) {
        fake.failing = {c.step};
        fake.clearLog();
        report = RecordedReport();
        EXPECT_FALSE(erase()) << c.text;
        EXPECT_EQ(report.results, QStringList{c.text});
        // 5 is posted before anything is tried, so it is there even when the start fails.
        EXPECT_EQ(report.progress.front(), 5);
        EXPECT_EQ(report.progress.back() == 0, c.zeroPosted) << c.text;
        const QStringList log = fake.log();
        EXPECT_EQ(log.count("open /dev/sr0"),
                  log.count("release drive") + (c.step == Step::OpenDrive))
            << c.text;
        // Finish has to be the last call in every case but a failed start, where there is nothing
        // to finish.
        EXPECT_EQ(log.last() == "finish", c.step != Step::Start) << c.text;
    }

    // A disc that cannot be erased is a property of the disc and no failing step. The failure left
    // from the last case has to be cleared, or it would be mixed up with this one.
    fake.failing.clear();
    fake.erasable = false;
    report = RecordedReport();
    EXPECT_FALSE(erase());
    EXPECT_EQ(report.results, QStringList{"Disk is not erasable."});
    EXPECT_EQ(report.statuses.last(), "Erasing Disk...");
    // The status has already changed to erasing when the disc is refused, so the progress returns
    // to 0 without any percentage in between.
    EXPECT_EQ(report.progress, (std::vector<int>{5, 0}));
}

TEST_F(DiscBurningTest, AnEraseGoesThroughItsSteps) {
    EXPECT_TRUE(erase());
    EXPECT_EQ(report.statuses, (QStringList{"Preparing Drive...", "Erasing Disk...", "Done..."}));
    // Same rule as for a burn, only with 5 as the opening value: each new percentage once, then
    // 101 for the end.
    EXPECT_EQ(report.progress, (std::vector<int>{5, 25, 50, 100, 101}));
    EXPECT_EQ(fake.log(), (QStringList{"start", "open /dev/sr0", "ready", "disc info", "erase",
                                       "release drive", "finish"}));
}

TEST_F(DiscBurningTest, WithoutAWriterNothingStarts) {
    // An empty device path means that no drive is chosen. Both runs must refuse it before they
    // show a status or call the burner.
    const BurnRequest request{QString(), kSource, QStringLiteral("Trip"), DiscFolder::Root};
    EXPECT_FALSE(BurnFolderToDisc(fake, request, report, stop));
    EXPECT_FALSE(EraseDiscIn(fake, QString(), report, stop));
    EXPECT_EQ(report.results,
              (QStringList{"Drive selection is not valid.", "Drive selection is not valid."}));
    EXPECT_TRUE(report.statuses.isEmpty());
    EXPECT_TRUE(fake.log().isEmpty());
}

// Eight levels pass in silence and nine bring a warning. The run still succeeds and ends with its
// last status, so a result text does not by itself mean failure.
TEST_F(DiscBurningTest, ADeepTreeIsWarnedOfAndBurnedAllTheSame) {
    fake.depth = 8;
    EXPECT_TRUE(burn());
    EXPECT_TRUE(report.results.isEmpty());
    fake.depth = 9;
    EXPECT_TRUE(burn());
    EXPECT_EQ(report.results, QStringList{"ISO image might be unusable."});
    EXPECT_EQ(report.statuses.last(), "Done...");
}

// The root has no folder name, while an album and a slide show go below a folder with a fixed
// name.
TEST_F(DiscBurningTest, TheContentsGoUnderTheFolderTheCallerAsked) {
    const std::pair<DiscFolder, QString> cases[] = {{DiscFolder::Root, QString()},
                                                    {DiscFolder::PictureAlbum, "Picture Album"},
                                                    {DiscFolder::VideoTs, "VIDEO_TS"}};
    for (const auto& [folder, name] : cases) {
        fake.clearLog();
        EXPECT_TRUE(burn(folder));
        EXPECT_TRUE(fake.log().contains(added(name))) << name.toStdString();
    }
}

// An empty disc is prepared at block 0, as in the tests above. With an open session the block that
// the burner reports has to be passed on, here 1200, so that the new data goes after the old.
TEST_F(DiscBurningTest, AnOpenSessionIsAppendedAtTheDiscsNextBlock) {
    fake.discState = host::burn::DiscState::Appendable;
    EXPECT_TRUE(burn());
    EXPECT_TRUE(fake.log().contains("prepare Trip at 1200"));
}

TEST_F(DiscBurningTest, ANameThatCannotGoOnTheDiscIsShownAsTheUserKnowsIt) {
    fake.failing = {Step::AddFolder};
    // The burner names the file by its Linux path. The user has to see the Windows path, and this
    // more exact text takes the place of the general one for files that could not be added.
    fake.refusedPath = host::files::linuxPath(kSource) + QStringLiteral("/a:b.jpg");
    EXPECT_FALSE(burn());
    EXPECT_EQ(report.results, QStringList{"Unable to add: C:\\Pictures\\Trip\\a:b.jpg"});
}

TEST_F(DiscBurningTest, AStoppedRunEndsWithoutATextAndLetsGoOfAll) {
    // Raises the flag in the middle of the run. Stopping is the user's own wish, so the run
    // returns false but shows no text, and still releases all it took.
    fake.whileWriting = [this] { stop = true; };
    EXPECT_FALSE(burn());
    EXPECT_TRUE(report.results.isEmpty());
    EXPECT_EQ(fake.log().mid(fake.log().size() - 3),
              (QStringList{"release drive", "release image", "finish"}));
    // The flag stays up after the burn, and the erase would otherwise start out already stopped.
    stop = false;
    fake.whileWriting = [this] { stop = true; };
    EXPECT_FALSE(erase());
    EXPECT_TRUE(report.results.isEmpty());
}

TEST(DiscProgress, EachChangedPercentageIsPostedOnce) {
    RecordedReport report;
    std::atomic<bool> stop{false};
    ProgressPercent progress(report, stop);
    // A total of 0 posts nothing and so avoids a division by zero. 1 of 3 gives 33 and 2 of 3
    // gives 66, rounded down; 4 of 3 is held at 100, which was posted just before.
    const std::pair<qint64, qint64> reports[] = {{5, 0}, {0, 3}, {1, 3}, {1, 3},
                                                 {2, 3}, {3, 3}, {4, 3}, {3, 3}};
    for (const auto& [done, total] : reports)
        EXPECT_TRUE(progress(done, total));
    EXPECT_EQ(report.progress, (std::vector<int>{33, 66, 100}));
    stop = true;
    // The return value tells the burner whether to go on: true even when nothing was posted, false
    // once stop is set.
    EXPECT_FALSE(progress(3, 3));
}

TEST(DiscButtons, EachCapEnablesItsButtonsAndAWriterTheirUnion) {
    using Caps = host::burn::WriterCaps;
    struct Case {
        Caps caps;
        WizardButtons buttons; // Burn CD, Erase CD, Burn DVD, Erase DVD
    };
    // Rewritable CDs and both kinds of DVD RW allow burning and erasing. DVD-RAM allows burning
    // only, and so do the discs that can be written once. A drive with several abilities gets the
    // buttons of all of them.
    const Case cases[] = {
        {{}, {false, false, false, false}},
        {{.writesCdR = true}, {true, false, false, false}},
        {{.writesCdRw = true}, {true, true, false, false}},
        {{.writesDvdR = true}, {false, false, true, false}},
        {{.writesDvdRam = true}, {false, false, true, false}},
        {{.writesDvdMinusRw = true}, {false, false, true, true}},
        {{.writesDvdPlusRw = true}, {false, false, true, true}},
        {{.writesCdR = true, .writesDvdR = true}, {true, false, true, false}},
        {{true, true, true, true, true, true}, {true, true, true, true}},
    };
    int n = 0;
    for (const Case& c : cases)
        EXPECT_EQ(ButtonsForCaps(c.caps), c.buttons) << "case " << n++;
}

// Checks both edges of the rule: 0 fails, 1 and 14 pass, 15 fails. A label that passes gives an
// empty result, and a refused one gives its text in two forms, the plain one with four blanks at
// the end.
TEST(DiscLabel, OneToFourteenCharactersPass) {
    EXPECT_STREQ(CheckDiscLabel(QString())->html, "Please enter disk label.");
    EXPECT_STREQ(CheckDiscLabel(QString())->plain, "Please enter disk label.    ");
    EXPECT_FALSE(CheckDiscLabel(QStringLiteral("T")));
    EXPECT_FALSE(CheckDiscLabel(QString(14, u'x')));
    EXPECT_STREQ(CheckDiscLabel(QString(15, u'x'))->html, "Disk label is too long.");
    EXPECT_STREQ(CheckDiscLabel(QString(30, u'x'))->plain, "Disk label is too long.    ");
}

// Whole burns with the program's burner onto a pseudo-drive.
class DiscLayoutTest : public MachineTest {
protected:
    void file(const QString& windowsPath, const QByteArray& bytes) {
        writeFile(windowsPath, bytes);
    }
    // Turns the entries into a map so that their order on the disc does not matter. A folder is
    // entered as "/", which keeps it apart from an empty file.
    static std::map<QString, QByteArray> contentsOf(const host::burn::DiscContents& disc) {
        std::map<QString, QByteArray> contents;
        for (const host::burn::DiscEntry& entry : disc.entries)
            contents[entry.path] = entry.isFolder ? QByteArray("/") : entry.bytes;
        return contents;
    }
};

// Burns real folders into image files and reads each one back, comparing the full set of paths and
// bytes, so an entry too many fails as well as a missing one.
TEST_F(DiscLayoutTest, FoldersAreBurnedInTheirLayoutsAndReadBackWhole) {
    struct Case {
        const char* name;
        std::vector<std::pair<QString, QByteArray>> files; // below the source folder
        DiscFolder folder;
        std::map<QString, QByteArray> disc;
        bool warned = false; // "ISO image might be unusable."
    };
    // Folders on the way to a file are expected as entries of their own. In the deep case eight
    // folders and the file make nine levels, which brings the warning but must lose nothing.
    const Case cases[] = {
        {"blanks and accents",
         {{"a b é.txt", "accented"}, {"sub dir\\Café photo.jpg", "café"}},
         DiscFolder::Root,
         {{"a b é.txt", "accented"}, {"sub dir", "/"}, {"sub dir/Café photo.jpg", "café"}}},
        {"nine levels",
         {{"1\\2\\3\\4\\5\\6\\7\\8\\deep.jpg", "deep"}, {"top.jpg", "top"}},
         DiscFolder::Root,
         {{"1", "/"},
          {"1/2", "/"},
          {"1/2/3", "/"},
          {"1/2/3/4", "/"},
          {"1/2/3/4/5", "/"},
          {"1/2/3/4/5/6", "/"},
          {"1/2/3/4/5/6/7", "/"},
          {"1/2/3/4/5/6/7/8", "/"},
          {"1/2/3/4/5/6/7/8/deep.jpg", "deep"},
          {"top.jpg", "top"}},
         true},
        {"an album",
         {{"Trip.exe", "the album"}},
         DiscFolder::PictureAlbum,
         {{"Picture Album", "/"}, {"Picture Album/Trip.exe", "the album"}}},
        {"a slide show",
         {{"1.jpg", "one"}, {"2.png", "two"}},
         DiscFolder::VideoTs,
         {{"VIDEO_TS", "/"}, {"VIDEO_TS/1.jpg", "one"}, {"VIDEO_TS/2.png", "two"}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A source folder for each case, so files from one burn cannot turn up in the next.
        const QString source = QStringLiteral("C:\\Burn Test %1").arg(++n);
        for (const auto& [name, bytes] : c.files)
            file(source + u'\\' + name, bytes);
        const QString image = root() + QStringLiteral("/disc %1.iso").arg(n);
        RecordedReport report;
        std::atomic<bool> stop{false};
        // The "stdio:" prefix makes the burner treat an ordinary file as a drive, so the whole
        // path runs without hardware.
        const BurnRequest request{QStringLiteral("stdio:") + image, source,
                                  QStringLiteral("Holiday"), c.folder};
        // Ends the test on failure, since there would be no usable image to read back.
        ASSERT_TRUE(BurnFolderToDisc(host::burn::burner(), request, report, stop)) << c.name;
        EXPECT_EQ(report.statuses.last(), "Done...") << c.name;
        EXPECT_EQ(report.results,
                  c.warned ? QStringList{"ISO image might be unusable."} : QStringList())
            << c.name;
        // The same image is read twice, once by each of its two sets of long names. Both have to
        // give the same names, blanks and accents included, because different systems read
        // different sets.
        for (host::burn::DiscNames names :
             {host::burn::DiscNames::RockRidge, host::burn::DiscNames::Joliet}) {
            const host::burn::DiscContents disc = host::burn::readDiscImage(image, names);
            ASSERT_TRUE(disc.status.ok()) << c.name;
            EXPECT_TRUE(disc.hasJoliet && disc.hasRockRidge) << c.name;
            EXPECT_EQ(disc.jolietVolumeId, "Holiday") << c.name;
            // The plain volume name is in capitals, while the Joliet one keeps the label as it was
            // typed.
            EXPECT_EQ(disc.volumeId, "HOLIDAY") << c.name;
            EXPECT_EQ(contentsOf(disc), c.disc) << c.name << " " << int(names);
        }
    }
}

} // namespace
