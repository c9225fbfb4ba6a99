#pragma once

#include "AlbumProject.h"
#include "HtmlMessage.h"
#include "ui/MessageBox.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Album creation without its window: which files go into the album in which
// order, which folders make a screensaver the active one, and the creation
// itself, which the builder runs once it has asked its questions.

// The files of an album in the order the player expects them: the pictures,
// album.ini, the project file, password.ini when there is one, the music
// when there is any. Empty texts are left out.
QStringList AlbumFileOrder(const QStringList& picturePaths, const QString& albumIniPath,
                           const QString& projectPath, const QString& passwordIniPath,
                           const QString& musicPath);

// The most files an album holds.
inline constexpr int kMostAlbumFiles = 256;
inline const QString kAlbumIniName = QStringLiteral("album.ini");

// A screensaver saved here becomes the active one; anywhere else it is only
// created.
bool IsActiveScreensaverPath(const QString& path);

// The screensaver's name: the file name without its four last characters.
QString ScreensaverName(const QString& path);
inline constexpr int kLongestScreensaverName = 25;

// ---- Creation -----------------------------------------------------------------

// A message made at run time in its two forms, or a fixed one.
struct CreationMessage {
    QString html;
    QString plain;
    host::ui::MessageIcon icon = host::ui::MessageIcon::Error;
};
CreationMessage CreationMessageOf(const MessageText& text,
                                  host::ui::MessageIcon icon = host::ui::MessageIcon::Error);

// Before anything is asked: an album of more files than a container holds is
// refused.
std::optional<CreationMessage> CheckAlbumFileCount(int pictureCount, bool withPassword,
                                                   bool withMusic);

// What the password step gave: no password wanted (the dialog closed), one
// entered, or the watched drive gone meanwhile, which stops the creation.
struct PasswordAnswer {
    enum Kind { NoPassword, Entered, DriveRemoved } kind = NoPassword;
    QString password;
};

// What Create makes: the project as packed (of the kind the builder shows),
// where, with which of the options.
struct AlbumFileRequest {
    AlbumProject project;
    QString outputPath;
    QString workFolder;
    bool withPassword = false;
    bool withMusic = false;
};

// What came of it: whether the album was written, and what the user is told.
struct AlbumCreated {
    bool written = false;
    CreationMessage message;
};

// Creates the album or screensaver file: the project file written afresh
// into a private folder, album.ini, the password record when one is asked
// for (askPassword is asked once album.ini is written), then the container
// beside its place, which takes the place only once whole. A screensaver in
// a system folder becomes the active one. Nothing is left in the private
// folder, and a failure leaves an album that was there before as it was.
AlbumCreated CreateAlbumFile(const AlbumFileRequest& request,
                             const std::function<PasswordAnswer()>& askPassword);

// album.ini in the work folder, naming the project file; false for an empty
// path or a file that cannot be written.
bool WriteAlbumIni(const QString& workFolder, const QString& projectPath);
// The password record (a new salt each time) and its file.
QString MakePasswordRecord(const QString& password);
bool WritePasswordIni(const QString& record, const QString& path);
// Makes the screensaver the active one (system.ini, the active switch);
// false when a step failed and the rest were skipped.
bool ActivateScreensaver(const QString& path);
