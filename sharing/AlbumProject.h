#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The album the builder edits, as plain data: its pictures with their
// captions, its look, its music and its kind; the project file (.paf) it is
// saved in and opened from; album.ini; and the title and album checks.

// One picture of an album. The current path is the file that goes into the
// album (a resized copy once the builder resized it); the source path is
// where the picture was added from and never changes.
struct AlbumPicture {
    QString currentPath;
    QString sourcePath;
    QString caption;
    // The current file is a copy the builder itself made (a resize), which it
    // may delete; a user's own file is never deleted, whatever its name.
    bool builderCopy = false;
    friend bool operator==(const AlbumPicture&, const AlbumPicture&) = default;
};

// How captions are drawn.
struct CaptionStyle {
    QString font = QStringLiteral("Arial");
    QString size = QStringLiteral("4");
    QString color = QStringLiteral("black");
    QString background = QStringLiteral("white");
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const CaptionStyle&, const CaptionStyle&) = default;
};

// The font faces and sizes a caption may have; values read from files that
// are not among them are not used.
QStringList CaptionFontNames();
QStringList CaptionFontSizes();
bool IsCaptionFont(const QString& font);
bool IsCaptionSize(const QString& size);
bool IsColorName(const QString& name);

struct AlbumProject {
    QString title;
    QString color = QStringLiteral("white");
    QString effectName = QStringLiteral("No Album Effects");
    int effectNumber = 23;
    bool screensaver = false;
    bool autoPlay = false;
    int durationIndex = -1; // 0..7 stand for 3..10 seconds
    QString musicPath;
    CaptionStyle style;
    QList<AlbumPicture> pictures;
};

inline constexpr int kLongestTitle = 50;
inline constexpr int kLongestCaption = 50;

// The title holds none of the 31 characters a project file name may not have.
bool IsTitleValid(const QString& title);

// A message in its two forms: HTML for the message box, plain for the fallback.
struct AlbumMessage {
    QString html;
    QString plain;
};

// The album checks in their order; the first failing one's message, nothing
// when the album may be saved or created.
std::optional<AlbumMessage> CheckAlbum(const QString& title, int pictureCount);

// The text of the project file, every line ending in a line feed (written in
// text mode). measure gives a current file's width and height, 0 x 0 when it
// cannot be read.
QString ProjectFileText(const AlbumProject& project,
                        const std::function<QSize(const QString& path)>& measure);

// Reads a project file; nothing when it does not open. Lines without a known
// key are ignored; caption style and colour values that are not among the
// choices keep their defaults, so a hand-made file cannot put markup into the
// pages.
std::optional<AlbumProject> ReadProjectFile(const QString& path);

// album.ini's one line, naming the project file without its folder.
QString AlbumIniText(const QString& projectPath);

// The estimated size of the album: every current file, the music, and the
// player, in whole kilobytes ("1234KB"). size gives a file's length, -1 when
// it cannot be examined.
QString AlbumSizeText(const AlbumProject& project,
                      const std::function<qint64(const QString& path)>& size);
