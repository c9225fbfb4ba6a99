#include "VolumeWatcher.h"

#include "ui/Dialog.h"
#include "ui/QueuedCalls.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace host::devices {

namespace {

bool isRemovable(const Drive& drive) {
    return drive.type == DriveType::Removable || drive.type == DriveType::CdRom;
}

std::vector<Drive> removableDrives() {
    std::vector<Drive> found;
    for (const Drive& drive : DriveMap::instance().drives()) {
        if (isRemovable(drive))
            found.push_back(drive);
    }
    return found;
}

quint32 maskOfMissing(const std::vector<Drive>& drives, const std::vector<Drive>& others) {
    quint32 mask = 0;
    for (const Drive& drive : drives) {
        if (std::find(others.begin(), others.end(), drive) == others.end())
            mask |= unitMaskOf(drive.letter);
    }
    return mask;
}

} // namespace

quint32 unitMaskOf(QChar letter) {
    const char16_t upper = letter.toUpper().unicode();
    if (upper < u'A' || upper > u'Z')
        return 0;
    return quint32(1) << (upper - u'A');
}

VolumeChanges compareVolumes(const std::vector<Drive>& before, const std::vector<Drive>& after) {
    return {maskOfMissing(before, after), maskOfMissing(after, before)};
}

VolumeWatcher& VolumeWatcher::instance() {
    static QPointer<VolumeWatcher> watcher;
    if (!watcher) {
        Q_ASSERT(QCoreApplication::instance());
        watcher = new VolumeWatcher(QCoreApplication::instance());
    }
    return *watcher;
}

VolumeWatcher::VolumeWatcher(QObject* parent) : QObject(parent) {
    connect(&folderTimer_, &QTimer::timeout, this, &VolumeWatcher::checkNow);
}

VolumeWatcher::~VolumeWatcher() {
    closeMountTable();
}

void VolumeWatcher::start(std::chrono::milliseconds folderInterval) {
    stop();
    DriveMap::instance().refresh();
    known_ = removableDrives();
    // The kernel flags an open mount table with POLLPRI | POLLERR whenever
    // something is mounted or unmounted in the process's namespace; reading
    // the flag clears it, so the notifier fires once per change.
    mountTableFd_ = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (mountTableFd_ >= 0) {
        notifier_ = new QSocketNotifier(mountTableFd_, QSocketNotifier::Exception, this);
        connect(notifier_, &QSocketNotifier::activated, this, &VolumeWatcher::checkNow);
    }
    folderTimer_.start(folderInterval);
    running_ = true;
}

void VolumeWatcher::stop() {
    folderTimer_.stop();
    closeMountTable();
    known_.clear();
    running_ = false;
}

void VolumeWatcher::closeMountTable() {
    delete notifier_;
    notifier_ = nullptr;
    if (mountTableFd_ >= 0)
        ::close(mountTableFd_);
    mountTableFd_ = -1;
}

void VolumeWatcher::checkNow() {
    DriveMap::instance().refresh();
    std::vector<Drive> present = removableDrives();
    const VolumeChanges changes = compareVolumes(known_, present);
    // The snapshot is taken before anyone hears of the change: a window that
    // answers with a nested loop may let the next notification in, and that
    // one must compare against what this broadcast already told.
    known_ = std::move(present);
    // Removals go first, so that a letter that passed from one volume to
    // another is free again before its new volume is announced.
    if (changes.removed)
        deliver(ui::DBT_DEVICEREMOVECOMPLETE, changes.removed);
    if (changes.arrived)
        deliver(ui::DBT_DEVICEARRIVAL, changes.arrived);
}

void VolumeWatcher::injectForTests(unsigned event, quint32 unitMask) {
    if (QThread::currentThread() == thread()) {
        deliver(event, unitMask);
        return;
    }
    ui::queueCall(this, [this, event, unitMask] { deliver(event, unitMask); });
}

void VolumeWatcher::deliver(unsigned event, quint32 unitMask) {
    const ui::VolumeBroadcast broadcast{event, unitMask};
    // Only the windows open when the change happened hear of it; a window
    // may close (or open others) while an earlier one answers.
    QList<QPointer<ui::Dialog>> windows;
    for (ui::Dialog* dialog : ui::Dialog::openDialogs())
        windows.append(dialog);
    for (const QPointer<ui::Dialog>& window : windows) {
        // A window that has ended its modal run only waits for its loop to
        // unwind; a second cancel would report its loss twice.
        if (!window || window->isEnded() || !ui::Dialog::openDialogs().contains(window.data()))
            continue;
        window->OnVolumeBroadcast(broadcast);
    }
    emit volumeBroadcast(event, unitMask);
}

} // namespace host::devices
