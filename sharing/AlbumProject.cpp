#include "AlbumProject.h"

#include "PageTables.h"
#include "PathParts.h"
#include "PictureNames.h"
#include "StorableNames.h"
#include "files/TextFile.h"

#include <QSet>
#include <algorithm>
#include <climits>

namespace {

constexpr const char* kFonts[] = {
    "Arial",  "Comic Sans MS", "Courier",         "Georgia",   "Helvetica",
    "Impact", "MS Sans Serif", "Times New Roman", "Trebuchet", "Verdana",
};

// The characters a title may not hold: the project file is named after it.
constexpr char16_t kTitleRefused[] = u"`~@#$%^&*()-+=[{}]\\|:;\"'<,.>?/!";

// The player's own size, counted into the estimate.
constexpr qint64 kPlayerBytes = 159744;

QString yesNo(bool on) {
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

// The value as the C library reads a decimal integer: its leading sign and
// digits, 0 when there are none.
int leadingInteger(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        value = std::min<long long>(value * 10 + (text[i].unicode() - u'0'), 1LL << 31);
    return int(std::clamp<long long>(negative ? -value : value, INT_MIN, INT_MAX));
}

} // namespace

QStringList CaptionFontNames() {
    QStringList names;
    for (const char* font : kFonts)
        names.append(QLatin1String(font));
    return names;
}

QStringList CaptionFontSizes() {
    return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
            QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
}

bool IsCaptionFont(const QString& font) {
    return CaptionFontNames().contains(font);
}

bool IsCaptionSize(const QString& size) {
    return CaptionFontSizes().contains(size);
}

bool IsColorName(const QString& name) {
    return ColorNames().contains(name);
}

bool IsTitleValid(const QString& title) {
    if (!FitsOnOneLine(title))
        return false;
    for (QChar c : title) {
        for (char16_t refused : kTitleRefused) {
            if (refused != 0 && c.unicode() == refused)
                return false;
        }
    }
    return true;
}

std::optional<AlbumMessage> CheckAlbum(const QString& title, int pictureCount) {
    const AlbumMessage noTitle{QStringLiteral("Please enter title first."),
                               QStringLiteral("Please enter title first.    ")};
    if (title.isEmpty())
        return noTitle;
    if (title.size() > kLongestTitle)
        return AlbumMessage{QStringLiteral("Title is too long. Max size is 50 characters."),
                            QStringLiteral("Title is too long. Max size is 50 characters.    ")};
    if (std::all_of(title.begin(), title.end(), [](QChar c) { return c == u' '; }))
        return noTitle;
    if (pictureCount < 2)
        return AlbumMessage{QStringLiteral("You need to have at least 2 pictures."),
                            QStringLiteral("You need to have at least 2 pictures.    ")};
    return std::nullopt;
}

QStringList AlbumEntryNames(const QList<AlbumPicture>& pictures) {
    QStringList names;
    QSet<QString> taken;
    for (const AlbumPicture& picture : pictures) {
        const QString name = picture.currentPath.section(u'\\', -1);
        QString chosen = name;
        for (int number = 2; taken.contains(chosen.toCaseFolded()); ++number) {
            const qsizetype dot = name.lastIndexOf(u'.');
            const qsizetype stem = dot > 0 ? dot : name.size();
            chosen = name.left(stem) + QStringLiteral(" (%1)").arg(number) + name.mid(stem);
        }
        taken.insert(chosen.toCaseFolded());
        names.append(chosen);
    }
    return names;
}

QStringList ProjectFileLines(const AlbumProject& project,
                             const std::function<QSize(const QString& path)>& measure) {
    const CaptionStyle& style = project.style;
    QStringList lines;
    lines << QStringLiteral("AlbumTitle:") + project.title;
    lines << QStringLiteral("Color:") + project.color;
    lines << QStringLiteral("Effects:") + project.effectName;
    lines << QStringLiteral("Screensaver:") + yesNo(project.screensaver);
    if (project.autoPlay)
        lines << QStringLiteral("AutoPlay:Yes")
              << QStringLiteral("Duration:%1").arg(project.durationIndex);
    else
        lines << QStringLiteral("AutoPlay:No") << QStringLiteral("Duration:-1");
    lines << QStringLiteral("Music:") + project.musicPath;
    lines << QStringLiteral("Font:") + style.font;
    lines << QStringLiteral("FontSize:") + style.size;
    lines << QStringLiteral("FontColor:") + style.color;
    lines << QStringLiteral("FontBackground:") + style.background;
    lines << QStringLiteral("Bold:") + yesNo(style.bold);
    lines << QStringLiteral("Italic:") + yesNo(style.italic);
    lines << QStringLiteral("Underline:") + yesNo(style.underline);
    for (const AlbumPicture& picture : project.pictures)
        lines << QStringLiteral("Caption:") + picture.caption;
    for (const AlbumPicture& picture : project.pictures)
        lines << QStringLiteral("Picture:") + picture.sourcePath;
    const QStringList names = AlbumEntryNames(project.pictures);
    for (qsizetype i = 0; i < project.pictures.size(); ++i) {
        QSize size = measure(project.pictures[i].currentPath);
        if (size.width() < 1 || size.height() < 1)
            size = QSize(0, 0);
        lines << QStringLiteral("File:") + names[i];
        lines << QStringLiteral("Width:%1").arg(size.width());
        lines << QStringLiteral("Height:%1").arg(size.height());
    }
    return lines;
}

QString ProjectFileText(const AlbumProject& project,
                        const std::function<QSize(const QString& path)>& measure) {
    QString text;
    for (const QString& line : ProjectFileLines(project, measure))
        text += line + u'\n';
    return text;
}

host::Status WriteProjectFile(const QString& path, const AlbumProject& project,
                              const std::function<QSize(const QString& path)>& measure) {
    return writeLineFile(path, ProjectFileLines(project, measure));
}

std::optional<AlbumProject> ReadProjectFile(const QString& path) {
    enum Key {
        Title,
        Color,
        Effects,
        AutoPlay,
        Duration,
        Screensaver,
        Music,
        Font,
        FontSize,
        FontColor,
        FontBackground,
        Bold,
        Italic,
        Underline,
        Caption,
        Picture
    };
    static const QStringList keys = {
        QStringLiteral("AlbumTitle:"),     QStringLiteral("Color:"),
        QStringLiteral("Effects:"),        QStringLiteral("AutoPlay:"),
        QStringLiteral("Duration:"),       QStringLiteral("Screensaver:"),
        QStringLiteral("Music:"),          QStringLiteral("Font:"),
        QStringLiteral("FontSize:"),       QStringLiteral("FontColor:"),
        QStringLiteral("FontBackground:"), QStringLiteral("Bold:"),
        QStringLiteral("Italic:"),         QStringLiteral("Underline:"),
        QStringLiteral("Caption:"),        QStringLiteral("Picture:"),
    };
    AlbumProject project;
    QStringList captions;
    QStringList pictures;
    const bool opened = host::files::readKeyedLines(path, keys, [&](int key, const QString& value) {
        const bool yes = value == QLatin1String("Yes");
        CaptionStyle& style = project.style;
        switch (key) {
        case Title:
            project.title = WithoutControlCharacters(value);
            break;
        case Color:
            project.color = IsColorName(value) ? value : QStringLiteral("white");
            break;
        case Effects:
            // The name the page shows is the one its number stands for.
            project.effectNumber = EffectNumberFromName(value);
            project.effectName = EffectNameFromNumber(project.effectNumber);
            break;
        case AutoPlay:
            project.autoPlay = yes;
            break;
        case Duration:
            project.durationIndex = value.isEmpty() ? -1 : leadingInteger(value);
            break;
        case Screensaver:
            project.screensaver = yes;
            break;
        case Music:
            project.musicPath = value;
            break;
        case Font:
            if (IsCaptionFont(value))
                style.font = value;
            break;
        case FontSize:
            if (IsCaptionSize(value))
                style.size = value;
            break;
        case FontColor:
            if (IsColorName(value))
                style.color = value;
            break;
        case FontBackground:
            if (IsColorName(value))
                style.background = value;
            break;
        case Bold:
            style.bold = yes;
            break;
        case Italic:
            style.italic = yes;
            break;
        case Underline:
            style.underline = yes;
            break;
        case Caption:
            captions.append(WithoutControlCharacters(value));
            break;
        case Picture:
            pictures.append(value);
            break;
        }
    });
    if (!opened)
        return std::nullopt;
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        AlbumPicture picture;
        picture.sourcePath = pictures[i];
        picture.currentPath = pictures[i];
        if (i < captions.size())
            picture.caption = captions[i];
        project.pictures.append(picture);
    }
    return project;
}

QStringList KeepAddablePictures(QList<AlbumPicture>* pictures) {
    QStringList refused;
    QList<AlbumPicture> kept;
    QSet<QString> names;
    for (const AlbumPicture& picture : *pictures) {
        const QString name = GetFileNamePart(picture.sourcePath);
        const QString& path = picture.sourcePath;
        const bool fullPath = path.size() > 3 && path[0].unicode() < 128 && path[0].isLetter() &&
                              path[1] == u':' && path[2] == u'\\';
        if (names.contains(name)) {
            refused.append(name + QStringLiteral(" is already in this album."));
        } else if (!fullPath || !FitsOnOneLine(path) || !IsPictureFileName(path)) {
            refused.append(path.section(u'\\', -1) +
                           QStringLiteral(" - file format is not supported."));
        } else {
            names.insert(name);
            kept.append(picture);
        }
    }
    *pictures = kept;
    return refused;
}

QString AlbumIniText(const QString& projectPath) {
    return QStringLiteral("Settings:") + GetFileNamePart(projectPath);
}

QString AlbumSizeText(const AlbumProject& project,
                      const std::function<qint64(const QString& path)>& size) {
    qint64 total = kPlayerBytes;
    for (const AlbumPicture& picture : project.pictures)
        total += std::max<qint64>(0, size(picture.currentPath));
    if (!project.musicPath.isEmpty())
        total += std::max<qint64>(0, size(project.musicPath));
    return QString::number(total / 1024) + QStringLiteral("KB");
}
