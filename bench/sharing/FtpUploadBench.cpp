// Upload Pictures sends its files to an FTP server one by one over one
// connection: CFtpUploader (libcurl, active mode, each file under a
// temporary name and then renamed) against curl -T "{a,b,...}" (one
// connection, active mode too, each file straight under its name), the same
// pictures to the same loopback pyftpdlib server, in the same run.
//
// The pictures are made first, in a child process, so neither their making
// nor its memory counts; each has its own light, texture and edges. Each
// side uploads into a folder of its own on the server, which logs nothing
// but warnings (so the side that sends more commands does not pay for their
// lines). Three comparisons, one client thread each side (the server is one
// Python thread, shared):
//   - into an emptied folder, whole process against whole process: this
//     program started again to upload and nothing else, against curl;
//   - into an emptied folder, the uploader inside this process against curl
//     less a process start measured apart (`true`);
//   - over the files of the round before, whole process against whole
//     process: the server's rename over a file (ours) against its writing
//     over one in place (curl's).
// The sides alternate every round, so neither meets the warmer cache; before
// each run, untimed, its folder is emptied where the comparison says so and
// the disks are synced, so no run writes back another's data. The pictures
// and both folders are removed at the end.
//
//   ftp_upload_bench [pictures [width height]]   (default 200 2900 2200, about 600 MB)

#include "BenchFigures.h"
#include "CFtpUploader.h"
#include "ProcessRun.h"
#include "ScenesApart.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 7;
const char kUploadOnly[] = "--upload";
const char kUser[] = "ann";
const char kPassword[] = "secret";

// Connect, the folder, every picture, Close: what one press of Upload does.
bool upload(const QString& server, const QStringList& pictures) {
    CFtpUploader uploader(server, QString::fromLatin1(kUser), QString::fromLatin1(kPassword));
    if (!uploader.Connect().ok() || !uploader.ChangeFolder(QStringLiteral("ours")).ok())
        return false;
    bool all = true;
    for (const QString& picture : pictures)
        all &= uploader.PutFile(picture).status.ok();
    uploader.Close();
    return all;
}

// Runs two sides alternately, each after an untimed step of its own.
void timeAlternately(int runs, const std::function<void()>& beforeOurs,
                     const std::function<void()>& ours, const std::function<void()>& beforeTheirs,
                     const std::function<void()>& theirs, Samples* oursSamples,
                     Samples* theirSamples) {
    for (int i = 0; i <= runs; ++i) {
        beforeOurs();
        const double oursMs = elapsedMs(ours);
        beforeTheirs();
        const double theirMs = elapsedMs(theirs);
        // The first round warms the caches.
        if (i > 0) {
            oursSamples->add(oursMs);
            theirSamples->add(theirMs);
        }
    }
}

void emptyFolder(const QString& folder) {
    QDir files(folder);
    for (const QString& name : files.entryList(QDir::Files | QDir::Hidden))
        files.remove(name);
}

std::string ownProgram() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), std::size_t(n)) : std::string();
}

QStringList picturesOf(int count) {
    QStringList pictures;
    for (int i = 0; i < count; ++i)
        pictures << QStringLiteral("C:\\Bench\\p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
    return pictures;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], kUploadOnly) == 0)
        return upload(QString::fromLocal8Bit(argv[2]), picturesOf(std::atoi(argv[3]))) ? 0 : 1;
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    const int width = argc > 3 ? std::atoi(argv[2]) : 2900;
    const int height = argc > 3 ? std::atoi(argv[3]) : 2200;
    QTemporaryDir root;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    const QString folder = root.path() + QStringLiteral("/drive_c/Bench");
    const QStringList pictures = picturesOf(count);

    if (!writeScenesApart(pictures, width, height)) {
        std::fprintf(stderr, "could not make the pictures\n");
        return 1;
    }
    qint64 total = 0;
    for (const QString& picture : pictures)
        total += QFileInfo(host::files::linuxPath(picture)).size();

    const QString served = root.path() + QStringLiteral("/served");
    QDir().mkpath(served + QStringLiteral("/ours"));
    QDir().mkpath(served + QStringLiteral("/curl"));
    QProcess server;
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(ORVANE_FTP_SERVER_SCRIPT), served, QString::fromLatin1(kUser),
                  QString::fromLatin1(kPassword), QStringLiteral("--quiet")});
    if (!server.waitForStarted(10000) || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the FTP server (pyftpdlib) did not start\n");
        return 1;
    }
    const int port = server.readLine().trimmed().toInt();
    const QString address = QStringLiteral("127.0.0.1:%1").arg(port);

    std::string glob = "{";
    for (const QString& picture : pictures)
        glob += host::files::linuxPath(picture).toStdString() + ",";
    glob.back() = '}';
    const std::vector<std::string> curlCommand = {"curl",
                                                  "-s",
                                                  "-S",
                                                  "-P",
                                                  "-",
                                                  "-u",
                                                  std::string(kUser) + ":" + kPassword,
                                                  "-T",
                                                  glob,
                                                  "ftp://127.0.0.1:" + std::to_string(port) +
                                                      "/curl/"};
    const std::vector<std::string> ourCommand = {ownProgram(), kUploadOnly, address.toStdString(),
                                                 std::to_string(count)};

    bool failed = false;
    const auto uploadHere = [&] { failed |= !upload(address, pictures); };
    const auto uploadAsProcess = [&] { failed |= runQuietly(ourCommand) != 0; };
    const auto uploadWithCurl = [&] { failed |= runQuietly(curlCommand) != 0; };
    if (runQuietly({"curl", "--version"}) != 0) {
        std::fprintf(stderr, "curl is not installed\n");
        return 1;
    }
    const QString oursFolder = served + QStringLiteral("/ours");
    const QString curlFolder = served + QStringLiteral("/curl");
    const auto emptyOurs = [&] {
        emptyFolder(oursFolder);
        ::sync();
    };
    const auto emptyCurls = [&] {
        emptyFolder(curlFolder);
        ::sync();
    };
    const auto justSync = [] { ::sync(); };
    Samples oursProcess, curlForProcess, oursHere, curlForHere, oursOver, curlOver;
    timeAlternately(kRounds, emptyOurs, uploadAsProcess, emptyCurls, uploadWithCurl, &oursProcess,
                    &curlForProcess);
    timeAlternately(kRounds, emptyOurs, uploadHere, emptyCurls, uploadWithCurl, &oursHere,
                    &curlForHere);
    timeAlternately(kRounds, justSync, uploadAsProcess, justSync, uploadWithCurl, &oursOver,
                    &curlOver);
    const Samples start = timeRuns(kRounds, [] { runQuietly({"true"}); });
    bool same = true;
    for (const QString& picture : pictures) {
        const QString name = picture.section(u'\\', -1);
        QFile original(host::files::linuxPath(picture));
        QFile ours(served + QStringLiteral("/ours/") + name);
        QFile theirs(served + QStringLiteral("/curl/") + name);
        if (!original.open(QIODevice::ReadOnly) || !ours.open(QIODevice::ReadOnly) ||
            !theirs.open(QIODevice::ReadOnly))
            same = false;
        const QByteArray bytes = original.readAll();
        same &= ours.readAll() == bytes && theirs.readAll() == bytes;
    }
    server.kill();
    server.waitForFinished();
    QDir(served).removeRecursively();
    QDir(folder).removeRecursively();
    if (failed || !same) {
        std::fprintf(stderr,
                     failed ? "an upload failed\n" : "an upload differs from its picture\n");
        return 1;
    }

    std::printf("%d JPEG pictures of %dx%d, %.0f MB in all, to pyftpdlib on 127.0.0.1, active "
                "mode, one connection, %d runs each side, one client thread each:\n",
                count, width, height, double(total) / 1e6, kRounds);
    printRatio("CFtpUploader, whole process", oursProcess, "curl -T {...} of the same pictures",
               curlForProcess);
    printRatio("CFtpUploader, in this process", oursHere, "curl -T {...}, less its start",
               curlForHere.minus(start.median()));
    printRatio("CFtpUploader over last round's, process", oursOver,
               "curl -T {...} over last round's", curlOver);
    printFigure("a process start (true)", start);
    return 0;
}
