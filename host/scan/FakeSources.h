#pragma once

#include "Sources.h"

#include <vector>

namespace host::scan {

// A list of sources that tests fill: each device says what it is, whether
// it answers and what every acquisition from it gives. Acquisitions are
// recorded with their settings.
class FakeSources : public Sources {
public:
    struct Device {
        SourceInfo info;
        bool online = true;
        Acquisition gives;
    };
    struct Asked {
        int index = -1;
        AcquireSettings settings;
    };

    std::vector<Device> devices;
    std::vector<Asked> asked;

    std::vector<SourceInfo> list() override;
    bool isOnline(int index) override;
    Acquisition acquire(int index, const AcquireSettings& settings) override;

    // A device of this kind whose acquisitions give `pictures` pictures of
    // a few pixels each.
    static Device device(const QString& name, SourceKind kind, int pictures = 1);
};

} // namespace host::scan
