#pragma once

#include "PageTables.h"
#include "files/Status.h"

#include <QString>

// varn.ini in the work folder: the viewer's lasting choices, eight lines
// always written whole and in this order.
struct ViewerSettings {
    QString color = QStringLiteral("black");
    QString effects = EffectNameFromNumber(kNoEffectNumber);
    QString folder = QStringLiteral("C:\\");
    QString bookmark;
    QString screensaver = QStringLiteral("No"); // kept, never acted on
    QString music;                              // kept, never acted on
    QString filter = QStringLiteral("jpg,gif,bmp,png");
    QString view = QStringLiteral("No");

    // Reads every key by the settings read convention over the values held;
    // false when the file does not open (the values stay as they were).
    bool Load();
    // Writes the eight lines as held.
    host::Status Save() const;

    static QString FilePath();
};
