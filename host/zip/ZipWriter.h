#pragma once

#include "files/Status.h"

#include <QString>
#include <memory>

namespace host::zip {

// The Deflate level of every entry: that of zip's own default.
inline constexpr int kDeflateLevel = 6;

// A PKWARE ZIP archive written by its Windows path: created, given files,
// then closed. Nothing is read or written before close(), which compresses
// every file into a temporary file beside the archive and only then puts it
// in the archive's place, so its result is the archive's: a full disk or an
// unreadable file fails there and leaves whatever held the name before as
// it was.
class ZipWriter {
public:
    ZipWriter();
    ~ZipWriter(); // an archive that was not closed is dropped
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Starts an empty archive that will take the path's place; the folder
    // must exist.
    Status create(const QString& path);
    // Adds the file under a name of one component (no "/" or "\", not "."
    // or ".."), compressed with Deflate, not encrypted.
    Status addFile(const QString& sourcePath, const QString& entryName);
    Status close();

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
};

} // namespace host::zip
