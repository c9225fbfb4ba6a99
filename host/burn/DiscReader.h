#pragma once

#include "files/Status.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace host::burn {

// Which of an image's trees of names is read.
enum class DiscNames { RockRidge, Joliet, Iso9660 };

struct DiscEntry {
    QString path; // from the disc's root, "/" between names: "Picture Album/a.exe"
    bool isFolder = false;
    QByteArray bytes;
};

// What an ISO 9660 image holds, as a reader of one of its trees sees it.
struct DiscContents {
    Status status;
    QString volumeId;       // the primary descriptor's
    QString jolietVolumeId; // empty without Joliet
    bool hasJoliet = false;
    bool hasRockRidge = false;
    std::vector<DiscEntry> entries; // folders before their contents, names in disc order
};

// Reads an image file back through libisofs, files with their bytes.
DiscContents readDiscImage(const QString& imagePath, DiscNames names);

} // namespace host::burn
