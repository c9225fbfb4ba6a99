/*
 * Changes listed folders or a made-up mount table and checks which arrivals and removals the
 * watcher broadcasts. Most tests set up the drives, call start() to fix what is already known,
 * make a change and call checkNow() to have it noticed at once. takeHeard() hands over the
 * broadcasts since the last call, so each step is judged alone. The timer and cross-thread tests
 * run the event loop instead, because their broadcasts come through it.
 */
#include "TestWait.h"
#include "WatcherFixture.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <thread>

using host::DriveMap;
using host::devices::VolumeWatcher;
using host::ui::DBT_DEVICEARRIVAL;
using host::ui::DBT_DEVICEREMOVECOMPLETE;

class VolumeWatcherTest : public WatcherTest {
protected:
    // Lists folders in drives.ini (they count as removable drives while they exist).
    void listFolders(const QStringList& folders) {
        QFile ini(root() + QStringLiteral("/drives.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((folders.join(u'\n') + u'\n').toUtf8());
        // Closing flushes the buffered text; a reload before that could read an incomplete list.
        ini.close();
        DriveMap::instance().reload();
    }
    QString folder(const QString& name) const { return root() + u'/' + name; }
    void writeMountTable(const QString& text) {
        QFile table(root() + QStringLiteral("/mounts"));
        // Each call replaces the whole table, so a volume left out of the text counts as
        // unmounted. The file is flushed and closed when the function returns, before the caller's
        // checkNow().
        ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
        table.write(text.toUtf8());
    }
};

TEST_F(VolumeWatcherTest, ListedFolderAppearingAndDisappearingIsBroadcast) {
    // The folder is listed but does not exist yet, so the watcher starts without a drive for it.
    listFolders({folder(QStringLiteral("card"))});
    watcher().start();
    watcher().checkNow();
    EXPECT_TRUE(takeHeard().empty()) << "nothing changed yet";

    QDir().mkpath(folder(QStringLiteral("card")));
    watcher().checkNow();
    EXPECT_EQ(takeHeard(), std::vector<Heard>{arrival('D')});
    ASSERT_TRUE(DriveMap::instance().drive(u'D'));
    EXPECT_EQ(DriveMap::instance().drive(u'D')->linuxPath, folder(QStringLiteral("card")));
    watcher().checkNow();
    EXPECT_TRUE(takeHeard().empty()) << "a drive that stays is not announced again";

    QDir(folder(QStringLiteral("card"))).removeRecursively();
    watcher().checkNow();
    EXPECT_EQ(takeHeard(), std::vector<Heard>{removal('D')});
    EXPECT_FALSE(DriveMap::instance().drive(u'D'));
}

TEST_F(VolumeWatcherTest, DrivesPresentAtStartAreKnownNotAnnounced) {
    QDir().mkpath(folder(QStringLiteral("card")));
    listFolders({folder(QStringLiteral("card"))});
    watcher().start();
    watcher().checkNow();
    EXPECT_TRUE(takeHeard().empty());
    // The removal proves that the watcher knew the drive from the start and had not merely missed
    // it.
    QDir(folder(QStringLiteral("card"))).removeRecursively();
    watcher().checkNow();
    EXPECT_EQ(takeHeard(), std::vector<Heard>{removal('D')});
}

TEST_F(VolumeWatcherTest, DrivesChangingTogetherShareOneBroadcast) {
    listFolders({folder(QStringLiteral("card")), folder(QStringLiteral("stick"))});
    watcher().start();
    QDir().mkpath(folder(QStringLiteral("card")));
    QDir().mkpath(folder(QStringLiteral("stick")));
    watcher().checkNow();
    // Each letter is one bit counted from A, so D is 0x08, E is 0x10 and the shared mask is 0x18.
    const quint32 both = arrival('D').unitMask | arrival('E').unitMask;
    EXPECT_EQ(takeHeard(), (std::vector<Heard>{{DBT_DEVICEARRIVAL, both}}));

    QDir(folder(QStringLiteral("card"))).removeRecursively();
    QDir(folder(QStringLiteral("stick"))).removeRecursively();
    watcher().checkNow();
    EXPECT_EQ(takeHeard(), (std::vector<Heard>{{DBT_DEVICEREMOVECOMPLETE, both}}));
}

// The card goes and the stick comes between two looks: the stick takes the
// card's letter. Comparing letters alone would announce nothing, and an
// arrival before the removal would leave listeners without the new drive.
TEST_F(VolumeWatcherTest, LetterHandedToAnotherVolumeIsRemovalThenArrival) {
    // Only the card exists at the start, so it holds D although both folders are listed.
    QDir().mkpath(folder(QStringLiteral("card")));
    listFolders({folder(QStringLiteral("card")), folder(QStringLiteral("stick"))});
    watcher().start();
    QDir(folder(QStringLiteral("card"))).removeRecursively();
    QDir().mkpath(folder(QStringLiteral("stick")));
    watcher().checkNow();
    EXPECT_EQ(takeHeard(), (std::vector<Heard>{removal('D'), arrival('D')}));
    EXPECT_EQ(DriveMap::instance().drive(u'D')->linuxPath, folder(QStringLiteral("stick")));
}

TEST_F(VolumeWatcherTest, MountTableChangesAreBroadcast) {
    const QString media = mediaFolder();
    writeMountTable(QStringLiteral("/dev/sda1 / ext4 rw 0 0\n"));
    // The table is written and set before start(), so the root file system in it belongs to the
    // known state.
    DriveMap::instance().setMountTableForTests(root() + QStringLiteral("/mounts"));
    watcher().start();

    writeMountTable(QStringLiteral("/dev/sda1 / ext4 rw 0 0\n"
                                   "/dev/sdb1 %1/CARD vfat rw 0 0\n"
                                   "/dev/sdc1 /mnt/backup ext4 rw 0 0\n")
                        .arg(media));
    watcher().checkNow();
    EXPECT_EQ(takeHeard(), std::vector<Heard>{arrival('D')}) << "only the user's media count";

    // The backup line disappears here too, but it never had a letter, so no removal is expected.
    // In the table \040 is the octal escape for a space, which the last check expects decoded in
    // the path.
    writeMountTable(QStringLiteral("/dev/sda1 / ext4 rw 0 0\n"
                                   "/dev/sdb1 %1/CARD vfat rw 0 0\n"
                                   "/dev/sr0 %1/Holiday\\040Disc iso9660 ro 0 0\n")
                        .arg(media));
    watcher().checkNow();
    EXPECT_EQ(takeHeard(), std::vector<Heard>{arrival('E')}) << "a disc is a removable volume too";

    writeMountTable(QStringLiteral("/dev/sda1 / ext4 rw 0 0\n"
                                   "/dev/sr0 %1/Holiday\\040Disc iso9660 ro 0 0\n")
                        .arg(media));
    // The card's going frees D, but the disc keeps E instead of moving down, so a single removal
    // is heard.
    watcher().checkNow();
    EXPECT_EQ(takeHeard(), std::vector<Heard>{removal('D')});
    EXPECT_EQ(DriveMap::instance().drive(u'E')->linuxPath, media + QStringLiteral("/Holiday Disc"));
}

TEST_F(VolumeWatcherTest, TimerNoticesListedFoldersUnasked) {
    listFolders({folder(QStringLiteral("card"))});
    watcher().start(std::chrono::milliseconds(20));
    // The spy exists before the folder does, and the timer can fire only once wait() runs the
    // event loop, so the signal cannot slip by unseen. Ten seconds is just the upper limit.
    QSignalSpy spy(&watcher(), &VolumeWatcher::volumeBroadcast);
    QDir().mkpath(folder(QStringLiteral("card")));
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(takeHeard(), std::vector<Heard>{arrival('D')});
}

TEST_F(VolumeWatcherTest, StoppedWatcherIsSilent) {
    listFolders({folder(QStringLiteral("card"))});
    watcher().start(std::chrono::milliseconds(10));
    watcher().stop();
    // The folder appears only after stop(), so a timer still running would find a new drive and
    // announce it.
    QDir().mkpath(folder(QStringLiteral("card")));
    QSignalSpy spy(&watcher(), &VolumeWatcher::volumeBroadcast);
    ASSERT_TRUE(outlastTimers(200));
    EXPECT_TRUE(spy.isEmpty());
    EXPECT_FALSE(watcher().isRunning());
}

TEST_F(VolumeWatcherTest, InjectedBroadcastsReachListenersOnTheInterfaceThread) {
    // No drive exists behind these letters: injection bypasses the mount table.
    watcher().injectForTests(DBT_DEVICEREMOVECOMPLETE, 0x30);
    EXPECT_EQ(takeHeard(), (std::vector<Heard>{{DBT_DEVICEREMOVECOMPLETE, 0x30}}));

    std::thread other([] { watcher().injectForTests(DBT_DEVICEARRIVAL, 0x10); });
    // Joining first makes sure the injection has finished, so an empty list means the broadcast is
    // queued and not merely late.
    other.join();
    EXPECT_TRUE(heard.empty()) << "a broadcast from another thread waits for the event loop";
    QSignalSpy spy(&watcher(), &VolumeWatcher::volumeBroadcast);
    ASSERT_TRUE(spy.wait(10000));
    ASSERT_EQ(deliveredOn.size(), 1u);
    // Delivery must happen on the thread that runs the event loop, here the test's own, and not on
    // the one that injected.
    EXPECT_EQ(deliveredOn[0], QThread::currentThread());
    EXPECT_EQ(takeHeard(), std::vector<Heard>{arrival('E')});
}
