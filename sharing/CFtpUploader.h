#pragma once

#include "files/Status.h"
#include "ftp/Ftp.h"

#include <QString>
#include <memory>

// Uploads pictures to a folder of an FTP server: a session and a connection
// in it, logged in with a user and a password, in active mode. One uploader
// serves one run of uploads; nothing stays connected after Close.
class CFtpUploader {
public:
    CFtpUploader(const QString& server, const QString& user, const QString& password);
    ~CFtpUploader();
    CFtpUploader(const CFtpUploader&) = delete;
    CFtpUploader& operator=(const CFtpUploader&) = delete;

    // A new session and the connection to the server; on success the
    // server's current folder is known.
    host::Status Connect();
    // Makes the folder (as typed, "/" between levels) the one files go to.
    host::Status ChangeFolder(const QString& folder);
    // Uploads a local picture in binary under its file name (the text after
    // the path's last "\") into the current folder, replacing a file of that
    // name there; a failure tells where the server's file is kept when it is
    // no longer under its name.
    host::ftp::Uploaded PutFile(const QString& localPath);
    // The connection, then the session, each when there is one.
    void Close();

    QString currentFolder() const { return currentFolder_; }

private:
    std::unique_ptr<host::ftp::Session> session_;
    std::unique_ptr<host::ftp::Connection> connection_;
    QString server_;
    QString user_;
    QString password_;
    QString currentFolder_;
};
