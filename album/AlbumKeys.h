#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The keys of an album's project file (.paf): the one table that the album
// builder writes its lines by and that both programs read them by. Every
// value is bounded here, where it enters, to what a page or a timer may
// carry; a reader may keep less (the builder only the choices its boxes
// offer).

enum class AlbumKey {
    Title,
    Color,
    Effects,
    Screensaver,
    AutoPlay,
    Duration,
    Music,
    Font,
    FontSize,
    FontColor,
    FontBackground,
    Bold,
    Italic,
    Underline,
    Caption,
    Picture,
    File,
    Width,
    Height,
};

// The text a key's line starts with, "Color:".
QString AlbumKeyText(AlbumKey key);
// A line of the project file, without its line end.
QString AlbumLine(AlbumKey key, const QString& value);
// The value of a flag's line.
QString AlbumYesNo(bool on);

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

// What a project file says, each value as its key's row bounds it.
struct AlbumValues {
    // The title, the captions and the pictures' paths as they stand.
    QString title;
    // A colour name of the pages' table; "white" for any other.
    QString color = QStringLiteral("white");
    // The effect's number (23: none) and the name it stands for.
    int effectNumber = 23;
    QString effectName = QStringLiteral("No Album Effects");
    // "Yes" in any case.
    bool screensaver = false;
    // The flags are on only for exactly "Yes".
    bool autoPlay = false;
    // The duration's index as written (0 to 7 stand for 3 to 10 seconds),
    // read as the C library reads a number; nothing when the line is empty
    // or the number lies outside -3 to 1000.
    std::optional<int> duration;
    QString music;
    // Faces and colours are names of letters, digits, blanks, "-" and "#"
    // (at most 40), sizes "1" to "7"; other values keep the defaults.
    CaptionStyle style;
    // One entry per line, in file order; "File:" lines only with a name.
    QStringList captions;
    QStringList pictures;
    QStringList files;
    QStringList widths;
    QStringList heights;
};

// Applies one line by the table; a line of no key changes nothing.
void ReadAlbumLine(const QString& line, AlbumValues* values);

// Reads a project file by the table; nothing when it does not open or is
// refused as larger than any project (host::files::lineFileStatus tells).
std::optional<AlbumValues> ReadAlbumValues(const QString& path);

// album.ini: one line naming the project file (no folder), and the name of
// the last such line of a file read.
QString AlbumIniLine(const QString& projectFileName);
QString ProjectNameOfAlbumIni(const QStringList& lines);
