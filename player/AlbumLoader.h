#pragma once

#include "HtmlMessage.h"

#include <QString>
#include <optional>

// Unpacks an album for the player: a private folder of its own, the
// container extracted into it, the password asked and checked while no
// picture is on the disk, then the album extracted again. Every failure
// shows its message and gives the player's exit code; the folder is emptied
// before codes 2 to 5.
class AlbumLoader {
public:
    enum ExitCode {
        Loaded = 0,
        FolderUnusable = 1,
        AlbumUnreadable = 2,
        WrongPassword = 3,
        PasswordNotGiven = 4,
        SecondExtractionFailed = 5,
    };

    explicit AlbumLoader(const QString& containerPath);
    ~AlbumLoader();
    AlbumLoader(const AlbumLoader&) = delete;
    AlbumLoader& operator=(const AlbumLoader&) = delete;

    int Load();
    // The extraction folder (no trailing "\"); empty before Load.
    QString folder() const { return folder_; }
    bool hadPassword() const { return hadPassword_; }

    // Deletes every file of the folder; false when one could not be deleted.
    bool ClearExtractFolder() const;
    // Deletes the files and then the folder itself, ignoring failures.
    void RemoveExtractFolder();

private:
    bool PrepareExtractFolder();
    bool ExtractAlbum();
    int ExtractPasswordIni();
    int Unreadable();
    // The record line of password.ini, "" when the album has none; nothing
    // when the file is there but cannot be read, which makes the album damaged.
    std::optional<QString> ReadPasswordIni();
    int Fail(int code, const MessageText& message);

    QString container_;
    QString folder_;
    bool hadPassword_ = false;
};
