#pragma once

#include "TestMachine.h"
#include "devices/VolumeWatcher.h"
#include "ui/Dialog.h"

#include <QString>

// The pages the small dialogs write into the work folder.
inline QString workPage(const char* name) {
    return QStringLiteral("C:\\Program Files\\Orvane\\Albums\\") + QLatin1String(name);
}

// Drive masks of the removable drives the tests take away.
inline constexpr quint32 kDriveE = 1u << ('E' - 'A');
inline constexpr quint32 kDriveF = 1u << ('F' - 'A');

inline void removeDrives(quint32 mask) {
    host::devices::VolumeWatcher::instance().injectForTests(host::ui::DBT_DEVICEREMOVECOMPLETE,
                                                            mask);
}
