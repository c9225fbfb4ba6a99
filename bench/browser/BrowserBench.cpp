// How fast the picture browser searches a drive and shows a selection,
// side by side with the standard tools on the same files in the same run:
//   the search of 100,000 files in 10,000 folders with a date window that no
//   file meets, so that it looks at every file as find does, against
//   `find -printf '%s %T@\n'`, which reads each file's size and date as the
//   filter does: in this process against find less its start, and as a
//   whole process of ours doing the one search against find's process;
//   the search with the filter as it is, which stops at each folder's first
//   picture (not the same work as find's: beside `find -type d`, which only
//   walks);
//   the decoding and scaling of four 24-megapixel JPEGs for the preview and
//   the thumbnails against `vipsthumbnail` of the same four pictures, at each
//   side's own thread count and again with both held to one CPU, and as
//   whole processes;
//   the browser's own paint of a selection.
// The search runs on one thread. Medians with min and max, the sides
// alternated. The generated files are kept in the temporary folder between
// runs.
#include "BenchFigures.h"
#include "CPictureBrowserDlg.h"
#include "CPictureFilter.h"
#include "FolderSearch.h"
#include "PathParts.h"
#include "PictureCache.h"
#include "ProcessRun.h"
#include "files/DriveMap.h"
#include "system/Application.h"
#include "ui/ModalScript.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sched.h>
#include <string>
#include <vector>

namespace {

constexpr int kTopFolders = 100;
constexpr int kSubfolders = 99; // 100 + 100 x 99 = 10,000 folders
constexpr int kFilesPerFolder = 10;
constexpr int kPictureCount = 4;

QString benchFolder() {
    return QDir::tempPath() + QStringLiteral("/orvane-bench-browser");
}

void generateTree(const QString& tree) {
    if (QFile::exists(tree + QStringLiteral("/.complete")))
        return;
    std::printf("generating %d folders with %d files...\n", kTopFolders * (kSubfolders + 1),
                kTopFolders * (kSubfolders + 1) * kFilesPerFolder);
    QDir().mkpath(tree);
    auto fill = [](const QString& folder) {
        QDir().mkpath(folder);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            // Mostly pictures by name; every tenth file is something else.
            const QString name = f == 9 ? QStringLiteral("notes%1.txt").arg(f)
                                        : QStringLiteral("IMG_%1.jpg").arg(f, 4, 10, QChar(u'0'));
            QFile file(folder + u'/' + name);
            file.open(QIODevice::WriteOnly);
            file.write("x");
        }
    };
    for (int t = 0; t < kTopFolders; ++t) {
        const QString top = tree + QStringLiteral("/Album %1").arg(t, 3, 10, QChar(u'0'));
        fill(top);
        for (int s = 0; s < kSubfolders; ++s)
            fill(top + QStringLiteral("/Day %1").arg(s, 2, 10, QChar(u'0')));
    }
    QFile(tree + QStringLiteral("/.complete")).open(QIODevice::WriteOnly);
}

// A 6000 x 4000 picture with the texture of a photograph, so its JPEG has
// the size and the entropy of one.
void generatePictures(const QString& folder) {
    QDir().mkpath(folder);
    for (int i = 0; i < kPictureCount; ++i) {
        const QString path = folder + QStringLiteral("/photo%1.jpg").arg(i);
        if (QFile::exists(path))
            continue;
        std::printf("generating %s...\n", qPrintable(path));
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient gradient(0, 0, 6000, 4000);
        gradient.setColorAt(0, QColor::fromHsv(60 * i, 150, 230));
        gradient.setColorAt(1, QColor::fromHsv(60 * i + 120, 200, 90));
        painter.fillRect(image.rect(), gradient);
        painter.end();
        QRandomGenerator random(i + 1);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int noise = int(random.bounded(24u)) - 12;
                const QRgb c = row[x];
                row[x] =
                    qRgb(std::clamp(qRed(c) + noise, 0, 255), std::clamp(qGreen(c) + noise, 0, 255),
                         std::clamp(qBlue(c) + noise, 0, 255));
            }
        }
        QImageWriter writer(path, "jpg");
        writer.setQuality(90);
        writer.write(image);
    }
}

void runTool(const QString& program, const QStringList& arguments) {
    std::vector<std::string> command = {program.toStdString()};
    for (const QString& argument : arguments)
        command.push_back(argument.toStdString());
    const int exitCode = runQuietly(command);
    if (exitCode != 0)
        std::printf("  %s failed (exit code %d)\n", qPrintable(program), exitCode);
}

// A tool's start, measured on its own so that it can be taken off.
double startOf(const QString& program, const QStringList& arguments) {
    return timeRuns(5, [&] { runTool(program, arguments); }).median();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir machine;
    qputenv("ORVANE_ROOT", QFile::encodeName(machine.path()));
    const QString tree = benchFolder() + QStringLiteral("/tree");
    const QString photos = benchFolder() + QStringLiteral("/photos");
    {
        QFile ini(machine.path() + QStringLiteral("/drives.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("D=" + QFile::encodeName(tree) + "\nE=" + QFile::encodeName(photos) + "\n");
    }
    auto application = host::system::createApplication(argc, argv);
    host::DriveMap::instance().reload();
    generateTree(tree);
    generatePictures(photos);
    const int runs = 7;

    std::printf("\nSearch of D:\\ (%d folders, %d files), one thread:\n",
                kTopFolders * (kSubfolders + 1), kTopFolders * (kSubfolders + 1) * kFilesPerFolder);
    ViewerSettingsFile storedSettings;
    CPictureFilter filter(storedSettings);
    // A date window that no file meets: every file of every folder is looked
    // at, as find looks at each, and nothing is found.
    CPictureFilter nothingPasses(storedSettings);
    nothingPasses.searchSettings.useDate = true;
    nothingPasses.searchSettings.toYear = 1970;
    nothingPasses.searchSettings.toMonth = 1;
    nothingPasses.searchSettings.toDay = 1;
    int found = 0;
    auto searchWith = [&](const CPictureFilter& chosen) {
        FolderSearch folders([&](const QString& path, const host::files::FolderEntry& entry) {
            return !GetFileNamePart(path).isEmpty() && chosen.Matches(path, QString(), entry);
        });
        folders.countFolders(QStringLiteral("D:\\"), {});
        found = folders.scanFolders(QStringLiteral("D:\\"), {}, [](const QString&) {});
    };
    auto search = [&] { searchWith(filter); };
    QStringList pictures;
    QStringList linuxPictures;
    for (int i = 0; i < kPictureCount; ++i) {
        pictures << QStringLiteral("E:\\photo%1.jpg").arg(i);
        linuxPictures << photos + QStringLiteral("/photo%1.jpg").arg(i);
    }
    auto prepare = [&] {
        PictureCache cache(640, 96);
        cache.prepare(pictures);
        for (const QString& path : pictures) {
            cache.scaledPicture(path, QSize(640, 427));
            cache.scaledPicture(path, QSize(96, 96));
        }
    };
    // One search alone, for counting its system calls (strace -c) or
    // timing the whole process beside find's; --nothing-passes with the
    // date window that every file fails; --start-only stops before it, so
    // the process's own start can be told apart; --prepare-once decodes and
    // scales the four pictures once, as the browser shows them.
    const QStringList options = QCoreApplication::arguments();
    if (options.contains(QStringLiteral("--start-only")))
        return 0;
    if (options.contains(QStringLiteral("--prepare-once"))) {
        prepare();
        return 0;
    }
    if (options.contains(QStringLiteral("--search-once"))) {
        const bool none = options.contains(QStringLiteral("--nothing-passes"));
        const double ms = elapsedMs([&] { searchWith(none ? nothingPasses : filter); });
        std::printf("  the search alone: %.2f ms (%d folders found)\n", ms, found);
        return 0;
    }
    const double findStart = startOf(QStringLiteral("find"), {QStringLiteral("--version")});
    auto findEveryFile = [&] {
        runTool(QStringLiteral("find"),
                {tree, QStringLiteral("-printf"), QStringLiteral("%s %T@\\n")});
    };
    const QString self = QCoreApplication::applicationFilePath();
    // The headline: both sides look at every file. In process, then ours as
    // a process doing the one search against find's whole process.
    Samples everyFile, findAgain;
    timePaired(
        runs, [&] { searchWith(nothingPasses); }, findEveryFile, &everyFile, &findAgain);
    std::printf("  (find's own start, %.2f ms, is taken off its in-process figures)\n", findStart);
    printRatio("search, every file looked at (none passes)", everyFile, "find -printf '%s %T@\\n'",
               findAgain.minus(findStart));
    std::printf("  (%d folders found)\n", found);
    Samples everyFileProcess, findProcess;
    timePaired(
        runs,
        [&] {
            runTool(self, {QStringLiteral("--search-once"), QStringLiteral("--nothing-passes")});
        },
        findEveryFile, &everyFileProcess, &findProcess);
    printRatio("the same, whole process", everyFileProcess, "find -printf '%s %T@\\n'",
               findProcess);
    Samples oursStart, findStartOnly;
    timePaired(
        runs, [&] { runTool(self, {QStringLiteral("--start-only")}); },
        [&] { runTool(QStringLiteral("find"), {QStringLiteral("--version")}); }, &oursStart,
        &findStartOnly);
    printRatio("  of which the process's start", oursStart, "find --version", findStartOnly);

    // Not the same work: the filter's search stops at each folder's first
    // picture, where find reads every file.
    Samples ours, findPrintf, walk;
    timePaired(runs, search, findEveryFile, &ours, &findPrintf);
    walk = timeRuns(runs, [&] {
        runTool(QStringLiteral("find"), {tree, QStringLiteral("-type"), QStringLiteral("d")});
    });
    printFigure("filter's search, stops at first pictures", ours);
    printRatio("", ours, "find -type d (walks folders only)", walk.minus(findStart));
    std::printf("  (%d folders found)\n", found);

    CPictureBrowserDlg::SetSearchSweepPause(0);
    host::ui::ModalScript::enable(
        [](const QString& what) { std::printf("  unanswered: %s\n", qPrintable(what)); });
    {
        KnownDrives knownDrives;
        CPictureBrowserDlg browser(storedSettings, knownDrives);
        const Samples drive = timeRuns(runs, [&] { browser.SearchDrive(QStringLiteral("D:\\")); });
        printFigure("SearchDrive with its popup (first pictures)", drive);
    }

    if (QCoreApplication::arguments().contains(QStringLiteral("--search-only")))
        return 0;
    std::printf("\nFour 6000 x 4000 JPEGs shown in the browser:\n");
    const QString thumbnails = machine.path() + QStringLiteral("/vips");
    QDir().mkpath(thumbnails);
    QStringList vipsArguments = linuxPictures;
    vipsArguments << QStringLiteral("-s") << QStringLiteral("640") << QStringLiteral("-o")
                  << thumbnails + QStringLiteral("/%s.jpg");
    const double vipsStart =
        startOf(QStringLiteral("vipsthumbnail"), {QStringLiteral("--version")});
    Samples prepared, vips;
    timePaired(
        runs, prepare, [&] { runTool(QStringLiteral("vipsthumbnail"), vipsArguments); }, &prepared,
        &vips);
    std::printf("  (vipsthumbnail's own start, %.2f ms, is taken off its figures)\n", vipsStart);
    printRatio("decode and scale, a thread per picture (4)", prepared,
               "vipsthumbnail -s 640 (its own threads)", vips.minus(vipsStart));
    Samples preparedProcess, vipsProcess;
    timePaired(
        runs, [&] { runTool(self, {QStringLiteral("--prepare-once")}); },
        [&] { runTool(QStringLiteral("vipsthumbnail"), vipsArguments); }, &preparedProcess,
        &vipsProcess);
    printRatio("the same, whole process", preparedProcess, "vipsthumbnail -s 640 (its own threads)",
               vipsProcess);
    // Both held to the first CPU: ours by its affinity, the tool by taskset.
    cpu_set_t all;
    sched_getaffinity(0, sizeof all, &all);
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(0, &first);
    sched_setaffinity(0, sizeof first, &first);
    Samples pinned, vipsPinned;
    QStringList pinnedArguments = {QStringLiteral("-c"), QStringLiteral("0"),
                                   QStringLiteral("vipsthumbnail")};
    pinnedArguments << vipsArguments;
    timePaired(
        runs, prepare, [&] { runTool(QStringLiteral("taskset"), pinnedArguments); }, &pinned,
        &vipsPinned);
    sched_setaffinity(0, sizeof all, &all);
    printRatio("the same, on one CPU", pinned, "taskset -c 0 vipsthumbnail -s 640",
               vipsPinned.minus(vipsStart));

    {
        KnownDrives knownDrives;
        CPictureBrowserDlg browser(storedSettings, knownDrives);
        browser.AddSavedFolders({QStringLiteral("E:\\")});
        host::ui::ModalScript::expect<CPictureBrowserDlg>([&](CPictureBrowserDlg& b) {
            // E:\ is a drive root, so it is its own entry only as a saved folder.
            const double first = elapsedMs([&] { b.grab(); });
            b.SelectNext(RowStep::One);
            b.SelectNext(RowStep::One);
            const double step = elapsedMs([&] { b.grab(); });
            const Samples again = timeRuns(runs, [&] { b.grab(); });
            std::printf("  %-46s %9.2f ms (once)\n", "first paint of a folder (3 new pictures)",
                        first);
            std::printf("  %-46s %9.2f ms (once)\n", "paint after a step (1 new picture)", step);
            printFigure("paint of pictures already decoded", again);
            std::printf("  (%d decodes in all)\n", b.pictureArea().cache().decodeCount());
        });
        browser.DoModal();
    }
    return 0;
}
