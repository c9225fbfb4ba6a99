#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <filesystem>
#include <system_error>

// A loopback FTP server (pyftpdlib, support/ftp_server.py) for as long as the
// object lives, with one user, ann (password "secret"), whose folder is a
// fresh temporary one. Debian's own python3 runs it: it is the one that has
// pyftpdlib, whatever python3 comes first on PATH.
class FtpTestServer {
public:
    static constexpr char kUser[] = "ann";
    static constexpr char kPassword[] = "secret";

    // More of the script's options, each a way of a server's: --fail NAME
    // BYTES, --keep NAME BYTES, --no-replace, --no-rename-from NAME,
    // --no-rename-back, --no-rnto, --no-overwrite, --no-dot-stor, --atomic,
    // --size-once, --list-first COUNT, --nfd-listing, --backslash,
    // --perm RIGHTS, --tls PEM (ftp_server.py says what each does).
    explicit FtpTestServer(const QStringList& options = {}) {
        QDir().mkpath(folder());
        // A file, not a pipe: nobody reads the log while the program waits
        // on the server, and a full pipe would stop the server.
        process_.setStandardErrorFile(base_.path() + QStringLiteral("/server.log"));
        process_.setProgram(QStringLiteral("/usr/bin/python3"));
        process_.setArguments(QStringList{QStringLiteral(ORVANE_FTP_SERVER_SCRIPT), folder(),
                                          QString::fromLatin1(kUser),
                                          QString::fromLatin1(kPassword)} +
                              options);
        process_.start();
        if (process_.waitForStarted(10000) && process_.waitForReadyRead(10000))
            port_ = process_.readLine().trimmed().toInt();
    }
    ~FtpTestServer() {
        process_.kill();
        process_.waitForFinished(5000);
        // By bytes: QTemporaryDir leaves names that are no UTF-8 behind.
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(base_.path()).toStdString(), ignored);
    }
    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    bool listens() const { return port_ > 0; }
    int port() const { return port_; }
    // The server as the program's server box takes it.
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

    // The user's folder on the server, and what a file there holds.
    QString folder() const { return base_.path() + QStringLiteral("/files"); }
    QByteArray file(const QString& relativePath) const {
        QFile stored(folder() + u'/' + relativePath);
        return stored.open(QIODevice::ReadOnly) ? stored.readAll() : QByteArray();
    }
    void putFile(const QString& relativePath, const QByteArray& bytes) const {
        const QString path = folder() + u'/' + relativePath;
        QDir().mkpath(path.section(u'/', 0, -2));
        QFile stored(path);
        if (stored.open(QIODevice::WriteOnly))
            stored.write(bytes);
    }
    // Every entry of a folder there, hidden ones too, by name.
    QStringList entries(const QString& relativeFolder = QString()) const {
        return QDir(folder() + u'/' + relativeFolder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // What the server logged so far: every command it was sent among them.
    QString log() const {
        QFile logged(base_.path() + QStringLiteral("/server.log"));
        return logged.open(QIODevice::ReadOnly) ? QString::fromUtf8(logged.readAll()) : QString();
    }

private:
    QTemporaryDir base_;
    QProcess process_;
    int port_ = 0;
};
