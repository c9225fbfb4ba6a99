#include "Ftp.h"

#include "crypto/Crypto.h"
#include "files/NameMapping.h"
#include "files/StreamFiles.h"
#include "ui/PaintedWait.h"

#include <QByteArrayList>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <curl/curl.h>
#include <dlfcn.h>
#include <openssl/crypto.h>
#include <optional>
#include <type_traits>

namespace host::ftp {

namespace {

// How long the server may keep the user waiting: to connect, to answer a
// command, to open an active data connection, and while a transfer moves not
// one byte.
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kAnswerTimeoutSeconds = 30;
constexpr long kAcceptTimeoutMs = 30000;
constexpr long kStalledSeconds = 30;
// Larger pieces than libcurl's 64 KB keep the file reads few on a fast link.
constexpr long kUploadPiece = 512 * 1024;

bool isControl(QChar c) {
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
}

bool holdsControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), isControl);
}

// The server's name for a folder out of its 257 answer to PWD: the text
// between the quotes, in which a doubled quote stands for one.
QString folderOfAnswer(const QByteArray& answer) {
    const qsizetype open = answer.indexOf('"');
    if (open < 0)
        return QString();
    QByteArray folder;
    for (qsizetype i = open + 1; i < answer.size(); ++i) {
        if (answer[i] != '"') {
            folder += answer[i];
        } else if (i + 1 < answer.size() && answer[i + 1] == '"') {
            folder += '"';
            ++i;
        } else {
            break;
        }
    }
    return QString::fromUtf8(folder);
}

// The URL path of a folder: each level percent-encoded, a leading "/" kept
// as the encoded "%2F" libcurl reads as the server's root.
QByteArray folderUrlPath(const QString& folder) {
    QByteArray path = "/";
    QString rest = folder;
    if (rest.startsWith(u'/')) {
        path += "%2F";
        rest.remove(0, 1);
    }
    QByteArrayList levels;
    for (const QString& level : rest.split(u'/'))
        levels << QUrl::toPercentEncoding(level);
    path += levels.join('/');
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

struct ErrorRow {
    CURLcode code;
    std::uint32_t error;
};
// What libcurl's results were called by the platform's internet functions.
// Anything else is the server refusing a command (a folder, a file, a
// rename), which the platform reported as the server's extended error.
constexpr ErrorRow kErrors[] = {
    {CURLE_UNSUPPORTED_PROTOCOL, ERROR_INTERNET_UNRECOGNIZED_SCHEME},
    {CURLE_URL_MALFORMAT, ERROR_INTERNET_INVALID_URL},
    {CURLE_COULDNT_RESOLVE_PROXY, ERROR_INTERNET_NAME_NOT_RESOLVED},
    {CURLE_COULDNT_RESOLVE_HOST, ERROR_INTERNET_NAME_NOT_RESOLVED},
    {CURLE_COULDNT_CONNECT, ERROR_INTERNET_CANNOT_CONNECT},
    {CURLE_FTP_ACCEPT_FAILED, ERROR_INTERNET_CANNOT_CONNECT},
    {CURLE_FTP_PORT_FAILED, ERROR_INTERNET_CANNOT_CONNECT},
    {CURLE_FTP_CANT_GET_HOST, ERROR_INTERNET_CANNOT_CONNECT},
    {CURLE_FTP_ACCEPT_TIMEOUT, ERROR_INTERNET_TIMEOUT},
    {CURLE_OPERATION_TIMEDOUT, ERROR_INTERNET_TIMEOUT},
    {CURLE_LOGIN_DENIED, ERROR_INTERNET_LOGIN_FAILURE},
    {CURLE_PEER_FAILED_VERIFICATION, ERROR_INTERNET_INVALID_CA},
    {CURLE_SSL_CACERT_BADFILE, ERROR_INTERNET_INVALID_CA},
    {CURLE_SSL_CONNECT_ERROR, ERROR_INTERNET_SECURITY_CHANNEL_ERROR},
    {CURLE_USE_SSL_FAILED, ERROR_INTERNET_SECURITY_CHANNEL_ERROR},
    {CURLE_SEND_ERROR, ERROR_INTERNET_CONNECTION_ABORTED},
    {CURLE_RECV_ERROR, ERROR_INTERNET_CONNECTION_ABORTED},
    {CURLE_GOT_NOTHING, ERROR_INTERNET_CONNECTION_ABORTED},
    {CURLE_PARTIAL_FILE, ERROR_INTERNET_CONNECTION_ABORTED},
    {CURLE_OUT_OF_MEMORY, ERROR_NOT_ENOUGH_MEMORY},
};

// libcurl, loaded by the first connection rather than linked: it and the
// TLS and directory libraries it draws in took a fifth of the instructions
// of every start of every program of ours, for what few starts use.
struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    CURLcode (*easy_perform)(CURL* handle);
    void (*easy_reset)(CURL* handle);
    void (*easy_cleanup)(CURL* handle);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
};

// None where the library is missing or does not start. It stays loaded, as
// its global state does.
const CurlLibrary* curlLibrary() {
    static const std::optional<CurlLibrary> loaded = []() -> std::optional<CurlLibrary> {
        void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return std::nullopt;
        CurlLibrary curl{};
        bool whole = true;
        const auto find = [&](auto& function, const char* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                ::dlsym(library, name));
            whole = whole && function;
        };
        find(curl.global_init, "curl_global_init");
        find(curl.easy_init, "curl_easy_init");
        find(curl.easy_setopt, "curl_easy_setopt");
        find(curl.easy_getinfo, "curl_easy_getinfo");
        find(curl.easy_perform, "curl_easy_perform");
        find(curl.easy_reset, "curl_easy_reset");
        find(curl.easy_cleanup, "curl_easy_cleanup");
        find(curl.slist_append, "curl_slist_append");
        find(curl.slist_free_all, "curl_slist_free_all");
        if (!whole) {
            ::dlclose(library);
            return std::nullopt;
        }
        if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return std::nullopt;
        return curl;
    }();
    return loaded ? &*loaded : nullptr;
}

Status statusOf(CURLcode code) {
    if (code == CURLE_OK)
        return Status();
    for (const ErrorRow& row : kErrors) {
        if (row.code == code)
            return Status(row.error);
    }
    return Status(ERROR_INTERNET_EXTENDED_ERROR);
}

// One upload's source, read where libcurl asks.
struct Upload {
    const files::InputFile* file = nullptr;
    qint64 offset = 0;
    Status readStatus;
};

size_t readPiece(char* buffer, size_t size, size_t count, void* data) {
    auto* upload = static_cast<Upload*>(data);
    const qint64 read = upload->file->readAt(upload->offset, buffer, qint64(size * count));
    if (read < 0) {
        upload->readStatus = Status::fromErrno(errno);
        return CURL_READFUNC_ABORT;
    }
    upload->offset += read;
    return size_t(read);
}

size_t keepAnswer(char* line, size_t size, size_t count, void* data) {
    static_cast<QByteArrayList*>(data)->append(QByteArray(line, qsizetype(size * count)).trimmed());
    return size * count;
}

class CommandList {
public:
    CommandList(const CurlLibrary& curl, const QByteArrayList& commands) : curl_(curl) {
        for (const QByteArray& command : commands)
            list_ = curl_.slist_append(list_, command.constData());
    }
    ~CommandList() { curl_.slist_free_all(list_); }
    CommandList(const CommandList&) = delete;
    CommandList& operator=(const CommandList&) = delete;
    curl_slist* get() const { return list_; }

private:
    const CurlLibrary& curl_;
    curl_slist* list_ = nullptr;
};

class CurlConnection final : public Connection {
public:
    CurlConnection(const CurlLibrary& curl, CURL* handle, const ServerAddress& address,
                   const Login& login)
        : curl_(curl), handle_(handle), address_(address), user_(login.user.toUtf8()),
          password_(login.password.toUtf8()), mode_(login.mode) {}
    ~CurlConnection() override {
        curl_.easy_cleanup(handle_);
        OPENSSL_cleanse(password_.data(), size_t(password_.size()));
    }
    CurlConnection(const CurlConnection&) = delete;
    CurlConnection& operator=(const CurlConnection&) = delete;

    Status logIn() {
        const CURLcode code = perform(folderPath_, {});
        if (code != CURLE_OK)
            return statusOf(code);
        char* entry = nullptr;
        if (curl_.easy_getinfo(handle_, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
            current_ = QString::fromUtf8(entry);
        return Status();
    }

    QString currentFolder() const override { return current_; }

    Status setCurrentFolder(const QString& folder) override {
        if (holdsControl(folder))
            return Status(ERROR_INVALID_NAME);
        const QByteArray path = folderUrlPath(folder);
        const CURLcode code = perform(path, {"PWD"});
        if (code != CURLE_OK)
            return statusOf(code);
        folderPath_ = path;
        direct_ = false;
        current_ = folder;
        for (const QByteArray& answer : answers_) {
            if (answer.startsWith("257"))
                current_ = folderOfAnswer(answer);
        }
        return Status();
    }

    Uploaded putFile(const QString& localPath, const QString& remoteName) override {
        const QByteArray name = files::encodeLinuxName(files::linuxNameFromWindows(remoteName));
        if (!isPlainName(name))
            return {Status(ERROR_INVALID_NAME)};
        files::InputFile file;
        if (const Status opened = file.open(localPath); !opened.ok())
            return {opened};
        return replace(file, name);
    }

private:
    enum class Renamed {
        Done,
        NotAllowed, // the old name was refused: no rename right, or no file
        Refused,    // the new name was refused: held, or no RNTO at all
        Lost,       // the connection went
    };

    // One name of the current folder, sent as its bytes: no level of a path
    // on a server of either separator, and no line of a command of its own.
    static bool isPlainName(const QByteArray& name) {
        return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
               !name.contains('\\') && !holdsControl(QString::fromUtf8(name));
    }

    // Hidden and apart from any name of the user's, so nothing of theirs is
    // written over and a web server does not list it meanwhile.
    static QByteArray hiddenName(const QByteArray& name, const char* purpose) {
        return '.' + name + '.' + crypto::randomBytes(4).toHex() + '.' + purpose;
    }

    // The rule by which an upload takes its name. Nothing the upload did not
    // create moves, and nothing is deleted, until the new bytes are whole on
    // the server under a name of their own; what moves aside is a file, and
    // it gets its name back where the new file cannot take it. Where the
    // server leaves only the direct way, the bytes go straight over the name,
    // and nothing is deleted after them. No listing is asked what a name
    // holds: one that is cut short, spells names in another normalisation or
    // leaves hidden ones out proves nothing about it.
    Uploaded replace(const files::InputFile& file, const QByteArray& name) {
        if (direct_)
            return {store(file, name).status};
        const QByteArray part = hiddenName(name, "part");
        const Stored stored = store(file, part);
        if (stored.refused)
            return storeDirectly(file, name); // no dot names here
        if (!stored.status.ok()) {
            if (stored.began)
                discard(part);
            return {stored.status};
        }
        switch (rename(part, name)) {
        case Renamed::Done:
            return {};
        case Renamed::Lost:
            discard(part);
            return {Status(ERROR_INTERNET_CONNECTION_ABORTED)};
        case Renamed::NotAllowed: // no rename right
            discard(part);
            return storeDirectly(file, name);
        case Renamed::Refused: // the name is held, or no name is given at all
            break;
        }
        if (isFolder(name)) {
            discard(part);
            return {Status(ERROR_INTERNET_EXTENDED_ERROR)};
        }
        const QByteArray aside = hiddenName(name, "old");
        switch (rename(name, aside)) {
        case Renamed::Done:
            break;
        case Renamed::Lost:
            discard(part);
            return {Status(ERROR_INTERNET_CONNECTION_ABORTED)};
        case Renamed::NotAllowed: // the name holds nothing this account may move
        case Renamed::Refused:    // no new name is given, not even a free one
            discard(part);
            return storeDirectly(file, name);
        }
        if (rename(part, name) == Renamed::Done) {
            discard(aside);
            return {};
        }
        if (rename(aside, name) == Renamed::Done) {
            discard(part);
            return {Status(ERROR_INTERNET_EXTENDED_ERROR)};
        }
        return {Status(ERROR_INTERNET_EXTENDED_ERROR), pathOf(aside)};
    }

    // The only way the server leaves, for this file and the next ones of
    // the folder.
    Uploaded storeDirectly(const files::InputFile& file, const QByteArray& name) {
        direct_ = true;
        return {store(file, name).status};
    }

    struct Stored {
        Status status;
        bool began = false;   // the server took the transfer (125, 150)
        bool refused = false; // the server refused the name before a byte
    };

    // Uploads the whole file under the name. The server's word that the
    // transfer is complete is not taken alone: what it stored is whole only
    // when SIZE tells the file's size, or when SIZE was never answered on
    // this connection, as by a server that keeps sizes to itself.
    Stored store(const files::InputFile& file, const QByteArray& name) {
        Upload upload{&file};
        const CURLcode sent =
            perform(folderPath_ + name.toPercentEncoding(), {"*SIZE " + name}, &upload);
        const bool began = answered("125") || answered("150");
        Status status = upload.readStatus.ok() ? statusOf(sent) : upload.readStatus;
        if (status.ok() && !isWhole(file.size()))
            status = Status(ERROR_INTERNET_CONNECTION_ABORTED);
        return {status, began, sent == CURLE_UPLOAD_FAILED && !began};
    }

    // Whether the last store's SIZE answer says the file is all there.
    bool isWhole(qint64 size) {
        const std::optional<qint64> stored = storedSize();
        if (!stored)
            return !sizeAnswered_;
        sizeAnswered_ = true;
        return *stored == size;
    }

    // The size a SIZE answer (213) of the last request gave.
    std::optional<qint64> storedSize() const {
        for (auto answer = answers_.crbegin(); answer != answers_.crend(); ++answer) {
            if (answer->startsWith("213 ")) {
                bool number = false;
                const qint64 size = answer->mid(4).trimmed().toLongLong(&number);
                return number ? std::optional<qint64>(size) : std::nullopt;
            }
        }
        return std::nullopt;
    }

    Renamed rename(const QByteArray& from, const QByteArray& to) {
        const CURLcode code = perform(folderPath_, {"RNFR " + from, "RNTO " + to});
        if (code == CURLE_OK)
            return Renamed::Done;
        if (code != CURLE_QUOTE_ERROR)
            return Renamed::Lost;
        // RNFR's 350 says the old name was taken, and so RNTO was refused.
        return answered("350") ? Renamed::Refused : Renamed::NotAllowed;
    }

    // Whether the server gave an answer of the code to the last request.
    bool answered(const char* code) const {
        return std::any_of(answers_.begin(), answers_.end(),
                           [code](const QByteArray& answer) { return answer.startsWith(code); });
    }

    // Whether the name is a folder of the current one: the server goes into it.
    bool isFolder(const QByteArray& name) {
        return perform(folderPath_ + name.toPercentEncoding() + '/', {}) == CURLE_OK;
    }

    // The server's path of a name of the current folder, for showing.
    QString pathOf(const QByteArray& name) const {
        const QString shown = QString::fromUtf8(name);
        if (current_.isEmpty())
            return shown;
        return current_.endsWith(u'/') ? current_ + shown : current_ + u'/' + shown;
    }

    // A file of this upload's own goes from the server, as far as it can;
    // the connection may be gone, and then so is nothing more to do.
    void discard(const QByteArray& name) {
        [[maybe_unused]] const CURLcode removed = perform(folderPath_, {"*DELE " + name});
    }

    // One request on the connection (libcurl logs in again when the server
    // dropped it): the folder of the URL path made current, then the
    // upload when one is asked for, then the commands. The server's answers
    // are kept for the caller.
    CURLcode perform(const QByteArray& urlPath, const QByteArrayList& commands,
                     Upload* upload = nullptr) {
        curl_.easy_reset(handle_);
        const QByteArray url =
            "ftp://" + address_.host.toUtf8() + ':' + QByteArray::number(address_.port) + urlPath;
        const CommandList after(curl_, commands);
        answers_.clear();
        curl_.easy_setopt(handle_, CURLOPT_URL, url.constData());
        // A server text can never lead libcurl to another protocol.
        curl_.easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
        curl_.easy_setopt(handle_, CURLOPT_USERNAME, user_.constData());
        curl_.easy_setopt(handle_, CURLOPT_PASSWORD, password_.constData());
        if (mode_ == DataConnection::Active)
            curl_.easy_setopt(handle_, CURLOPT_FTPPORT, "-");
        // The folder goes in one CWD, as the user typed it.
        curl_.easy_setopt(handle_, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        // Dot levels too: "../public_html" is the server's to resolve, not
        // libcurl's to squash into another folder.
        curl_.easy_setopt(handle_, CURLOPT_PATH_AS_IS, 1L);
        curl_.easy_setopt(handle_, CURLOPT_USE_SSL,
                          long(address_.secure ? CURLUSESSL_ALL : CURLUSESSL_NONE));
        curl_.easy_setopt(handle_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_.easy_setopt(handle_, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_.easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
        curl_.easy_setopt(handle_, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_.easy_setopt(handle_, CURLOPT_SERVER_RESPONSE_TIMEOUT, kAnswerTimeoutSeconds);
        curl_.easy_setopt(handle_, CURLOPT_ACCEPTTIMEOUT_MS, kAcceptTimeoutMs);
        curl_.easy_setopt(handle_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_.easy_setopt(handle_, CURLOPT_LOW_SPEED_TIME, kStalledSeconds);
        curl_.easy_setopt(handle_, CURLOPT_HEADERFUNCTION, keepAnswer);
        curl_.easy_setopt(handle_, CURLOPT_HEADERDATA, &answers_);
        if (after.get())
            curl_.easy_setopt(handle_, CURLOPT_POSTQUOTE, after.get());
        if (upload) {
            curl_.easy_setopt(handle_, CURLOPT_UPLOAD, 1L);
            curl_.easy_setopt(handle_, CURLOPT_UPLOAD_BUFFERSIZE, kUploadPiece);
            curl_.easy_setopt(handle_, CURLOPT_READFUNCTION, readPiece);
            curl_.easy_setopt(handle_, CURLOPT_READDATA, upload);
            curl_.easy_setopt(handle_, CURLOPT_INFILESIZE_LARGE, curl_off_t(upload->file->size()));
        } else {
            curl_.easy_setopt(handle_, CURLOPT_NOBODY, 1L);
        }
        CURLcode code = CURLE_OK;
        // The server may take its time, and a transfer does: the windows stay painted.
        ui::runWithWindowsPainted([&] { code = curl_.easy_perform(handle_); });
        // Nothing of this request's may be used by the next one.
        curl_.easy_setopt(handle_, CURLOPT_POSTQUOTE, static_cast<curl_slist*>(nullptr));
        return code;
    }

    const CurlLibrary& curl_;
    CURL* handle_;
    ServerAddress address_;
    QByteArray user_;
    QByteArray password_;
    DataConnection mode_;
    QByteArray folderPath_ = "/";
    QString current_;
    QByteArrayList answers_;
    // The server leaves only the direct way into this folder, as a folder's
    // rights may.
    bool direct_ = false;
    // Whether this connection ever had a size answered: a server that has
    // SIZE and then tells none has not shown that a file is whole.
    bool sizeAnswered_ = false;
};

class CurlSession final : public Session {
public:
    Connected connect(const Login& login) override {
        if (holdsControl(login.user) || holdsControl(login.password))
            return Status(ERROR_INVALID_PARAMETER);
        const std::optional<ServerAddress> address = parseServer(login.server, login.port);
        if (!address)
            return Status(ERROR_INTERNET_INVALID_URL);
        const CurlLibrary* curl = curlLibrary();
        if (!curl)
            return Status(ERROR_GEN_FAILURE);
        CURL* handle = curl->easy_init();
        if (!handle)
            return Status(ERROR_NOT_ENOUGH_MEMORY);
        auto connection = std::make_unique<CurlConnection>(*curl, handle, *address, login);
        if (const Status status = connection->logIn(); !status.ok())
            return status;
        return std::unique_ptr<Connection>(std::move(connection));
    }
};

std::function<std::unique_ptr<Session>()>& sessionMaker() {
    static std::function<std::unique_ptr<Session>()> maker;
    return maker;
}

} // namespace

std::unique_ptr<Session> openCurlSession() {
    return std::make_unique<CurlSession>();
}

std::unique_ptr<Session> openSession() {
    if (sessionMaker())
        return sessionMaker()();
    return openCurlSession();
}

void setSessionMakerForTests(std::function<std::unique_ptr<Session>()> maker) {
    sessionMaker() = std::move(maker);
}

} // namespace host::ftp
