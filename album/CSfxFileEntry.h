#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

// One file of a self-running album container.
class CSfxFileEntry {
public:
    CSfxFileEntry() = default;
    virtual ~CSfxFileEntry() = default;

    // Measures the file and takes its name (the text after the last "\").
    // False when it cannot be opened, is no regular file, is 4 GiB or more,
    // or its name could not be extracted safely.
    bool SetFromPath(const QString& path);
    // The same, the file taking the given name inside the container.
    bool SetFromPath(const QString& path, const QString& entryName);
    void Clear();

    QString GetName() const { return name; }
    QString GetSourcePath() const { return sourcePath; }

    QString name;
    QString sourcePath;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// Whether a name (its bytes as the container holds them) may be written into
// the extraction folder: 1 to 999 bytes of UTF-8 without "\", "/", ":", NUL
// or other control bytes, and neither "." nor "..". Anything else could land
// outside the folder or be no file name at all.
bool isAllowedEntryName(const QByteArray& name);
