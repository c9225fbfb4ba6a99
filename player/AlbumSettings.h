#pragma once

#include <QString>
#include <QStringList>

// What the album player takes from an extracted album: album.ini names the
// project file, whose lines give the look, the timing and the pictures.
// Every value is bounded here, where it enters the player, so the pages and
// scripts built from it never carry more than the player expects.
struct AlbumSettings {
    QString colorName = QStringLiteral("white");
    QString effectName = QStringLiteral("No Album Effects");
    int effectNumber = 23;
    // After LoadAlbumSettings: the name of the music file in the album's
    // folder, empty when the album has none it may play.
    QString music;
    bool autoPlay = false;
    int duration = 3;
    bool screensaver = false;
    QString captionFont = QStringLiteral("Arial");
    QString captionSize = QStringLiteral("4");
    QString captionColor = QStringLiteral("black");
    QString captionBackground = QStringLiteral("white");
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QStringList files;
    QStringList captions;
    QStringList widths;
    QStringList heights;
    // Paths of the pictures to show (folder + "\" + file), in project order.
    QStringList pages;
};

// The project file's name from folder\album.ini: the value of the last
// "Settings:" line; empty when there is none.
QString ReadAlbumIni(const QString& folder);

// Reads the project named by album.ini and builds the page list. False (and
// the defaults) when there is no project or it gives no page.
bool LoadAlbumSettings(const QString& folder, AlbumSettings* settings);

// Applies one line of a project file.
void ApplyProjectLine(const QString& line, AlbumSettings* settings);

// Whether the name is that of a file of the album's folder: an entry name
// (no path part, neither "." nor "..") of a file that is there.
bool IsAlbumFile(const QString& folder, const QString& name);

// The pages: files of the album whose last four characters, lower-cased, are
// a picture type the player shows.
QStringList BuildPageList(const QString& folder, const QStringList& files);

// Page i's numbers from the lists matched by position: 0 when the list has
// no such entry or the entry is no number in 0..100000.
int PageNumber(const QStringList& list, int index);
// Page i's caption, empty when the list has no such entry.
QString PageCaption(const QStringList& captions, int index);
