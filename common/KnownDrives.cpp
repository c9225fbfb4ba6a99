/*
 * Applies whole lists of roots to the known drives, looking each one up just before changing it,
 * so a root arriving twice in one list is added once.
 */
#include "KnownDrives.h"

void KnownDrives::merge(const QStringList& roots) {
    for (const QString& root : roots) {
        if (!contains(root))
            add(root);
    }
}

QStringList KnownDrives::follow(DriveChange change, const QStringList& roots) {
    QStringList changed;
    for (const QString& root : roots) {
        // True for a known root that went and for an unknown one that arrived; the other two cases
        // change nothing and are not returned.
        if (contains(root) == (change == DriveChange::Gone)) {
            update(root, change);
            changed.append(root);
        }
    }
    return changed;
}
