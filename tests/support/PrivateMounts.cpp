/*
 * Enters a mount namespace of the test's own and mounts tmpfs in it, answering each step with an
 * empty string or the reason it failed. The namespace has to be entered before the first mount, or
 * that mount would land in the one shared with other processes.
 */
#include "PrivateMounts.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

QString EnterPrivateMountNamespace() {
    if (geteuid() != 0)
        return QStringLiteral("mounting needs root");
    if (::unshare(CLONE_NEWNS) != 0)
        return QStringLiteral("no mount namespace: ") + lastError();
    // The new namespace copies its mounts with their propagation, so under a shared / later mounts
    // would still spread outside; MS_REC includes everything mounted below /.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QStringLiteral("mounts cannot be made private: ") + lastError();
    return QString();
}

QString MountTmpfs(const QString& folder, const char* size) {
    const QByteArray options = QByteArray("size=") + size;
    if (::mount("orvane-test", QFile::encodeName(folder).constData(), "tmpfs", 0,
                options.constData()) != 0)
        return QStringLiteral("no tmpfs on ") + folder + QStringLiteral(": ") + lastError();
    return QString();
}
