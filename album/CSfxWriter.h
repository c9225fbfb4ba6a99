#pragma once

#include "CSfxFileEntry.h"

#include <QString>
#include <array>
#include <cstdint>

namespace host::files {
class InputFile;
class OutputFile;
} // namespace host::files

// The self-running album container: the player program, then each file's
// bytes, then one index record per file (offset, size, name, name length),
// the number of files and the marker "!ZELT_SFX!". All numbers are 32-bit
// little-endian; offsets count from the container's first byte. Varn writes
// it; the album player reads its own file back.
class CSfxWriter {
public:
    enum Result : int {
        CannotOpenContainer = 1000,
        BadIndex = 1001,
        Done = 1002,
        NoFiles = 1004,
        CannotWrite = 1005,
        CannotOpenSource = 1006,
        NoPlayerResource = 1007,
    };
    static constexpr int maxEntries = 256;
    static constexpr char marker[] = "!ZELT_SFX!";
    static constexpr int markerLength = 10;
    // The resource that holds the player program.
    static constexpr int playerResourceId = 133;

    CSfxWriter() = default;
    virtual ~CSfxWriter() = default;

    void Reset();
    int count() const { return count_; }
    const CSfxFileEntry& entry(int i) const { return entries_[std::size_t(i)]; }

    // Writing half.
    bool AddFile(const QString& path);
    // Adds the file under another name than its own.
    bool AddFile(const QString& path, const QString& entryName);
    int Create(int resourceId, const QString& outputPath);
    int WriteFiles(host::files::OutputFile& output);

    // Reading half.
    int ReadIndex(const QString& containerPath);
    // Extracts the running program's own container into a folder.
    int Extract(const QString& folder);
    // The same for a named container file.
    int ExtractFrom(const QString& containerPath, const QString& folder);
    int ExtractEntry(const host::files::InputFile& container, int index, const QString& folder);

private:
    std::array<CSfxFileEntry, maxEntries> entries_;
    int count_ = 0;
};
