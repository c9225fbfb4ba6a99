#pragma once

#include <QString>
#include <functional>

// The album as e-mail carries it: a .zip beside the album holding the album
// alone, one Deflate entry under the album's own name.

// The album's path without its last four characters, then ".zip";
// nothing for a path of four characters or fewer.
QString AlbumZipPath(const QString& albumPath);

enum class ZipResult {
    Written,
    Declined, // a file of that name was there, and the user kept it
    Failed,
};

// Writes the album's .zip. A file of that name that this run did not write
// itself is replaced only when mayReplace (given the .zip's path) says so;
// the .zip is complete only once it has been closed, so a full disk or an
// unreadable album fails here and leaves that file as it was.
ZipResult ZipAlbumFile(const QString& albumPath,
                       const std::function<bool(const QString& zipPath)>& mayReplace);
