#include "KnownDrives.h"

void KnownDrives::merge(const QStringList& roots) {
    for (const QString& root : roots) {
        if (!contains(root))
            add(root);
    }
}
