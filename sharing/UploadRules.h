#pragma once

#include "HtmlMessage.h"
#include "SettingsFile.h"
#include "files/Status.h"

#include <QList>
#include <QString>
#include <optional>

// The rules of the Upload Pictures dialog that need no window: its caption,
// the checks of its fields, the progress bar's course and what it says.

inline constexpr int kLongestServer = 300;
inline constexpr int kLongestFtpUser = 50;
inline constexpr int kLongestFtpPassword = 30;
inline constexpr int kLongestFtpFolder = 300;

// The caption for a list of files that may end in one HTML file and one
// music file besides the pictures (the flags are 0 or 1).
QString UploadCaption(int fileCount, int htmlFile, int musicFile);
// How many of the files are pictures.
int UploadedPictureCount(int fileCount, int htmlFile, int musicFile);

inline constexpr MessageText kNoPicturesSelected{"No pictures were selected.",
                                                 "No pictures were selected.    "};

// The first check the fields fail: server, user, password, each empty then
// too long.
std::optional<MessageText> CheckUploadFields(const QString& server, const QString& user,
                                             const QString& password);

// Where the bar stands once `done` of `count` files went up: 5 at the start,
// then one step for each file, never past the bar's end (100).
int UploadProgressPosition(int done, int count);

// The closing message: how many of the files went up.
QString UploadSummary(int uploaded, int count, int htmlFile);

// The messages that name what failed: the server, the folder or a file.
inline constexpr char kUnableToConnect[] = "Unable to connect to: ";
inline constexpr char kUnableToChangeFolder[] = "Unable to change directory to: ";
inline constexpr char kUnableToUpload[] = "Unable to ftp: ";
// After a file's failure, where the server could not give its file of that
// name its name back: the server's path the file is kept under.
inline constexpr char kServerFileKeptAs[] = "The server's file is kept as: ";

// After an upload whose password could not be sealed (the key file's error):
// "Unable to save your password in ftp.ini." and why.
UnsavedSettingsMessage UnsealedPasswordText(const SettingsFile& file, const host::Status& failure);

// The Help button's page: its title and its text.
inline constexpr char kUploadHelpTitle[] = "FTP (Upload) Pictures";
QList<HelpParagraph> UploadHelpText();
