// Resize All of a folder of 12-megapixel JPEGs at 50 percent and the
// dialog's default quality (100), beside ImageMagick's mogrify and vips
// resizing the same files to JPEG quality 100 in the same run.
//
// Every figure is whole processes from the first file read to the last one
// written: ours is this program started again to run Resize All's loop over
// the list (the road of the album builder: copies in the work folder; the
// browser's road adds one rename a picture), mogrify is one process over the
// list, and vips, whose command line takes one picture, is one process a
// picture, so its figure holds a hundred process starts (shown apart).
// Each tool runs at its own default thread count, then once more confined
// to one core (taskset -c 0, with MAGICK_THREAD_LIMIT=1 and
// VIPS_CONCURRENCY=1; ours follows its CPU affinity).
// Run it on a Release build: bench/resize/run-resize-bench.sh [PICTURES [RUNS]].
#include "BenchFigures.h"
#include "BenchScene.h"
#include "ProcessRun.h"
#include "ResizeAllRun.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Parallel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Timed runs of a whole job; `prepare` runs untimed before each.
Samples timeRuns(int runs, const std::function<void()>& prepare,
                 const std::function<bool()>& work) {
    Samples samples;
    for (int i = 0; i < runs; ++i) {
        prepare();
        bool done = false;
        const double ms = elapsedMs([&] { done = work(); });
        if (!done)
            return {};
        samples.add(ms);
    }
    return samples;
}

bool found(const char* program) {
    return !QStandardPaths::findExecutable(QLatin1String(program)).isEmpty();
}

// The child process: Resize All's loop over the listed Linux paths.
int runResizeAll(const char* listFile) {
    QFile list(QString::fromLocal8Bit(listFile));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return 2;
    ResizeAllRun run(50, 100, false);
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (!line.isEmpty())
            run.ResizeOne(host::files::windowsPath(line));
    }
    return run.failedList.isEmpty() ? 0 : 1;
}

std::string cell(const Samples& t, int pictures) {
    if (t.empty())
        return "-";
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%6.2f (%.2f-%.2f) s  %5.1f pic/s", t.median() / 1000,
                  t.min() / 1000, t.max() / 1000, pictures * 1000 / t.median());
    return buffer;
}

std::string speedUp(const Samples& ours, const Samples& theirs) {
    if (ours.empty() || theirs.empty())
        return "";
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f x", theirs.median() / ours.median());
    return buffer;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--run") {
        const char* listFile = argv[2];
        QGuiApplication app(argc, argv);
        return runResizeAll(listFile);
    }
    const int pictures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    QTemporaryDir folder;
    const QByteArray machine = QFile::encodeName(folder.path() + QStringLiteral("/machine"));
    qputenv("ORVANE_ROOT", machine);
    QGuiApplication app(argc, argv);
    const std::string base = folder.path().toStdString();
    const std::string input = base + "/in", imOut = base + "/im", vipsOut = base + "/vips";
    for (const std::string& made : {input, imOut, vipsOut})
        QDir().mkpath(QString::fromStdString(made));

    const std::vector<std::string> files = writePhotos(input, pictures);
    if (files.empty())
        return 1;
    std::string listText;
    for (const std::string& file : files)
        listText += file + "\n";
    const std::string listFile = base + "/list.txt";
    QFile list(QString::fromStdString(listFile));
    if (!list.open(QIODevice::WriteOnly) || list.write(listText.c_str()) < 0)
        return 1;
    list.close();
    ::sync();

    // Between runs (untimed): the copies of the last run go, so each run
    // writes the same files anew.
    const QString work =
        QString::fromLocal8Bit(machine) + QStringLiteral("/drive_c/Program Files/Orvane/Albums");
    auto clean = [&] {
        for (const QString& dir :
             {work, QString::fromStdString(imOut), QString::fromStdString(vipsOut)}) {
            QDir d(dir);
            for (const QString& name : d.entryList(QDir::Files))
                d.remove(name);
        }
    };

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("%d pictures, %u cores, %d runs each; seconds for the whole list, median "
                "(least-most), and pictures a second\n\n",
                pictures, cores, runs);
    std::printf("%-26s %-36s %-36s %-36s %9s %9s\n", "threads", "ours (Resize All)",
                "mogrify -resize 50%", "vips resize 0.5", "IM/ours", "vips/ours");
    std::printf("%s\n", std::string(156, '-').c_str());

    struct Mode {
        const char* name;
        std::vector<std::string> prefix;
    } modes[] = {
        {"default", {}},
        {"one (taskset -c 0)",
         {"env", "MAGICK_THREAD_LIMIT=1", "VIPS_CONCURRENCY=1", "taskset", "-c", "0"}},
    };
    const bool haveTaskset = found("taskset");
    struct Row {
        const char* threads;
        Samples ours, imageMagick, vips;
    };
    std::vector<Row> rows;
    for (const Mode& mode : modes) {
        if (!mode.prefix.empty() && !haveTaskset)
            continue;
        auto command = [&](std::vector<std::string> arguments) {
            std::vector<std::string> full = mode.prefix;
            full.insert(full.end(), arguments.begin(), arguments.end());
            return full;
        };
        const Samples ours = timeRuns(runs, clean, [&] {
            return runQuietly(command({argv[0], "--run", listFile})) == 0;
        });
        Samples imageMagick;
        if (found("mogrify")) {
            std::vector<std::string> im = {"mogrify", "-path",    imOut, "-resize",
                                           "50%",     "-quality", "100"};
            im.insert(im.end(), files.begin(), files.end());
            imageMagick = timeRuns(runs, clean, [&] { return runQuietly(command(im)) == 0; });
        }
        Samples vips;
        if (found("vips")) {
            vips = timeRuns(runs, clean, [&] {
                for (int i = 0; i < pictures; ++i) {
                    char name[48];
                    std::snprintf(name, sizeof name, "/photo%03d.jpg[Q=100]", i);
                    if (runQuietly(command(
                            {"vips", "resize", files[size_t(i)], vipsOut + name, "0.5"})) != 0)
                        return false;
                }
                return true;
            });
        }
        std::printf("%-26s %-36s %-36s %-36s %9s %9s\n", mode.name, cell(ours, pictures).c_str(),
                    cell(imageMagick, pictures).c_str(), cell(vips, pictures).c_str(),
                    speedUp(ours, imageMagick).c_str(), speedUp(ours, vips).c_str());
        rows.push_back({mode.name, ours, imageMagick, vips});
        std::fflush(stdout);
    }
    std::printf("\n");
    for (const Row& row : rows) {
        const std::string what = std::string("Resize All of the list, ") + row.threads + " threads";
        printRatio(what.c_str(), row.ours, "mogrify -resize 50%", row.imageMagick);
        printRatio(what.c_str(), row.ours, "vips resize 0.5 (a process a picture)", row.vips);
    }
    if (found("vips")) {
        const Samples start = timeRuns(
            5, [] {},
            [] {
                return runQuietly({"vips", "--version"}) == 0;
            });
        std::printf("\n(vips's process start: %.3f s, %d of them in each vips run)\n",
                    start.median() / 1000, pictures);
    }
    return 0;
}
