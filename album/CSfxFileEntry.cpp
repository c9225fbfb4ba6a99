/*
 * Describes one file of the album container and decides which names it may have. SetFromPath
 * checks the name, measures the file and only then assigns the fields, so a refused file leaves
 * the entry as it was.
 */
#include "CSfxFileEntry.h"

#include "files/StreamFiles.h"

#include <QStringDecoder>

bool isAllowedEntryName(const QByteArray& name) {
    if (name.isEmpty() || name.size() > 999 || name == "." || name == "..")
        return false;
    for (char c : name) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and fail as control
        // bytes.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '\\' || c == '/' || c == ':')
            return false;
    }
    // Stateless makes a character cut off at the end an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(name);
    return !decoder.hasError();
}

bool CSfxFileEntry::SetFromPath(const QString& path) {
    return SetFromPath(path, path.section(u'\\', -1));
}

bool CSfxFileEntry::SetFromPath(const QString& path, const QString& entryName) {
    if (!isAllowedEntryName(entryName.toUtf8()))
        return false;
    host::files::InputFile file;
    if (!file.open(path).ok())
        return false;
    const qint64 length = file.size();
    file.close();
    if (length > qint64(UINT32_MAX))
        return false;
    size = std::uint32_t(length);
    // The real offset is known only when CSfxWriter::WriteFiles copies the data.
    offset = 0;
    sourcePath = path;
    name = entryName;
    return true;
}

void CSfxFileEntry::Clear() {
    name.clear();
    sourcePath.clear();
    size = 0;
    offset = 0;
}
