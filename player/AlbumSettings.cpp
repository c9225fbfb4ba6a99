#include "AlbumSettings.h"

#include "CSfxFileEntry.h"
#include "files/Files.h"
#include "files/TextFile.h"

namespace {

constexpr int largestPictureSide = 100000;

} // namespace

QString ReadAlbumIni(const QString& folder) {
    const auto lines = host::files::readTextLines(folder + QStringLiteral("\\album.ini"));
    return lines ? ProjectNameOfAlbumIni(*lines) : QString();
}

AlbumSettings SettingsFromAlbumValues(const AlbumValues& values) {
    AlbumSettings settings;
    static_cast<AlbumValues&>(settings) = values;
    // A duration the file does not give, or one no timer could take, is
    // the first of the choices.
    settings.seconds = values.duration ? *values.duration + 3 : 3;
    return settings;
}

bool IsAlbumFile(const QString& folder, const QString& name) {
    if (!isAllowedEntryName(name.toUtf8()))
        return false;
    const host::Result<host::files::FileInfo> info = host::files::fileInfo(folder + u'\\' + name);
    return info.ok() && !info->isFolder;
}

QStringList BuildPageList(const QString& folder, const QStringList& files) {
    static const QString types[] = {QStringLiteral(".jpg"), QStringLiteral(".gif"),
                                    QStringLiteral(".bmp"), QStringLiteral(".png")};
    QStringList pages;
    for (const QString& name : files) {
        // Only a file of the album itself: a name with a path part would
        // point the page anywhere on the disk.
        if (!IsAlbumFile(folder, name))
            continue;
        const QString tail = name.right(4).toLower();
        for (const QString& type : types)
            if (tail == type)
                pages << folder + u'\\' + name;
    }
    return pages;
}

bool LoadAlbumSettings(const QString& folder, AlbumSettings* settings) {
    *settings = AlbumSettings();
    const QString project = ReadAlbumIni(folder);
    // The project is one of the album's own files, never a path elsewhere.
    if (project.isEmpty() || project.contains(u'\\') || project.contains(u'/') ||
        project.contains(u':'))
        return false;
    const std::optional<AlbumValues> values = ReadAlbumValues(folder + u'\\' + project);
    if (!values)
        return false;
    AlbumSettings read = SettingsFromAlbumValues(*values);
    read.pages = BuildPageList(folder, read.files);
    // The music is the album's own file of that name; the folders of the
    // path it was added from mean nothing here, and a name that would climb
    // out of the album ("../../x.wav") plays nothing.
    const QString musicName = read.music.section(u'\\', -1);
    read.music = IsAlbumFile(folder, musicName) ? musicName : QString();
    if (read.pages.isEmpty())
        return false;
    *settings = read;
    return true;
}

int PageNumber(const QStringList& list, int index) {
    if (index < 0 || index >= list.size())
        return 0;
    bool ok = false;
    const int n = list[index].trimmed().toInt(&ok);
    return ok && n > 0 && n <= largestPictureSide ? n : 0;
}

QString PageCaption(const QStringList& captions, int index) {
    return index >= 0 && index < captions.size() ? captions[index] : QString();
}
