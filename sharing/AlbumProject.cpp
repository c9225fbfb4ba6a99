/*
 * Turns an album held in memory into the lines of its project file and back, and checks titles,
 * pictures and style values before they are kept. Saving goes through ProjectFileLines, which
 * takes distinct file names from AlbumEntryNames; opening goes through ReadAlbumValues, whose raw
 * values ReadProjectFile cleans or replaces by defaults. The functions share no changing state:
 * picture sizes and file lengths come from functions the caller hands in.
 */
#include "AlbumProject.h"

#include "AlbumKeys.h"
#include "AlbumMessages.h"
#include "PageTables.h"
#include "PathParts.h"
#include "PictureNames.h"
#include "StorableNames.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr const char* kFonts[] = {
    "Arial",  "Comic Sans MS", "Courier",         "Georgia",   "Helvetica",
    "Impact", "MS Sans Serif", "Times New Roman", "Trebuchet", "Verdana",
};

// The characters a title may not hold: the project file is named after it.
constexpr char16_t kTitleRefused[] = u"`~@#$%^&*()-+=[{}]\\|:;\"'<,.>?/!";

// The player's own size, counted into the estimate.
constexpr qint64 kPlayerBytes = 159744;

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

// The match is exact, case included: "arial" is not among the choices, and ReadProjectFile then
// falls back to the default font.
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
        // The array is a string literal, so the loop also meets its closing zero, which stands for
        // no refused character and is skipped.
        for (char16_t refused : kTitleRefused) {
            if (refused != 0 && c.unicode() == refused)
                return false;
        }
    }
    return true;
}

std::optional<MessageText> CheckAlbum(const QString& title, int pictureCount) {
    if (title.isEmpty())
        return albummessages::kNoTitle;
    // Length is tested before blankness, so 51 spaces are reported as too long and 50 spaces as no
    // title.
    if (title.size() > kLongestTitle)
        return albummessages::kTitleTooLong;
    if (std::all_of(title.begin(), title.end(), [](QChar c) { return c == u' '; }))
        return albummessages::kNoTitle;
    if (pictureCount < 2)
        return albummessages::kTooFewPictures;
    return std::nullopt;
}

QStringList AlbumEntryNames(const QList<AlbumPicture>& pictures) {
    QStringList names;
    QSet<QString> taken;
    // Three pictures named a.jpg become "a.jpg", "a (2).jpg" and "a (3).jpg". The names handed out
    // are remembered, not only the files' own, so a later file really called "a (2).jpg" becomes
    // "a (2) (2).jpg". The result has one name per picture, at the picture's index, and
    // ProjectFileLines depends on that.
    for (const AlbumPicture& picture : pictures) {
        const QString name = picture.currentPath.section(u'\\', -1);
        QString chosen = name;
        for (int number = 2; taken.contains(chosen.toCaseFolded()); ++number) {
            const qsizetype dot = name.lastIndexOf(u'.');
            // A name without a dot, or with its only dot in front, has no ending to keep: ".jpg"
            // becomes ".jpg (2)". Each try starts again from the file's own name, so the numbers
            // do not pile up.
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
    lines << AlbumLine(AlbumKey::Title, project.title);
    lines << AlbumLine(AlbumKey::Color, project.color);
    lines << AlbumLine(AlbumKey::Effects, project.effectName);
    lines << AlbumLine(AlbumKey::Screensaver, AlbumYesNo(project.screensaver));
    lines << AlbumLine(AlbumKey::AutoPlay, AlbumYesNo(project.autoPlay));
    // The duration counts only with autoplay; without it -1 is written, whatever index the project
    // still holds.
    lines << AlbumLine(AlbumKey::Duration,
                       QString::number(project.autoPlay ? project.durationIndex : -1));
    lines << AlbumLine(AlbumKey::Music, project.musicPath);
    lines << AlbumLine(AlbumKey::Font, style.font);
    lines << AlbumLine(AlbumKey::FontSize, style.size);
    lines << AlbumLine(AlbumKey::FontColor, style.color);
    lines << AlbumLine(AlbumKey::FontBackground, style.background);
    lines << AlbumLine(AlbumKey::Bold, AlbumYesNo(style.bold));
    lines << AlbumLine(AlbumKey::Italic, AlbumYesNo(style.italic));
    lines << AlbumLine(AlbumKey::Underline, AlbumYesNo(style.underline));
    // Captions and pictures are two separate runs of lines, and ReadProjectFile pairs them again
    // by position. Both loops must therefore keep the list's order, with a caption line for every
    // picture, even an empty one.
    for (const AlbumPicture& picture : project.pictures)
        lines << AlbumLine(AlbumKey::Caption, picture.caption);
    // The path saved is where the picture was added from, so a reopened album starts from that
    // file and not from a resized copy. The File lines below are named after the current file
    // instead.
    for (const AlbumPicture& picture : project.pictures)
        lines << AlbumLine(AlbumKey::Picture, picture.sourcePath);
    const QStringList names = AlbumEntryNames(project.pictures);
    for (qsizetype i = 0; i < project.pictures.size(); ++i) {
        QSize size = measure(project.pictures[i].currentPath);
        // One unusable side voids both: 0 x 240, or the -1 x -1 of a default QSize, is written as
        // 0 x 0.
        if (size.width() < 1 || size.height() < 1)
            size = QSize(0, 0);
        lines << AlbumLine(AlbumKey::File, names[i]);
        lines << AlbumLine(AlbumKey::Width, QString::number(size.width()));
        lines << AlbumLine(AlbumKey::Height, QString::number(size.height()));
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
    const std::optional<AlbumValues> read = ReadAlbumValues(path);
    if (!read)
        return std::nullopt;
    // The builder keeps only what its boxes offer, and what typing would
    // have left in its title and captions.
    AlbumProject project;
    project.title = WithoutControlCharacters(read->title);
    project.color = read->color;
    project.effectNumber = read->effectNumber;
    project.effectName = read->effectName;
    project.screensaver = read->screensaver;
    project.autoPlay = read->autoPlay;
    // A file without a duration gives -1, the same value ProjectFileLines writes when autoplay is
    // off.
    project.durationIndex = read->duration.value_or(-1);
    project.musicPath = read->music;
    project.style = read->style;
    // The style is copied whole first; a font or colour outside the choices is then put back to
    // what a fresh CaptionStyle has, each on its own, so one bad value does not cost the others.
    const CaptionStyle defaults;
    if (!IsCaptionFont(read->style.font))
        project.style.font = defaults.font;
    if (!IsColorName(read->style.color))
        project.style.color = defaults.color;
    if (!IsColorName(read->style.background))
        project.style.background = defaults.background;
    for (qsizetype i = 0; i < read->pictures.size(); ++i) {
        AlbumPicture picture;
        picture.sourcePath = read->pictures[i];
        // The current path starts out equal to the source path, and builderCopy keeps its default
        // of false, which marks the file as the user's own and not to be deleted.
        picture.currentPath = read->pictures[i];
        // With three pictures and two captions the third picture's caption stays empty; captions
        // beyond the last picture are dropped.
        if (i < read->captions.size())
            picture.caption = WithoutControlCharacters(read->captions[i]);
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
        // The length test comes first because it guards the three index reads, and it also refuses
        // a bare "C:\". isLetter accepts letters of every script, hence the limit to codes below
        // 128 for the drive letter.
        const bool fullPath = path.size() > 3 && path[0].unicode() < 128 && path[0].isLetter() &&
                              path[1] == u':' && path[2] == u'\\';
        // The duplicate test wins over the format test, so a picture failing both gets the first
        // message.
        if (names.contains(name)) {
            refused.append(name + QStringLiteral(" is already in this album."));
        } else if (!fullPath || !FitsOnOneLine(path) || !IsPictureFileName(path)) {
            refused.append(path.section(u'\\', -1) +
                           QStringLiteral(" - file format is not supported."));
        } else {
            // Only kept pictures claim their name: a refused one does not block a later picture of
            // the same name that has a proper path.
            names.insert(name);
            kept.append(picture);
        }
    }
    *pictures = kept;
    return refused;
}

QString AlbumIniText(const QString& projectPath) {
    return AlbumIniLine(GetFileNamePart(projectPath));
}

QString AlbumSizeText(const AlbumProject& project,
                      const std::function<qint64(const QString& path)>& size) {
    // The player alone makes 156KB. With one picture of 2000 bytes the sum is 161744, shown as
    // "157KB" because the division rounds down. A length of -1 counts as 0, so an unreadable file
    // does not lower the total.
    qint64 total = kPlayerBytes;
    for (const AlbumPicture& picture : project.pictures)
        total += std::max<qint64>(0, size(picture.currentPath));
    if (!project.musicPath.isEmpty())
        total += std::max<qint64>(0, size(project.musicPath));
    return QString::number(total / 1024) + QStringLiteral("KB");
}
