/*
 * Records what the volume watcher broadcasts so that a test can compare it with the arrivals and
 * removals it expects. SetUp connects a lambda that appends to heard and deliveredOn in step, so
 * equal indexes belong to one broadcast, and takeHeard empties both between steps. The watcher and
 * the drive map are shared instances, so TearDown stops the one and resets the other's mount
 * table.
 */
#pragma once

#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "files/DriveMap.h"
#include "ui/Dialog.h"

#include <QObject>
#include <QStringList>
#include <QThread>
#include <memory>
#include <pwd.h>
#include <unistd.h>
#include <vector>

struct Heard {
    unsigned event = 0;
    quint32 unitMask = 0;
    friend bool operator==(const Heard&, const Heard&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Heard& heard) {
    return out << (heard.event == host::ui::DBT_DEVICEARRIVAL ? "arrival " : "removal ") << std::hex
               << "0x" << heard.unitMask << std::dec;
}

inline Heard arrival(char letter) {
    return {host::ui::DBT_DEVICEARRIVAL, host::devices::unitMaskOf(QChar(letter))};
}
inline Heard removal(char letter) {
    return {host::ui::DBT_DEVICEREMOVECOMPLETE, host::devices::unitMaskOf(QChar(letter))};
}

// A fresh machine whose watcher records every broadcast it makes, with the
// thread it was delivered on.
class WatcherTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        listener_ = std::make_unique<QObject>();
        // The listener is the context object: a broadcast emitted on another thread is queued to
        // the listener's thread and needs its event loop to arrive.
        QObject::connect(&watcher(), &host::devices::VolumeWatcher::volumeBroadcast,
                         listener_.get(), [this](unsigned event, quint32 mask) {
                             heard.push_back({event, mask});
                             deliveredOn.push_back(QThread::currentThread());
                         });
    }
    void TearDown() override {
        // Stop first; then destroying the listener disconnects the lambda, which captures this.
        watcher().stop();
        listener_.reset();
        host::DriveMap::instance().setMountTableForTests(QStringLiteral("/dev/null"));
        MachineTest::TearDown();
    }

    static host::devices::VolumeWatcher& watcher() {
        return host::devices::VolumeWatcher::instance();
    }

    // The folders the drive map looks under for the user's mounts.
    static QString mediaFolder() {
        // A user id without a passwd entry gives null, hence "root".
        const passwd* pw = getpwuid(geteuid());
        return QStringLiteral("/media/") + QString::fromLocal8Bit(pw ? pw->pw_name : "root");
    }

    std::vector<Heard> takeHeard() {
        std::vector<Heard> out;
        out.swap(heard);
        deliveredOn.clear();
        return out;
    }

    std::vector<Heard> heard;
    std::vector<QThread*> deliveredOn;

private:
    std::unique_ptr<QObject> listener_;
};
