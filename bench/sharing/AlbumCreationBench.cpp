// An album of many large pictures as the builder makes it: Resize All at 50
// percent (quality 100, the dialog's first choice) into copies in the work
// folder, then the container written from the copies, album.ini and the
// project file. Times each step and the process's memory peak; the
// container write also beside cp of the same files into one folder, in the
// same run.
//
// The pictures are made first, in a child process, so neither their making
// nor its memory counts; each has its own light, texture and edges. Resize
// All uses the pixel threads the process's CPU affinity allows, as the
// window runs it. The container write is one thread, and so is cp. Two
// comparisons of the write:
//   - whole process against whole process: this program started again to
//     write the album and nothing else, against cp;
//   - the writer inside this process against cp less a process start
//     measured apart (`true`).
// The sides alternate every round, so neither meets the warmer cache; each
// writes over its own output of the round before. Neither syncs to disk.
//
//   album_creation_bench [pictures [width height]]   (default 200 4000 3000)

#include "BenchFigures.h"
#include "BenchScene.h"
#include "CSfxWriter.h"
#include "ProcessRun.h"
#include "ResizeAllRun.h"
#include "ScenesApart.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "gfx/Parallel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kResizeRounds = 3;
constexpr int kWriteRounds = 7;
const char kWriteOnly[] = "--write-album";

long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool writeAlbum(const QStringList& files, const QString& out) {
    CSfxWriter writer;
    for (const QString& file : files) {
        if (!writer.AddFile(file))
            return false;
    }
    return writer.Create(CSfxWriter::playerResourceId, out) == CSfxWriter::Done;
}

// The program started again only to write one album: --write-album OUT FILE...
int writeAlbumOnly(int argc, char** argv) {
    QStringList files;
    for (int i = 3; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    return writeAlbum(files, QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

std::string ownProgram() {
    std::vector<char> path(4096);
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    return n > 0 ? std::string(path.data(), std::size_t(n)) : std::string();
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], kWriteOnly) == 0)
        return writeAlbumOnly(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 200;
    const int width = argc > 3 ? std::atoi(argv[2]) : 4000;
    const int height = argc > 3 ? std::atoi(argv[3]) : 3000;
    QTemporaryDir root;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    const QString pictures = QStringLiteral("C:\\Bench\\");
    const QString work = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

    QStringList made;
    for (int i = 0; i < count; ++i)
        made << pictures + QStringLiteral("p%1.jpg").arg(i);
    if (!writeScenesApart(made, width, height)) {
        std::fprintf(stderr, "could not make the pictures\n");
        return 1;
    }

    QCoreApplication app(argc, argv);
    QDir().mkpath(root.path() + QStringLiteral("/drive_c/Program Files/Orvane/Albums"));
    qint64 inputBytes = 0;
    QStringList sources;
    for (int i = 0; i < count; ++i) {
        sources << pictures + QStringLiteral("p%1.jpg").arg(i);
        inputBytes += QFileInfo(host::files::linuxPath(sources.last())).size();
    }
    const long peakBefore = peakKilobytes();

    // Resize All at 50 percent (entry 50), quality 100, copies in the work
    // folder; each round writes the copies anew.
    QStringList copies;
    Samples resize;
    for (int round = 0; round < kResizeRounds; ++round) {
        ResizeAllRun run(50, 100, false);
        resize.add(elapsedMs([&] { run.ResizeAll(sources); }));
        if (!run.failedList.isEmpty()) {
            std::fprintf(stderr, "%lld pictures failed to resize\n",
                         qlonglong(run.failedList.size()));
            return 1;
        }
        copies = run.resizedList;
    }
    const long peakAfterResize = peakKilobytes();

    // The album's own files beside the copies.
    if (!host::files::writeTextFile(work + QStringLiteral("Bench.paf"),
                                    QStringLiteral("AlbumTitle:Bench\n"))
             .ok())
        std::abort();
    if (!host::files::replaceFile(work + QStringLiteral("album.ini"), "Settings:Bench.paf").ok())
        std::abort();
    QStringList files = copies;
    files << work + QStringLiteral("album.ini") << work + QStringLiteral("Bench.paf");
    qint64 albumBytes = 0;
    std::vector<std::string> cpCommand = {"cp"};
    for (const QString& file : files) {
        albumBytes += QFileInfo(host::files::linuxPath(file)).size();
        cpCommand.push_back(host::files::linuxPath(file).toStdString());
    }
    const QString copyFolder = root.path() + QStringLiteral("/copies");
    QDir().mkpath(copyFolder);
    cpCommand.push_back(copyFolder.toStdString());

    const QString out = QStringLiteral("C:\\Bench\\album.exe");
    std::vector<std::string> writerCommand = {ownProgram(), kWriteOnly, out.toStdString()};
    for (const QString& file : files)
        writerCommand.push_back(file.toStdString());

    bool failed = false;
    const auto writeHere = [&] { failed |= !writeAlbum(files, out); };
    const auto writeAsProcess = [&] { failed |= runQuietly(writerCommand) != 0; };
    const auto copyFiles = [&] { failed |= runQuietly(cpCommand) != 0; };
    Samples writerProcess, copyForProcess, writerHere, copyForHere;
    timePaired(kWriteRounds, writeAsProcess, copyFiles, &writerProcess, &copyForProcess);
    timePaired(kWriteRounds, writeHere, copyFiles, &writerHere, &copyForHere);
    const Samples start = timeRuns(kWriteRounds, [] { runQuietly({"true"}); });
    if (failed) {
        std::fprintf(stderr, "the writer or cp failed\n");
        return 1;
    }
    Samples creation;
    for (std::size_t i = 0; i < resize.ms.size(); ++i)
        creation.add(resize.ms[i] + writerHere.median());

    std::printf("album of %d pictures of %d x %d (%.0f MB of JPEG), Resize All at 50%% with %d "
                "pixel threads\n",
                count, width, height, double(inputBytes) / 1e6, host::gfx::usableCores());
    std::printf("  %d runs of Resize All; memory peak %.0f MB (%.0f MB before the first)\n",
                kResizeRounds, double(peakAfterResize) / 1024.0, double(peakBefore) / 1024.0);
    printFigure("Resize All of every picture", resize);
    printFigure("creation: Resize All, then the container write", creation);
    std::printf("  container of %.0f MB (%lld files), %d runs each side, one thread each:\n",
                double(albumBytes) / 1e6, qlonglong(files.size()), kWriteRounds);
    printRatio("container write, whole process", writerProcess, "cp of the same files",
               copyForProcess);
    printRatio("container write, in this process", writerHere,
               "cp of the same files, less its start", copyForHere.minus(start.median()));
    printFigure("a process start (true)", start);
    std::printf("  memory peak at the end: %.0f MB\n", double(peakKilobytes()) / 1024.0);
    return 0;
}
