#include "AlbumProject.h"

#include "PageTables.h"
#include "PathParts.h"
#include "files/TextFile.h"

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

QString ProjectFileText(const AlbumProject& project,
                        const std::function<QSize(const QString& path)>& measure) {
    const CaptionStyle& style = project.style;
    QString text;
    text += QStringLiteral("AlbumTitle:%1\n").arg(project.title);
    text += QStringLiteral("Color:%1\n").arg(project.color);
    text += QStringLiteral("Effects:%1\n").arg(project.effectName);
    text += QStringLiteral("Screensaver:%1\n").arg(yesNo(project.screensaver));
    if (project.autoPlay)
        text += QStringLiteral("AutoPlay:Yes\nDuration:%1\n").arg(project.durationIndex);
    else
        text += QStringLiteral("AutoPlay:No\nDuration:-1\n");
    text += QStringLiteral("Music:%1\n").arg(project.musicPath);
    text += QStringLiteral("Font:%1\n").arg(style.font);
    text += QStringLiteral("FontSize:%1\n").arg(style.size);
    text += QStringLiteral("FontColor:%1\n").arg(style.color);
    text += QStringLiteral("FontBackground:%1\n").arg(style.background);
    text += QStringLiteral("Bold:%1\n").arg(yesNo(style.bold));
    text += QStringLiteral("Italic:%1\n").arg(yesNo(style.italic));
    text += QStringLiteral("Underline:%1\n").arg(yesNo(style.underline));
    for (const AlbumPicture& picture : project.pictures)
        text += QStringLiteral("Caption:%1\n").arg(picture.caption);
    for (const AlbumPicture& picture : project.pictures)
        text += QStringLiteral("Picture:%1\n").arg(picture.sourcePath);
    for (const AlbumPicture& picture : project.pictures) {
        QSize size = measure(picture.currentPath);
        if (size.width() < 1 || size.height() < 1)
            size = QSize(0, 0);
        text += QStringLiteral("File:%1\n").arg(GetFileNamePart(picture.currentPath));
        text += QStringLiteral("Width:%1\n").arg(size.width());
        text += QStringLiteral("Height:%1\n").arg(size.height());
    }
    return text;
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
            project.title = value;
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
            captions.append(value);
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
