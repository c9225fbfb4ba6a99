// Resize All of a folder of 12-megapixel JPEGs at 50 percent and the
// dialog's default quality (100), beside ImageMagick's mogrify and vips
// resizing the same files with the same kernel (Catmull-Rom cubic) to JPEG
// quality 100 with full-resolution chroma, in the same run.
//
// Every figure is whole processes from the first file read to the last one
// written: ours is this program started again to run Resize All's loop over
// the list (the road of the album builder: copies in the work folder; the
// browser's road adds one rename a picture), mogrify is one process over the
// list, and vips, whose command line takes one picture, runs a process a
// picture: one after another, and as a user would run it on a folder,
// `xargs -P N` with N our thread count, so that as many pictures are in
// hand at once as ours has threads.
// Ours works on as many pictures at once as its affinity has cores, each
// read, resized, encoded and checked by one worker, and finishes them in
// the list's order. Each tool runs at its own default thread count, then once more
// confined to one core (taskset -c 0, with MAGICK_THREAD_LIMIT=1 and
// VIPS_CONCURRENCY=1; ours follows its CPU affinity). One picture's output
// is checked against the tools' pixels.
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
    QStringList pictures;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (!line.isEmpty())
            pictures << host::files::windowsPath(line);
    }
    ResizeAllRun run(50, 100, false);
    run.ResizeAll(pictures);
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

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::string(argv[1]) == "--run") {
        const char* listFile = argv[2];
        QGuiApplication app(argc, argv);
        return runResizeAll(listFile);
    }
    const int pictures = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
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

    const int threads = host::gfx::usableCores();
    std::printf("%d pictures, our threads: %d, %d runs each; seconds for the whole list, median "
                "(least-most), and pictures a second\n\n",
                pictures, threads, runs);
    std::printf("%-26s %-36s %-36s %-36s %-36s\n", "threads", "ours (Resize All)",
                "mogrify Catrom 50%", "vips resize 0.5 cubic, in turn", "xargs -P N vips resize");
    std::printf("%s\n", std::string(164, '-').c_str());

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
        Samples ours, imageMagick, vips, vipsParallel;
    };
    // The list of bare names, for xargs in the input folder.
    const std::string namesFile = base + "/names.txt";
    {
        QFile names(QString::fromStdString(namesFile));
        std::string text;
        for (int i = 0; i < pictures; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "photo%03d.jpg\n", i);
            text += name;
        }
        if (!names.open(QIODevice::WriteOnly) || names.write(text.c_str()) < 0)
            return 1;
    }
    const std::string mogrify = toolProgram("mogrify"), vipsProgram = toolProgram("vips");
    const std::string vipsOptions = "[Q=100,no_subsample]";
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
        if (!mogrify.empty()) {
            std::vector<std::string> im = {
                mogrify, "-path",    imOut, "-filter",          "Catrom", "-resize",
                "50%",   "-quality", "100", "-sampling-factor", "1x1"};
            im.insert(im.end(), files.begin(), files.end());
            imageMagick = timeRuns(runs, clean, [&] { return runQuietly(command(im)) == 0; });
        }
        Samples vips, vipsParallel;
        if (!vipsProgram.empty()) {
            vips = timeRuns(runs, clean, [&] {
                for (int i = 0; i < pictures; ++i) {
                    char name[48];
                    std::snprintf(name, sizeof name, "/photo%03d.jpg", i);
                    if (runQuietly(command({vipsProgram, "resize", files[size_t(i)],
                                            vipsOut + name + vipsOptions, "0.5", "--kernel",
                                            "cubic"})) != 0)
                        return false;
                }
                return true;
            });
            // The same work spread over as many processes as ours has threads.
            if (mode.prefix.empty()) {
                vipsParallel = timeRuns(runs, clean, [&] {
                    return runQuietly({"xargs", "-a", namesFile, "-P", std::to_string(threads),
                                       "-I{}", vipsProgram, "resize", input + "/{}",
                                       vipsOut + "/{}" + vipsOptions, "0.5", "--kernel",
                                       "cubic"}) == 0 &&
                           QDir(QString::fromStdString(vipsOut)).count() == uint(pictures) + 2;
                });
            }
        }
        std::printf("%-26s %-36s %-36s %-36s %-36s\n", mode.name, cell(ours, pictures).c_str(),
                    cell(imageMagick, pictures).c_str(), cell(vips, pictures).c_str(),
                    cell(vipsParallel, pictures).c_str());
        rows.push_back({mode.name, ours, imageMagick, vips, vipsParallel});
        std::fflush(stdout);
    }
    std::printf("\nResize All of %d pictures against each tool, whole process:\n", pictures);
    for (const Row& row : rows) {
        const std::string what = std::string("Resize All of the list, ") + row.threads + " threads";
        printRatio(what.c_str(), row.ours, "mogrify -filter Catrom -resize 50%", row.imageMagick);
        printRatio(what.c_str(), row.ours, "vips resize 0.5 cubic, in turn", row.vips);
        if (!row.vipsParallel.empty()) {
            const std::string parallel =
                "xargs -P " + std::to_string(threads) + " vips resize 0.5 cubic";
            printRatio(what.c_str(), row.ours, parallel.c_str(), row.vipsParallel);
        }
    }
    // The first picture once more through each, untimed, for its pixels.
    clean();
    const std::string firstList = base + "/first.txt";
    {
        QFile first(QString::fromStdString(firstList));
        if (!first.open(QIODevice::WriteOnly) || first.write((files[0] + "\n").c_str()) < 0)
            return 1;
    }
    runQuietly({argv[0], "--run", firstList});
    if (!mogrify.empty())
        runQuietly({mogrify, "-path", imOut, "-filter", "Catrom", "-resize", "50%", "-quality",
                    "100", "-sampling-factor", "1x1", files[0]});
    if (!vipsProgram.empty())
        runQuietly({vipsProgram, "resize", files[0], vipsOut + "/photo000.jpg" + vipsOptions, "0.5",
                    "--kernel", "cubic"});
    const QString copy = work + QStringLiteral("/_T_photo000.jpg");
    if (QFile::exists(copy)) {
        const QImage ourPicture(copy);
        std::printf("\nphoto000 against mogrify's: %s\n",
                    describe(differenceOf(ourPicture,
                                          QImage(QString::fromStdString(imOut) +
                                                 QStringLiteral("/photo000.jpg")),
                                          8))
                        .c_str());
        std::printf("photo000 against vips': %s\n",
                    describe(differenceOf(ourPicture,
                                          QImage(QString::fromStdString(vipsOut) +
                                                 QStringLiteral("/photo000.jpg")),
                                          8))
                        .c_str());
    } else {
        std::printf("\n(our copy of photo000 was not found: no output check)\n");
    }
    if (!vipsProgram.empty()) {
        const Samples start = timeRuns(
            5, [] {},
            [&] {
                return runQuietly({vipsProgram, "--version"}) == 0;
            });
        std::printf("\n(vips's process start: %.3f s, %d of them in each vips run)\n",
                    start.median() / 1000, pictures);
    }
    return 0;
}
