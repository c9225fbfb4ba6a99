/*
 * Reads and writes mosaic project files, with one shared key for both directions so that reading
 * finds the lines that writing made.
 */
#include "MosaicFile.h"

#include "StorableNames.h"
#include "files/TextFile.h"

namespace {

const QString kPictureKey = QStringLiteral("MosaicPicture:");

} // namespace

std::optional<QStringList> ReadMosaicPictures(const QString& mosaicPath) {
    QStringList pictures;
    const bool opened = host::files::readKeyedLines(
        mosaicPath, {kPictureKey}, [&](int, const QString& path) { pictures.append(path); });
    // A file that opens but holds no picture lines gives an empty list, which is not the same as
    // nullopt.
    if (!opened)
        return std::nullopt;
    return pictures;
}

host::Status WriteMosaicFile(const QString& mosaicPath, const QStringList& pictures) {
    QStringList lines;
    lines.reserve(pictures.size());
    for (const QString& picture : pictures)
        lines.append(kPictureKey + picture);
    return writeLineFile(mosaicPath, lines);
}
