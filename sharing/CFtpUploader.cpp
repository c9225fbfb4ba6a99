/*
 * Keeps one FTP session and the connection opened in it. Connect has to succeed before
 * ChangeFolder or PutFile, which otherwise return ERROR_INVALID_HANDLE.
 */
#include "CFtpUploader.h"

CFtpUploader::CFtpUploader(const QString& server, const QString& user, const QString& password)
    : server_(server), user_(user), password_(password) {}

CFtpUploader::~CFtpUploader() {
    Close();
}

host::Status CFtpUploader::Connect() {
    session_ = host::ftp::openSession();
    host::ftp::Connected connected =
        session_->connect({server_, user_, password_, 0, host::ftp::DataConnection::Active});
    if (!connected)
        return connected.status();
    connection_ = std::move(connected).value();
    currentFolder_ = connection_->currentFolder();
    return host::Status();
}

host::Status CFtpUploader::ChangeFolder(const QString& folder) {
    if (!connection_)
        return host::Status(host::ERROR_INVALID_HANDLE);
    const host::Status changed = connection_->setCurrentFolder(folder);
    // Read back from the connection instead of copying the typed text; a refused change leaves the
    // earlier folder in place.
    if (changed.ok())
        currentFolder_ = connection_->currentFolder();
    return changed;
}

host::ftp::Uploaded CFtpUploader::PutFile(const QString& localPath) {
    if (!connection_)
        return {host::Status(host::ERROR_INVALID_HANDLE)};
    // "C:\Photos\a.jpg" is stored as "a.jpg"; a path without a backslash is used whole.
    return connection_->putFile(localPath, localPath.section(u'\\', -1));
}

void CFtpUploader::Close() {
    // The connection belongs to the session, so it has to go first.
    connection_.reset();
    session_.reset();
}
