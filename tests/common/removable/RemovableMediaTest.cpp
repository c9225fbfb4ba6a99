/*
 * Follows a volume broadcast from its drive mask to the letters it names, to the rule that decides
 * whether a window is concerned, and on to the window's answer and closing. The first tests call
 * the plain functions with values alone. The fixture tests then give broadcasts to CWatchingDialog
 * windows: directly, through the watcher's own check of the drives, or injected into the watcher
 * while modal windows are nested. VolumeWatcher is one shared instance, so the fixture stops it
 * after each test.
 */
#include "RemovableMedia.h"

#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "files/DriveMap.h"
#include "files/Files.h"
#include "ui/ModalScript.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <functional>

using host::devices::VolumeWatcher;
using host::ui::DBT_DEVICEARRIVAL;
using host::ui::DBT_DEVICEREMOVECOMPLETE;
using host::ui::IDCANCEL;
using host::ui::ModalScript;
using host::ui::VolumeBroadcast;

namespace {

// A drive mask has one bit per letter with A: at bit 0, so E: is bit 4 (0x10) and E | F is 0x30.
constexpr quint32 E = 1u << 4;
constexpr quint32 F = 1u << 5;

// A watching window as the program's windows declare one: its test in the
// constructor, its watched path from its caller.
class WatchingWindow : public CWatchingDialog {
public:
    // The path is set during construction, so a window can be sent a broadcast without ever being
    // opened.
    WatchingWindow(RemovalTest test, const QString& watched) : CWatchingDialog(test) {
        SetWatchedFolder(watched);
    }
    // Called from OnInitDialog, so a test can run the next window's DoModal while this window is
    // still inside its own. May stay empty.
    std::function<void()> onInit;
    std::vector<QString> removedRoots; // what OnWatchedVolumeRemoved saw, in order

protected:
    bool OnInitDialog() override {
        if (onInit)
            onInit();
        return true;
    }
    // Notes the root first and then hands on, so the base class's own handling of the removal
    // still takes place.
    void OnWatchedVolumeRemoved() override {
        removedRoots.push_back(removedRoot());
        CWatchingDialog::OnWatchedVolumeRemoved();
    }
};

// Distinct classes, so that the modal script tells nested windows apart.
template <int Level> class NestedWindow : public WatchingWindow {
public:
    using WatchingWindow::WatchingWindow;
};

} // namespace

// '[' follows 'Z' in ASCII and is the result when none of bits 0 to 25 is set, as for 0 and
// 0xFC000000. With several bits set the lowest wins: 0x30 holds bits 4 and 5 and gives E.
TEST(DriveLetterFromMask, LowestOfTheLow26Bits) {
    struct Case {
        quint32 mask;
        char letter;
    } cases[] = {
        {0, '['},        {1, 'A'},        {0x10, 'E'},        {0x30, 'E'},
        {1u << 25, 'Z'}, {1u << 26, '['}, {0xFC000000u, '['}, {0xFFFFFFFFu, 'A'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DriveLetterFromMask(c.mask), c.letter) << std::hex << c.mask;
}

TEST(DriveLetterFromMask, RootsOfEveryNamedDrive) {
    EXPECT_EQ(driveRootsFromMask(E | F),
              (QStringList{QStringLiteral("E:\\"), QStringLiteral("F:\\")}));
    // Bit 26 lies past Z:, so it adds no root, not even one named '['.
    EXPECT_EQ(driveRootsFromMask((1u << 26) | E), QStringList{QStringLiteral("E:\\")});
    EXPECT_TRUE(driveRootsFromMask(0).isEmpty());
}

TEST(DriveLetterFromMask, OnlyArrivalsAndRemovalsAreVolumeChanges) {
    EXPECT_EQ(VolumeChangeOf({host::ui::DBT_DEVICEARRIVAL, E}), DriveChange::Arrived);
    EXPECT_EQ(VolumeChangeOf({host::ui::DBT_DEVICEREMOVECOMPLETE, E}), DriveChange::Gone);
    // DBT_DEVNODES_CHANGED, and a query to remove that may still be refused.
    EXPECT_EQ(VolumeChangeOf({0x0007, E}), std::nullopt);
    EXPECT_EQ(VolumeChangeOf({0x8001, E}), std::nullopt);
}

TEST(RemovalRule, Table) {
    // The rule is handed its file check as a function, so a set with one path takes the place of
    // the disk: beach.jpg opens and every other path does not.
    const QSet<QString> opening = {QStringLiteral("C:\\My Documents\\beach.jpg")};
    auto opens = [&](const QString& path) { return opening.contains(path); };
    const QStringList e = {QStringLiteral("E:\\")};
    const QStringList ef = {QStringLiteral("E:\\"), QStringLiteral("F:\\")};
    struct Case {
        RemovalTest test;
        const char* watched;
        QStringList removed;
        bool concerns;
    } cases[] = {
        {RemovalTest::Root, "E:\\", e, true},
        {RemovalTest::Root, "E:\\Photos", e, false},
        {RemovalTest::Root, "F:\\", e, false},
        {RemovalTest::Root, "e:\\", e, false},
        {RemovalTest::Root, "E:", e, false},
        {RemovalTest::Root, "F:\\", ef, true},
        {RemovalTest::FirstThree, "E:\\Photos", e, true},
        {RemovalTest::FirstThree, "E:\\", e, true},
        {RemovalTest::FirstThree, "F:\\Photos", e, false},
        {RemovalTest::FirstThree, "F:\\Photos\\2004", ef, true},
        {RemovalTest::FirstThree, "", e, false},
        {RemovalTest::File, "C:\\My Documents\\beach.jpg", e, false},
        {RemovalTest::File, "E:\\DCIM\\100\\IMG_0001.JPG", e, true},
        // Whichever drive went, the file decides.
        {RemovalTest::File, "E:\\DCIM\\100\\IMG_0001.JPG", QStringList{QStringLiteral("F:\\")},
         true},
        {RemovalTest::File, "E:\\DCIM\\100\\IMG_0001.JPG", QStringList{}, true},
        {RemovalTest::None, "E:\\", e, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removalConcerns(c.test, QString::fromUtf8(c.watched), c.removed, opens),
                  c.concerns)
            << int(c.test) << " " << c.watched << " " << c.removed.join(u',').toStdString();
    }
}

class WatchingDialogTest : public MachineTest {
protected:
    // The watcher outlives the test, so it is stopped before the base class takes down the machine
    // whose drives it looks at.
    void TearDown() override {
        VolumeWatcher::instance().stop();
        MachineTest::TearDown();
    }
};

// What a window answers and whether it closes, for one broadcast each.
TEST_F(WatchingDialogTest, AnswersAndClosing) {
    // A removal that does not concern the window is answered TRUE. One that closes it is passed
    // on, and so is an arrival, whatever the window's test. The gone.jpg row shows that a picture
    // that cannot be opened closes its window on a removal but not on an arrival.
    struct Case {
        RemovalTest test;
        const char* watched;
        unsigned event;
        quint32 mask;
        bool answered; // true: "answered TRUE", not passed on
        bool closed;
    } cases[] = {
        {RemovalTest::Root, "E:\\", DBT_DEVICEREMOVECOMPLETE, E, false, true},
        {RemovalTest::Root, "E:\\Photos", DBT_DEVICEREMOVECOMPLETE, E, true, false},
        {RemovalTest::Root, "E:\\", DBT_DEVICEREMOVECOMPLETE, F, true, false},
        {RemovalTest::Root, "F:\\", DBT_DEVICEREMOVECOMPLETE, E | F, false, true},
        {RemovalTest::FirstThree, "E:\\Photos", DBT_DEVICEREMOVECOMPLETE, E, false, true},
        {RemovalTest::Root, "E:\\", DBT_DEVICEARRIVAL, E, false, false},
        {RemovalTest::FirstThree, "E:\\Photos", DBT_DEVICEARRIVAL, E, false, false},
        {RemovalTest::File, "E:\\gone.jpg", DBT_DEVICEARRIVAL, E, false, false},
        {RemovalTest::None, "E:\\", DBT_DEVICEREMOVECOMPLETE, E, true, false},
        {RemovalTest::None, "E:\\", DBT_DEVICEARRIVAL, E, false, false},
    };
    for (const Case& c : cases) {
        WatchingWindow window(c.test, QString::fromUtf8(c.watched));
        // Given straight to the window, so neither the watcher nor a running DoModal takes part.
        const bool answered = window.OnVolumeBroadcast(VolumeBroadcast{c.event, c.mask});
        SCOPED_TRACE(testing::Message() << int(c.test) << " " << c.watched << " " << std::hex
                                        << c.event << " " << c.mask);
        EXPECT_EQ(answered, c.answered);
        EXPECT_EQ(window.isEnded(), c.closed);
        if (c.closed) {
            EXPECT_EQ(window.modalResult(), IDCANCEL);
        }
    }
}

TEST_F(WatchingDialogTest, WindowLearnsWhichRemovedDriveConcernsIt) {
    WatchingWindow firstThree(RemovalTest::FirstThree, QStringLiteral("F:\\Photos"));
    firstThree.OnVolumeBroadcast({DBT_DEVICEREMOVECOMPLETE, E | F});
    // E: is the lower bit, but the root reported is the one that matches the watched path.
    EXPECT_EQ(firstThree.removedRoots, std::vector<QString>{QStringLiteral("F:\\")});

    WatchingWindow file(RemovalTest::File, QStringLiteral("G:\\gone.jpg"));
    file.OnVolumeBroadcast({DBT_DEVICEREMOVECOMPLETE, E | F});
    // G: is not in the broadcast at all. The window is concerned because its file does not open,
    // and it is then told the first root named, E:\.
    EXPECT_EQ(file.removedRoots, std::vector<QString>{QStringLiteral("E:\\")});
}

// The File test on real files: a picture on a card that goes away, and one
// on drive C:, which stays, through the watcher's own look at the drives.
TEST_F(WatchingDialogTest, FileWindowsCloseOnlyWhenTheirPictureIsGone) {
    const QString card = root() + QStringLiteral("/card");
    QDir().mkpath(card + QStringLiteral("/DCIM"));
    QFile(card + QStringLiteral("/DCIM/IMG_0001.JPG")).open(QIODevice::WriteOnly);
    QFile ini(root() + QStringLiteral("/drives.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Naming the Linux folder in drives.ini and reloading the map turns it into a drive, which the
    // window below knows as D:.
    ini.write((card + u'\n').toUtf8());
    ini.close();
    host::DriveMap::instance().reload();
    const QString onC = writeFile(QStringLiteral("C:\\My Documents\\beach.jpg"), "jpeg");

    VolumeWatcher& watcher = VolumeWatcher::instance();
    // Started while the card is still there, so that checkNow can later find the drive missing.
    watcher.start();
    WatchingWindow onCard(RemovalTest::File, QStringLiteral("D:\\DCIM\\IMG_0001.JPG"));
    WatchingWindow onDriveC(RemovalTest::File, onC);
    // Guards the setup: if the picture had never opened, the window would close for the wrong
    // reason and the test would prove nothing.
    ASSERT_TRUE(host::files::opensForReading(onCard.watchedFolder()));
    onCard.CreateModeless();
    onDriveC.CreateModeless();

    QDir(card).removeRecursively();
    watcher.checkNow();
    EXPECT_TRUE(onCard.isEnded());
    EXPECT_EQ(onCard.modalResult(), IDCANCEL);
    EXPECT_FALSE(onDriveC.isEnded());
}

// Three nested modal windows hear one removal of E: and F: together; each
// applies its own test to it.
TEST_F(WatchingDialogTest, NestedWindowsEachApplyTheirOwnTest) {
    NestedWindow<1> outer(RemovalTest::Root, QStringLiteral("E:\\Photos"));
    NestedWindow<2> middle(RemovalTest::FirstThree, QStringLiteral("E:\\Photos"));
    NestedWindow<3> inner(RemovalTest::Root, QStringLiteral("F:\\"));
    NestedWindow<4> elsewhere(RemovalTest::FirstThree, QStringLiteral("G:\\Photos"));
    int middleResult = 0;
    int innerResult = 0;
    int elsewhereResult = 0;
    // Each window opens the next from its OnInitDialog, so all four are open at once and their
    // results come back from the innermost outwards.
    outer.onInit = [&] { middleResult = middle.DoModal(); };
    middle.onInit = [&] { innerResult = inner.DoModal(); };
    inner.onInit = [&] { elsewhereResult = elsewhere.DoModal(); };

    // Read inside the innermost window right after the broadcast, while all four are still in
    // DoModal. Afterwards outer and elsewhere are ended by the script, and isEnded would no longer
    // tell who was closed by the removal.
    struct Seen {
        bool outer, middle, inner, elsewhere;
    } seen{};
    ModalScript::expect<NestedWindow<4>>([&](NestedWindow<4>& window) {
        VolumeWatcher::instance().injectForTests(DBT_DEVICEREMOVECOMPLETE, E | F);
        seen = {outer.isEnded(), middle.isEnded(), inner.isEnded(), window.isEnded()};
        window.EndDialog(host::ui::IDOK);
    });
    // Only the outermost and innermost windows are scripted to end. The removal itself ends middle
    // and inner, so they need no answer.
    ModalScript::expect<NestedWindow<1>>(
        [](NestedWindow<1>& window) { window.EndDialog(host::ui::IDOK); });
    const int outerResult = outer.DoModal();

    EXPECT_FALSE(seen.outer) << "a folder below E:\\ is not the root of E:";
    EXPECT_TRUE(seen.middle);
    EXPECT_TRUE(seen.inner) << "F: is named beside E: in the broadcast";
    EXPECT_FALSE(seen.elsewhere);
    EXPECT_EQ(outerResult, host::ui::IDOK);
    EXPECT_EQ(middleResult, IDCANCEL);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(elsewhereResult, host::ui::IDOK);
    // Nothing is left over, so both scripted windows really came up.
    EXPECT_EQ(ModalScript::pendingAnswers(), 0);
}
