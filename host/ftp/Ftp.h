#pragma once

#include "files/Result.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The platform's internet functions as the program used them for FTP: a
// session, a connection to a server made in it with a user and a password,
// the connection's current folder, and binary uploads into it. Over libcurl.
namespace host::ftp {

// Who opens the data connection of a transfer: the server (active, the
// client listens) or the client (passive).
enum class DataConnection { Active, Passive };

struct Login {
    // "host", "host:port", "ftp://host[:port]" or "ftps://host[:port]"; a
    // host may be a name, an IPv4 address or an IPv6 address in brackets.
    QString server;
    QString user;
    QString password;
    // The FTP port when the server text names none; 0 is the default, 21.
    int port = 0;
    DataConnection mode = DataConnection::Active;
};

// A server as a connection reaches it. ftps:// asks for TLS on the FTP port
// (AUTH TLS), for the commands and every transfer, and checks the server's
// certificate and name against the system's certificate authorities.
struct ServerAddress {
    bool secure = false;
    QString host; // as the URL writes it: IPv6 addresses in brackets
    int port = 21;
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// The server text read as the one server it can name, or nothing when it
// names anything else: another scheme, a user, a path, a bad port.
std::optional<ServerAddress> parseServer(const QString& server, int defaultPort = 0);

// What became of one upload. A failed one leaves under the name what the
// server keeps there, except where the server would not give its old file
// the name back: then that file is kept under another name of the folder,
// given here.
struct Uploaded {
    Status status;
    // The server's path of the kept file, for showing; empty while the
    // server's file, if there was one, is under its own name.
    QString oldFileKeptAs;
};

// A logged-in connection. Its folder is the one the server put the user in
// until it is changed; files go up there.
class Connection {
public:
    virtual ~Connection() = default;

    // The server's name for the current folder, as it last said it.
    virtual QString currentFolder() const = 0;
    // Makes the folder current: the text as typed, "/" between levels, below
    // the login folder unless it starts with "/"; "." and ".." levels go to the
    // server as they are. ERROR_INTERNET_EXTENDED_ERROR
    // when the server refuses it; the current folder then stays.
    virtual Status setCurrentFolder(const QString& folder) = 0;
    // Uploads a local file (a Windows path) in binary into the current folder
    // under the name, as the Linux bytes it stands for, replacing a file of
    // that name. The bytes go up under a hidden name of their own, and only
    // once the server holds all of them (its SIZE is the file's) does
    // anything under the name move: the old file is replaced by the rename,
    // or, where the server renames only to free names, moved aside, deleted
    // once the new file has the name and given its name back when the new
    // file cannot take it. A folder under the name fails the upload. Where
    // the server allows none of that (no rename right, no dot names, no
    // RNTO at all), the bytes go straight over the name, as the server
    // stores them, and a failure there leaves whatever the server kept.
    // Once the connection had a size answered, an upload the server tells
    // no size of fails. ERROR_INVALID_NAME, before anything is sent, for a
    // name that holds "/", "\" or a control character; the local file's
    // own errors as the file layer gives them.
    virtual Uploaded putFile(const QString& localPath, const QString& remoteName) = 0;
};

using Connected = Result<std::unique_ptr<Connection>>;

class Session {
public:
    virtual ~Session() = default;
    // Connects and logs in: ERROR_INTERNET_INVALID_URL for a server text that
    // names no server, ERROR_INTERNET_NAME_NOT_RESOLVED,
    // ERROR_INTERNET_CANNOT_CONNECT, ERROR_INTERNET_LOGIN_FAILURE,
    // ERROR_INTERNET_INVALID_CA (an ftps:// certificate that does not check
    // out), ERROR_INTERNET_TIMEOUT. A user or password holding a control
    // character is refused with ERROR_INVALID_PARAMETER before anything is sent.
    virtual Connected connect(const Login& login) = 0;
};

// A new session: libcurl's, or the one a test put in its place.
std::unique_ptr<Session> openSession();
// Tests hand in their own maker; an empty one brings libcurl's back.
void setSessionMakerForTests(std::function<std::unique_ptr<Session>()> maker);

// libcurl's session whatever a test put in place, for tests that wrap it.
std::unique_ptr<Session> openCurlSession();

} // namespace host::ftp
