#pragma once

#include "AlbumKeys.h"
#include "HtmlMessage.h"
#include "files/Status.h"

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

// The title holds none of the 31 characters a project file name may not
// have, nor a control character (the title is a line of the project file).
bool IsTitleValid(const QString& title);

// A message in its two forms: HTML for the message box, plain for the fallback.
struct AlbumMessage {
    QString html;
    QString plain;
};

// The album checks in their order; the first failing one's message, nothing
// when the album may be saved or created.
std::optional<MessageText> CheckAlbum(const QString& title, int pictureCount);

// The names the pictures have inside the album, in list order: each
// current file's name, made distinct (ignoring case, as the album's folder
// does) by a number before its ending, "a (2).jpg", where an earlier picture
// of the album already has it. Two pictures of one name from two folders
// would otherwise land on one file, and one of them would be lost.
QStringList AlbumEntryNames(const QList<AlbumPicture>& pictures);

// The lines of the project file, without their line ends. measure gives a
// current file's width and height, 0 x 0 when it cannot be read. The "File:"
// lines name the pictures as AlbumEntryNames does.
QStringList ProjectFileLines(const AlbumProject& project,
                             const std::function<QSize(const QString& path)>& measure);
// The same as one text, every line ending in a line feed (written in text
// mode).
QString ProjectFileText(const AlbumProject& project,
                        const std::function<QSize(const QString& path)>& measure);
// Writes the project file whole. A value that cannot stand on one line of it
// (a control character in a caption or a path) is refused as
// ERROR_INVALID_NAME without touching the file, so no value can forge a line.
host::Status WriteProjectFile(const QString& path, const AlbumProject& project,
                              const std::function<QSize(const QString& path)>& measure);

// Reads a project file; nothing when it does not open. Lines without a known
// key are ignored; caption style and colour values that are not among the
// choices keep their defaults, so a hand-made file cannot put markup into the
// pages. Control characters are dropped from the title and the captions, as
// they are where those are typed.
std::optional<AlbumProject> ReadProjectFile(const QString& path);

// Takes the pictures through the rules that Add and drop apply, in order: a
// picture is left out when an earlier one of the list has its file name, or
// when its path is no full path of a picture file ("Z:\etc\passwd"). Its
// caption goes with it. Returns the message of each picture left out: its
// file name followed by " is already in this album." or " - file format is
// not supported.".
QStringList KeepAddablePictures(QList<AlbumPicture>* pictures);

// album.ini's one line, naming the project file without its folder.
QString AlbumIniText(const QString& projectPath);

// The estimated size of the album: every current file, the music, and the
// player, in whole kilobytes ("1234KB"). size gives a file's length, -1 when
// it cannot be examined.
QString AlbumSizeText(const AlbumProject& project,
                      const std::function<qint64(const QString& path)>& size);
