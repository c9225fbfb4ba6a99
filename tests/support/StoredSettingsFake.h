#pragma once

#include "ViewerSettings.h"

#include <optional>

// The viewer's settings kept in memory in place of varn.ini: a test sets what
// is stored and sees what was read and written, and when.
class StoredSettingsFake : public ViewerSettingsStore {
public:
    bool Load(ViewerSettings* settings) const override {
        ++loads;
        if (!stored)
            return false;
        *settings = *stored;
        return true;
    }
    host::Status Save(const ViewerSettings& settings) override {
        ++saves;
        stored = settings;
        return host::Status::success();
    }

    std::optional<ViewerSettings> stored; // nothing: no settings to read
    mutable int loads = 0;
    int saves = 0;
};
