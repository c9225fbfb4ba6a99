#include "PrivateMounts.h"
#include "WatcherFixture.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using host::DriveMap;

namespace {

int run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// A real volume mounted under the user's media folder, seen through the mount
// table's change notification alone (the folder timer is made too slow to
// help). It runs in a mount namespace of its own with a scratch /media, so
// nothing it mounts is seen outside the test, even when the test dies.
class RealMountTest : public WatcherTest {
protected:
    void TearDown() override {
        if (!mountPoint_.isEmpty())
            ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
        if (mediaMounted_)
            ::umount2("/media", MNT_DETACH);
        WatcherTest::TearDown();
    }

    // Empty when the namespace is ready, else why it could not be made.
    QString enterPrivateMedia(const QString& mountPoint) {
        if (const QString why = EnterPrivateMountNamespace(); !why.isEmpty())
            return why;
        if (!QDir(QStringLiteral("/media")).exists())
            return QStringLiteral("this machine has no /media");
        if (const QString why = MountTmpfs(QStringLiteral("/media"), "1m"); !why.isEmpty())
            return why;
        mediaMounted_ = true;
        if (!QDir().mkpath(mountPoint))
            return QStringLiteral("cannot create ") + mountPoint;
        return QString();
    }

    // A small ext2 image on a loop device, the way a memory card arrives.
    QString mountCard(const QString& mountPoint) {
        const QString image = scratch_.path() + QStringLiteral("/card.img");
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(8 << 20))
            return QStringLiteral("cannot make the image file");
        file.close();
        const QString mke2fs = QStandardPaths::findExecutable(
            QStringLiteral("mke2fs"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mke2fs.isEmpty())
            return QStringLiteral("mke2fs is not installed (e2fsprogs)");
        if (run(mke2fs, {QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("-t"),
                         QStringLiteral("ext2"), image}) != 0)
            return QStringLiteral("mke2fs failed");
        if (run(QStringLiteral("mount"),
                {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint}) != 0)
            return QStringLiteral("loop devices cannot be mounted here");
        mountPoint_ = mountPoint;
        return QString();
    }

    QTemporaryDir scratch_;
    QString mountPoint_;
    bool mediaMounted_ = false;
};

TEST_F(RealMountTest, LoopMountedCardArrivesAndLeavesWithItsLetter) {
    const QString mountPoint = mediaFolder() + QStringLiteral("/ORVANE CARD");
    if (const QString why = enterPrivateMedia(mountPoint); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    // An open mount table reports the changes of the namespace it was opened
    // in, so the watcher starts only now.
    DriveMap::instance().setMountTableForTests(QString());
    watcher().start(std::chrono::hours(1));
    ASSERT_TRUE(watcher().watchesMountTable());
    QSignalSpy spy(&watcher(), &host::devices::VolumeWatcher::volumeBroadcast);

    if (const QString why = mountCard(mountPoint); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(spy.wait(10000)) << "the mount was not noticed";
    EXPECT_EQ(takeHeard(), std::vector<Heard>{arrival('D')});
    ASSERT_TRUE(DriveMap::instance().drive(u'D'));
    EXPECT_EQ(DriveMap::instance().drive(u'D')->linuxPath, mountPoint);
    EXPECT_EQ(DriveMap::instance().drive(u'D')->type, host::DriveType::Removable);

    ASSERT_EQ(::umount2(QFile::encodeName(mountPoint).constData(), 0), 0)
        << lastError().toStdString();
    mountPoint_.clear();
    ASSERT_TRUE(spy.wait(10000)) << "the unmount was not noticed";
    EXPECT_EQ(takeHeard(), std::vector<Heard>{removal('D')});
    EXPECT_FALSE(DriveMap::instance().drive(u'D'));
}
