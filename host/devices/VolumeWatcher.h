#pragma once

#include "files/DriveMap.h"

#include <QObject>
#include <QTimer>
#include <chrono>
#include <vector>

class QSocketNotifier;

namespace host::devices {

// Bit n of a unit mask stands for drive 'A' + n.
quint32 unitMaskOf(QChar letter);

// What changed between two lists of removable drives. A drive counts as the
// same only when both its letter and its folder are the same, so a letter
// handed to another volume within one look shows as a removal and an arrival.
struct VolumeChanges {
    quint32 removed = 0;
    quint32 arrived = 0;
};
VolumeChanges compareVolumes(const std::vector<Drive>& before, const std::vector<Drive>& after);

// Watches the removable drives of the drive map and broadcasts their arrivals
// and removals as the platform's device-change message did: on the user
// interface thread, to every open window (outermost first), then to the
// volumeBroadcast signal for listeners that are not dialogs. Mounts are seen
// through the mount table's change notification; the folders listed in
// drives.ini, which no notification covers, are looked at on a slow timer.
class VolumeWatcher : public QObject {
    Q_OBJECT
public:
    // The one watcher of the program; it lives on the application's thread
    // and goes away with the application object.
    static VolumeWatcher& instance();

    // Takes the drives present now as known, without broadcasting them, and
    // starts watching. folderInterval paces the look at drives.ini's folders.
    void start(std::chrono::milliseconds folderInterval = std::chrono::seconds(1));
    void stop();
    bool isRunning() const { return running_; }
    // True while the mount table's change notification is in use.
    bool watchesMountTable() const { return notifier_ != nullptr; }

    // Looks at the mount table and the listed folders now and broadcasts
    // what changed since the last look: removals first, then arrivals.
    void checkNow();

    // Broadcasts an arrival (DBT_DEVICEARRIVAL) or a removal
    // (DBT_DEVICEREMOVECOMPLETE) as if the drives of the mask had come or
    // gone, without looking at the mount table. Safe from any thread.
    void injectForTests(unsigned event, quint32 unitMask);

signals:
    void volumeBroadcast(unsigned event, quint32 unitMask);

private:
    explicit VolumeWatcher(QObject* parent);
    ~VolumeWatcher() override;

    void deliver(unsigned event, quint32 unitMask);
    void closeMountTable();

    std::vector<Drive> known_;
    QTimer folderTimer_;
    QSocketNotifier* notifier_ = nullptr;
    int mountTableFd_ = -1;
    bool running_ = false;
};

} // namespace host::devices
