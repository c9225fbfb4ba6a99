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

// Where the viewer's settings are kept between runs. The windows below the
// main window never open varn.ini themselves: they read and write it through
// the store the main window hands them, at the moments they always did.
class ViewerSettingsStore {
public:
    virtual ~ViewerSettingsStore() = default;
    // The stored settings over the values held; false when there are none to
    // read (the values stay as they were).
    virtual bool Load(ViewerSettings* settings) const = 0;
    virtual host::Status Save(const ViewerSettings& settings) = 0;
};

// The program's store: varn.ini in the work folder.
class ViewerSettingsFile : public ViewerSettingsStore {
public:
    bool Load(ViewerSettings* settings) const override { return settings->Load(); }
    host::Status Save(const ViewerSettings& settings) override { return settings.Save(); }
};
