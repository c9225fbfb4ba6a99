/*
 * Writes a container in one forward pass and reads it back from its end. For writing, AddFile
 * fills entries_, then Create writes the player and calls WriteFiles, which sets each offset as it
 * copies. For reading, ReadIndex walks the index backward from the marker and ExtractFrom copies
 * the entries out. Both halves share entries_ and count_, so reading an index discards the files
 * added before.
 */
#include "CSfxWriter.h"

#include "PathParts.h"
#include "files/StreamFiles.h"
#include "system/Resources.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A container must stay addressable by 32-bit offsets.
constexpr qint64 containerLimit = qint64(UINT32_MAX);

bool readNumber(const host::files::InputFile& file, qint64 position, std::uint32_t* value) {
    // ReadIndex steps backward, so a damaged index can lead it past the start of the file.
    if (position < 0)
        return false;
    char bytes[4];
    if (file.readAt(position, bytes, 4) != 4)
        return false;
    *value = qFromLittleEndian<std::uint32_t>(bytes);
    return true;
}

host::Status writeNumber(host::files::OutputFile& output, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return output.write(bytes, 4);
}

} // namespace

void CSfxWriter::Reset() {
    for (CSfxFileEntry& e : entries_)
        e.Clear();
    count_ = 0;
}

bool CSfxWriter::AddFile(const QString& path) {
    return AddFile(path, path.section(u'\\', -1));
}

bool CSfxWriter::AddFile(const QString& path, const QString& entryName) {
    if (count_ >= maxEntries)
        return false;
    // A refused file does not raise count_, so the next one takes the same slot.
    if (!entries_[std::size_t(count_)].SetFromPath(path, entryName))
        return false;
    ++count_;
    return true;
}

int CSfxWriter::Create(int resourceId, const QString& outputPath) {
    if (count_ == 0)
        return NoFiles;
    const QByteArray player =
        host::system::loadResource(QStringLiteral("SFX_EXE"), resourceId).value_or({});
    // A missing resource and an empty one end alike here.
    if (player.isEmpty())
        return NoPlayerResource;
    host::files::OutputFile output;
    if (!output.create(outputPath).ok())
        return CannotWrite;
    if (!output.write(player.constData(), player.size()).ok())
        return CannotWrite;
    int result = WriteFiles(output);
    // The album runs by itself: it is a program like the player it starts with.
    if (result == Done && !output.makeExecutable().ok())
        result = CannotWrite;
    // The file is closed whatever happened before, but a failed close replaces only Done, so the
    // first error is the one reported. Done is 1002, not 0, so results must be compared with it by
    // name.
    const bool closed = output.close().ok();
    return result == Done && !closed ? int(CannotWrite) : result;
}

int CSfxWriter::WriteFiles(host::files::OutputFile& output) {
    for (int i = 0; i < count_; ++i) {
        CSfxFileEntry& e = entries_[std::size_t(i)];
        host::files::InputFile source;
        if (!source.open(e.sourcePath).ok())
            return CannotOpenSource;
        // The position already counts the player, which makes offsets run from the container's
        // first byte: after a player of 1000 bytes, files of 300 and 50 bytes get offsets 1000 and
        // 1300.
        const qint64 start = output.position();
        if (start + qint64(e.size) > containerLimit)
            return CannotWrite;
        e.offset = std::uint32_t(start);
        qint64 copied = 0;
        if (!output.writeFrom(source, 0, qint64(e.size), &copied).ok())
            return CannotWrite;
        // A source that shrank since it was measured cannot fill its record;
        // the entry fails rather than store a size it lacks.
        if (copied != qint64(e.size))
            return CannotOpenSource;
    }
    // The count and marker take 14 bytes, each record 12 for its three numbers plus its name in
    // UTF-8 bytes. A single "a.jpg" makes 14 + 12 + 5 = 31. The limit is tested before any of the
    // index is written.
    qint64 indexLength = 4 + markerLength;
    for (int i = 0; i < count_; ++i)
        indexLength += 12 + entries_[std::size_t(i)].name.toUtf8().size();
    if (output.position() + indexLength > containerLimit)
        return CannotWrite;
    // The name length comes after the name because the reader arrives from behind and must know
    // how far to step back.
    for (int i = 0; i < count_; ++i) {
        const CSfxFileEntry& e = entries_[std::size_t(i)];
        const QByteArray name = e.name.toUtf8();
        if (!writeNumber(output, e.offset).ok() || !writeNumber(output, e.size).ok() ||
            !output.write(name.constData(), name.size()).ok() ||
            !writeNumber(output, std::uint32_t(name.size())).ok())
            return CannotWrite;
    }
    if (!writeNumber(output, std::uint32_t(count_)).ok() ||
        !output.write(marker, markerLength).ok())
        return CannotWrite;
    return Done;
}

int CSfxWriter::ReadIndex(const QString& containerPath) {
    // Clearing first means that any failure below leaves no entries, not those of an earlier
    // container.
    Reset();
    host::files::InputFile file;
    if (!file.open(containerPath).ok())
        return CannotOpenContainer;
    const qint64 length = file.size();
    if (length < 4 + markerLength)
        return BadIndex;
    char tail[markerLength];
    if (file.readAt(length - markerLength, tail, markerLength) != markerLength ||
        std::memcmp(tail, marker, markerLength) != 0)
        return BadIndex;
    std::uint32_t count = 0;
    // From here position only moves down. In a container of 1000 bytes the marker starts at 990,
    // the count at 986 and the last name length at 982.
    qint64 position = length - markerLength - 4;
    if (!readNumber(file, position, &count))
        return BadIndex;
    if (count == 0)
        return NoFiles;
    // This bound comes before the cast to int and keeps the indexes into found in range.
    if (count > std::uint32_t(maxEntries))
        return BadIndex;

    // Records are gathered apart and reach entries_ only when the whole index has passed.
    std::array<CSfxFileEntry, maxEntries> found;
    // The last record is met first; storing it at its own index restores the order of writing.
    for (int i = int(count) - 1; i >= 0; --i) {
        std::uint32_t nameLength = 0, size = 0, offset = 0;
        position -= 4;
        if (!readNumber(file, position, &nameLength) || nameLength < 1 || nameLength > 999)
            return BadIndex;
        position -= qint64(nameLength);
        if (position < 0)
            return BadIndex;
        QByteArray name(qsizetype(nameLength), '\0');
        // The raw bytes are checked before they become a QString, since decoding would replace
        // malformed ones.
        if (file.readAt(position, name.data(), nameLength) != qint64(nameLength) ||
            !isAllowedEntryName(name))
            return BadIndex;
        position -= 4;
        if (!readNumber(file, position, &size))
            return BadIndex;
        position -= 4;
        if (!readNumber(file, position, &offset))
            return BadIndex;
        CSfxFileEntry& e = found[std::size_t(i)];
        e.name = QString::fromUtf8(name);
        e.size = size;
        e.offset = offset;
    }
    // Every entry's data lies before the index and apart from every other
    // entry's, so no entry reads the index or another file's bytes.
    const qint64 indexStart = position;
    std::vector<std::pair<qint64, qint64>> spans;
    for (int i = 0; i < int(count); ++i) {
        const CSfxFileEntry& e = found[std::size_t(i)];
        const qint64 end = qint64(e.offset) + qint64(e.size);
        if (end > indexStart)
            return BadIndex;
        // Empty files occupy no bytes and may share an offset with the next file, so they take no
        // part in the overlap test.
        if (e.size > 0)
            spans.emplace_back(qint64(e.offset), end);
    }
    std::sort(spans.begin(), spans.end());
    // After sorting by start, comparing neighbours is enough. Spans 1000-1300 and 1300-1350 only
    // touch and pass; a second start of 1299 would fail.
    for (std::size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second)
            return BadIndex;
    entries_ = std::move(found);
    count_ = int(count);
    return Done;
}

int CSfxWriter::Extract(const QString& folder) {
    return ExtractFrom(host::system::moduleFileName(), folder);
}

int CSfxWriter::ExtractFrom(const QString& containerPath, const QString& folder) {
    if (const int result = ReadIndex(containerPath); result != Done)
        return result;
    host::files::InputFile container;
    if (!container.open(containerPath).ok())
        return CannotOpenSource;
    const QString target = WithBackslash(folder);
    // One failed entry does not stop the others; the result is then CannotWrite, whatever was
    // extracted.
    bool all = true;
    // Last entry first: of two entries with one name the earlier one's
    // content is what remains.
    for (int i = count_ - 1; i >= 0; --i)
        if (ExtractEntry(container, i, target) != Done)
            all = false;
    return all ? int(Done) : int(CannotWrite);
}

int CSfxWriter::ExtractEntry(const host::files::InputFile& container, int index,
                             const QString& folder) {
    if (index < 0 || index >= count_)
        return CannotWrite;
    const CSfxFileEntry& e = entries_[std::size_t(index)];
    host::files::OutputFile output;
    if (!output.createInFolder(folder, e.name).ok())
        return CannotWrite;
    qint64 copied = 0;
    // A copy that ends early counts as a failure even when the write itself reports success.
    if (!output.writeFrom(container, qint64(e.offset), qint64(e.size), &copied).ok() ||
        copied != qint64(e.size))
        return CannotWrite;
    return output.close().ok() ? int(Done) : int(CannotWrite);
}
