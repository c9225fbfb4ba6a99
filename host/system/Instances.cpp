#include "Instances.h"

#include "System.h"
#include "files/DriveMap.h"
#include "files/Files.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace host::system {

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

QString screensaverFlagPath() {
    return DriveMap::instance().orvaneRoot() + QStringLiteral("/screensaver.running");
}

} // namespace

MutexResult createNamedMutex(const QString& name) {
    const QString linux = files::linuxPath(tempPath() + name + QStringLiteral(".lock"));
    if (linux.isEmpty())
        return MutexResult::Failed;
    // The descriptor stays open for the life of the process, as the mutex
    // handle did; the kernel lets the lock go however the process ends.
    const int fd = ::open(QFile::encodeName(linux).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return MutexResult::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? MutexResult::AlreadyExists : MutexResult::Failed;
    }
    return MutexResult::Created;
}

void holdOwnExecutable() {
    // The descriptor stays open for the life of the process, and the kernel
    // lets the lock go however the process ends. Programs started from here
    // do not inherit it. The only exclusive locks are deleteFile's passing
    // looks, so waiting for one is short.
    const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_SH) != 0)
        ::close(fd);
}

void setScreensaverRunning(bool running) {
    const QString path = screensaverFlagPath();
    if (running) {
        QFile flag(path);
        if (flag.open(QIODevice::WriteOnly))
            flag.write("1");
    } else {
        QFile::remove(path);
    }
}

void endEventLoopsOnTerminationSignals() {
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte;
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        QCoreApplication::exit(1);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(s, &action, nullptr);
}

bool screensaverRunning() {
    return QFile::exists(screensaverFlagPath());
}

} // namespace host::system
