// The album builder's e-mail choice packs the album into a .zip beside it
// (one Deflate entry, level 6): ZipAlbumFile against zip -q -6 of the same
// album, in the same run.
//
// The album is made first, as the builder makes it: the real player followed
// by large JPEG pictures (each with its own light, texture and edges), until
// it holds at least the size asked for; the pictures are made in a child
// process, so neither their making nor its memory counts. Two comparisons,
// one thread each side:
//   - whole process against whole process: this program started again to
//     write the .zip and nothing else, against zip;
//   - ZipAlbumFile inside this process against zip less a process start
//     measured apart (`true`).
// The sides alternate every round, so neither meets the warmer cache. Each
// writes its own .zip anew every round: ours replaces the last one in one
// step, zip's is deleted first (zip would otherwise update it), inside the
// time. Neither syncs to disk. Ours runs under the wait cursor, as in the
// program, so both of our sides make a (offscreen) GUI application.
//
//   album_zip_bench [megabytes]   (default 300)

#include "AlbumZip.h"
#include "BenchFigures.h"
#include "BenchScene.h"
#include "CSfxWriter.h"
#include "ProcessRun.h"
#include "files/Files.h"
#include "zip/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRounds = 7;
const char kZipOnly[] = "--zip-album";

bool zipAlbum(const QString& album) {
    return ZipAlbumFile(album, [](const QString&) { return true; }) == ZipResult::Written;
}

std::string ownProgram() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), std::size_t(n)) : std::string();
}

qint64 sizeOf(const QString& windowsPath) {
    return QFileInfo(host::files::linuxPath(windowsPath)).size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::strcmp(argv[1], kZipOnly) == 0) {
        QGuiApplication app(argc, argv);
        return zipAlbum(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    }
    const qint64 wanted = qint64(argc > 1 ? std::atoi(argv[1]) : 300) * 1000 * 1000;
    QTemporaryDir root;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    const QString pictures = QStringLiteral("C:\\Bench\\");
    const QString album = QStringLiteral("C:\\Bench\\Album\\Trip.exe");
    const QString ours = AlbumZipPath(album);
    const QString folder = root.path() + QStringLiteral("/drive_c/Bench");

    const pid_t maker = fork();
    if (maker == 0) {
        QDir().mkpath(folder + QStringLiteral("/Album"));
        CSfxWriter writer;
        qint64 total = 0;
        for (int i = 0; total < wanted; ++i) {
            const QString picture = pictures + QStringLiteral("p%1.jpg").arg(i);
            if (!writeJpeg(scene(4000, 3000, i), picture) || !writer.AddFile(picture))
                _exit(1);
            total += sizeOf(picture);
        }
        _exit(writer.Create(CSfxWriter::playerResourceId, album) == CSfxWriter::Done ? 0 : 1);
    }
    int status = 0;
    waitpid(maker, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "could not make the album\n");
        return 1;
    }
    QGuiApplication app(argc, argv);

    const std::string albumFile = host::files::linuxPath(album).toStdString();
    const std::string theirs = (folder + QStringLiteral("/zip-of-Trip.zip")).toStdString();
    const std::vector<std::string> zipCommand = {
        "zip", "-q", "-j", "-" + std::to_string(host::zip::kDeflateLevel), theirs, albumFile};
    const std::vector<std::string> ourCommand = {ownProgram(), kZipOnly, album.toStdString()};

    bool failed = false;
    const auto zipHere = [&] { failed |= !zipAlbum(album); };
    const auto zipAsProcess = [&] { failed |= runQuietly(ourCommand) != 0; };
    const auto zipTool = [&] {
        ::unlink(theirs.c_str());
        failed |= runQuietly(zipCommand) != 0;
    };
    if (runQuietly({"zip", "-v"}) != 0) {
        std::fprintf(stderr, "zip is not installed\n");
        return 1;
    }
    Samples oursProcess, zipForProcess, oursHere, zipForHere;
    timePaired(kRounds, zipAsProcess, zipTool, &oursProcess, &zipForProcess);
    timePaired(kRounds, zipHere, zipTool, &oursHere, &zipForHere);
    const Samples start = timeRuns(kRounds, [] { runQuietly({"true"}); });
    if (failed) {
        std::fprintf(stderr, "ZipAlbumFile or zip failed\n");
        return 1;
    }

    std::printf("album of %.0f MB (the player and JPEG pictures), Deflate level %d, "
                "%d runs each side, one thread each:\n",
                double(sizeOf(album)) / 1e6, host::zip::kDeflateLevel, kRounds);
    std::printf("  .zip of %.1f MB (ours), %.1f MB (zip)\n", double(sizeOf(ours)) / 1e6,
                double(QFileInfo(QString::fromStdString(theirs)).size()) / 1e6);
    printRatio("ZipAlbum, whole process", oursProcess, "zip -q of the same album", zipForProcess);
    printRatio("ZipAlbum, in this process", oursHere, "zip -q of it, less its start",
               zipForHere.minus(start.median()));
    printFigure("a process start (true)", start);
    return 0;
}
