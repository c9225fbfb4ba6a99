#pragma once

#include "Result.h"

#include <QByteArray>
#include <QString>

// Files read and written in pieces by their Windows paths, for the callers
// that copy more than they can hold in memory (the album container).
namespace host::files {

// A file opened for reading, shared with other readers; reads are positioned,
// so one open file serves reads at any place without a seek of its own.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Refuses folders and anything that is not a regular file (a pipe or a
    // device would never end or could not be measured).
    Status open(const QString& path);
    bool isOpen() const { return fd_ >= 0; }
    qint64 size() const { return size_; }
    // Up to length bytes from offset; fewer at the end of the file, -1 on a
    // read error.
    qint64 readAt(qint64 offset, char* buffer, qint64 length) const;
    void close();

private:
    friend class OutputFile;
    int fd_ = -1;
    qint64 size_ = 0;
};

// A file opened for writing from its start, written in order.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the file anew, exclusively, in place of whatever holds its name:
    // an existing file or link is removed first, never truncated or written
    // through. Refuses folders.
    Status create(const QString& path);
    // Creates folder\name as a new regular file that only this user can
    // read. The name is one component; a link never is followed and an
    // entry of that name that is in the way (a link, an earlier file) is
    // removed first, so nothing outside the folder is ever written.
    Status createInFolder(const QString& folder, const QString& name);
    bool isOpen() const { return fd_ >= 0; }
    Status write(const char* data, qint64 length);
    // Appends up to length bytes of source from offset. Stops early at the
    // end of the source; *copied says how far it got, also on an error.
    Status writeFrom(const InputFile& source, qint64 offset, qint64 length, qint64* copied);
    qint64 position() const { return position_; }
    Status close();
    // Marks the file executable for its owner, group and others that may read it.
    Status makeExecutable();

private:
    int fd_ = -1;
    qint64 position_ = 0;
};

// Whether two files hold the same bytes; false when either cannot be read.
bool haveSameContents(const QString& first, const QString& second);

// Makes a new, empty folder inside parent whose name starts with prefix and
// ends in random characters, open to this user alone (mode 0700), and gives
// its Windows path (no trailing "\"). The folder never existed before, so no
// other process shares it.
Result<QString> createPrivateFolder(const QString& parent, const QString& prefix);

} // namespace host::files
