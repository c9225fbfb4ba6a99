#pragma once

#include "Burner.h"

#include <QStringList>

namespace host::burn {

// The burner over libburn (optical drives and pseudo-drives) and libisofs.
class LibburnBurner final : public Burner {
public:
    WriterScan listWriters() override;
    Status start() override;
    void finish() override;
    CreatedImage createImage() override;
    OpenedDrive openDrive(const QString& address) override;
};

// The drive addresses ORVANE_BURN_DEVICES lists, separated by ";", in its
// order, each once.
QStringList listedDeviceAddresses();

// What a pseudo-drive can do: libburn says it writes nothing (it names no
// write flag and no profile), but it takes image after image like a
// rewritable DVD, and its erase empties the file.
WriterCaps pseudoDriveCaps();

} // namespace host::burn
