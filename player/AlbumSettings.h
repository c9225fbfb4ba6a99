#pragma once

#include "AlbumKeys.h"

#include <QString>
#include <QStringList>

// What the album player takes from an extracted album: album.ini names the
// project file, whose lines give the look, the timing and the pictures. The
// values are bounded where they enter, by the album keys' table
// (AlbumKeys.h); the names of files are taken here only when they are the
// album's own.
struct AlbumSettings : AlbumValues {
    // After LoadAlbumSettings, music is the name of the music file in the
    // album's folder, empty when the album has none it may play.
    // The seconds a page shows in auto play: the duration's index plus 3; 3
    // when the project gives none.
    int seconds = 3;
    // Paths of the pictures to show (folder + "\" + file), in project order.
    QStringList pages;
};

// The project file's name from folder\album.ini: the value of the last
// "Settings:" line; empty when there is none.
QString ReadAlbumIni(const QString& folder);

// Reads the project named by album.ini and builds the page list. False (and
// the defaults) when there is no project or it gives no page.
bool LoadAlbumSettings(const QString& folder, AlbumSettings* settings);

// The player's settings from what the project file says (the values bounded
// by the album keys' table); the pages are left to BuildPageList.
AlbumSettings SettingsFromAlbumValues(const AlbumValues& values);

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
