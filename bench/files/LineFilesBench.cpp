// What reading a hostile file of lines costs, one reading a process: the
// time and the memory the process gains (peak resident size after the read
// less that before it). bench/files/run-line-files-bench.sh makes the files
// and runs this program of two builds side by side, alternating, so a build
// that reads such files whole is measured against one that refuses them.
//   line_files_bench project FILE   the album builder's Open of a project
//   line_files_bench album FOLDER   the player's reading of an album's project
//   line_files_bench password FILE  the player's reading of password.ini
//   line_files_bench album-file OUT FILE...  writes an album of the files,
//                                   the build's own player at its head
// One thread; the program's own start is outside the figures.

#include "AlbumProject.h"
#include "AlbumSettings.h"
#include "CSfxWriter.h"
#include "files/DriveMap.h"
#include "files/Files.h"
#include "files/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace {

long peakKilobytes() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

QString windowsPathOf(const char* linux) {
    return host::files::windowsPath(QFile::decodeName(linux));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    host::DriveMap::instance().reload();
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s project|album|password|album-file PATH...\n", argv[0]);
        return 2;
    }
    const char* mode = argv[1];
    if (std::strcmp(mode, "album-file") == 0) {
        CSfxWriter writer;
        writer.Reset();
        for (int i = 3; i < argc; ++i)
            writer.AddFile(windowsPathOf(argv[i]));
        return writer.Create(CSfxWriter::playerResourceId, windowsPathOf(argv[2])) ==
                       CSfxWriter::Done
                   ? 0
                   : 1;
    }
    const QString path = windowsPathOf(argv[2]);
    const long before = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    qsizetype result = -1;
    if (std::strcmp(mode, "project") == 0) {
        if (const std::optional<AlbumProject> project = ReadProjectFile(path))
            result = project->pictures.size();
    } else if (std::strcmp(mode, "album") == 0) {
        AlbumSettings settings;
        if (LoadAlbumSettings(path, &settings))
            result = settings.pages.size();
    } else if (std::strcmp(mode, "password") == 0) {
        host::files::TextFileReader file(path);
        if (const std::optional<QString> line = file.readLineText(); line && file.isOpen())
            result = line->size();
    } else {
        return 2;
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("ms=%.1f gained_kb=%ld peak_kb=%ld result=%lld\n", ms, peakKilobytes() - before,
                peakKilobytes(), static_cast<long long>(result));
    return 0;
}
