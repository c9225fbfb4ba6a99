#include "AlbumSettings.h"

#include "CSfxFileEntry.h"
#include "PageTables.h"
#include "files/Files.h"
#include "files/TextFile.h"

namespace {

// Longest font or colour name taken from a project.
constexpr int styleNameLimit = 40;
constexpr int largestPictureSide = 100000;

bool isStyleName(const QString& value) {
    if (value.isEmpty() || value.size() > styleNameLimit)
        return false;
    for (QChar c : value)
        if (!(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'#'))
            return false;
    return true;
}

// Caption sizes are the page's FONT sizes, 1 to 7.
bool isFontSize(const QString& value) {
    return value.size() == 1 && value[0] >= u'1' && value[0] <= u'7';
}

int durationFrom(const QString& value) {
    if (value.isEmpty())
        return 3;
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    // A number the old reading could not take counted as 0; anything huge
    // would only overflow the timer.
    if (!ok || n < -3 || n > 1000)
        return 3;
    return n + 3;
}

struct Key {
    const char* key;
    void (*apply)(AlbumSettings*, const QString&);
};

// The keys of the one chain; the first that matches takes the line.
const Key chain[] = {
    {"Color:",
     [](AlbumSettings* s, const QString& v) { s->colorName = ColorName(ColorIndexFromName(v)); }},
    {"Effects:",
     [](AlbumSettings* s, const QString& v) {
         s->effectNumber = EffectNumberFromName(v);
         s->effectName = s->effectNumber == 23 ? QStringLiteral("No Album Effects") : v;
     }},
    {"AutoPlay:", [](AlbumSettings* s, const QString& v) { s->autoPlay = v == u"Yes"; }},
    {"Duration:", [](AlbumSettings* s, const QString& v) { s->duration = durationFrom(v); }},
    {"Screensaver:",
     [](AlbumSettings* s, const QString& v) { s->screensaver = v.toLower() == u"yes"; }},
    {"Music:", [](AlbumSettings* s, const QString& v) { s->music = v; }},
    {"Font:",
     [](AlbumSettings* s, const QString& v) {
         if (isStyleName(v))
             s->captionFont = v;
     }},
    {"FontSize:",
     [](AlbumSettings* s, const QString& v) {
         if (isFontSize(v))
             s->captionSize = v;
     }},
    {"FontColor:",
     [](AlbumSettings* s, const QString& v) {
         if (isStyleName(v))
             s->captionColor = v;
     }},
    {"FontBackground:",
     [](AlbumSettings* s, const QString& v) {
         if (isStyleName(v))
             s->captionBackground = v;
     }},
    {"Bold:", [](AlbumSettings* s, const QString& v) { s->bold = v == u"Yes"; }},
    {"Italic:", [](AlbumSettings* s, const QString& v) { s->italic = v == u"Yes"; }},
    {"Underline:", [](AlbumSettings* s, const QString& v) { s->underline = v == u"Yes"; }},
};

} // namespace

QString ReadAlbumIni(const QString& folder) {
    const auto lines = host::files::readTextLines(folder + QStringLiteral("\\album.ini"));
    QString name;
    if (!lines)
        return name;
    for (const QString& line : *lines)
        if (line.startsWith(QStringLiteral("Settings:")))
            name = line.mid(9);
    return name;
}

void ApplyProjectLine(const QString& line, AlbumSettings* s) {
    for (const Key& k : chain) {
        const QLatin1String key(k.key);
        if (line.startsWith(key)) {
            k.apply(s, line.mid(key.size()));
            break;
        }
    }
    if (line.startsWith(QStringLiteral("Caption:")))
        s->captions << line.mid(8);
    if (line.startsWith(QStringLiteral("File:")) && line.size() > 5)
        s->files << line.mid(5);
    if (line.startsWith(QStringLiteral("Width:")))
        s->widths << line.mid(6);
    if (line.startsWith(QStringLiteral("Height:")))
        s->heights << line.mid(7);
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
    const auto lines = host::files::readTextLines(folder + u'\\' + project);
    if (!lines)
        return false;
    AlbumSettings read;
    for (const QString& line : *lines)
        ApplyProjectLine(line, &read);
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
