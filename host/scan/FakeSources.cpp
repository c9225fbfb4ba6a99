/*
 * Stands in for real devices by answering from the public devices list, which a test may change
 * between calls; an index is a position in that list as it is now.
 */
#include "FakeSources.h"

namespace host::scan {

std::vector<SourceInfo> FakeSources::list() {
    std::vector<SourceInfo> sources;
    for (const Device& device : devices)
        sources.push_back(device.info);
    return sources;
}

bool FakeSources::isOnline(int index) {
    return index >= 0 && size_t(index) < devices.size() && devices[size_t(index)].online;
}

Acquisition FakeSources::acquire(int index, const AcquireSettings& settings) {
    // Recorded before the online check, so requests that end in Offline are counted too.
    asked.push_back({index, settings});
    if (!isOnline(index))
        return {{}, SourceFault::Offline};
    return devices[size_t(index)].gives;
}

FakeSources::Device FakeSources::device(const QString& name, SourceKind kind, int pictures) {
    Device device;
    device.info.name = name;
    device.info.kind = kind;
    if (kind == SourceKind::Scanner) {
        device.info.areaWidth = 8.5;
        device.info.areaHeight = 11.7;
    }
    for (int i = 0; i < pictures; ++i) {
        // Pictures that differ, so a test can tell which one a file holds.
        QImage image(4 + i, 3, QImage::Format_RGB888);
        // Picture 0 is 4 pixels wide and coloured (0, 128, 255), picture 1 is 5 wide and (40, 128,
        // 215).
        image.fill(QColor(40 * i % 256, 128, 255 - 40 * i % 256));
        device.gives.images.push_back({image, 150, 150});
    }
    return device;
}

} // namespace host::scan
