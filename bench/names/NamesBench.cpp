// What a name costs the drive map in a big folder, in one run:
//
// 1. Lookups, in-process, at 100, 1,000 and 10,000 files in one folder: an
//    existing name in its own case, the same name in another case, and a
//    name that does not exist (a different one each time, as every save,
//    copy and new page into the folder asks), one lookup at a time
//    through host::files::linuxPath, in milliseconds; 2,000 per sample.
// 2. Creating 10,000 files in one empty folder, whole process against whole
//    process, against touch of the same names (one process, every name on
//    its command line). This program runs again twice: as "--create-open"
//    doing what touch does to each file (open with O_CREAT, set the time,
//    close) after resolving its Windows path through the file layer, so the
//    two differ by the drive map's work alone; and as "--copy", each file
//    copied from an empty file through host::files::copyFile (both paths
//    resolved, never replacing, the time kept), the way the program makes a
//    file that is not written whole. One thread each; the three alternate,
//    each into a fresh folder.
// 3. Growth: the first lookup of a name in another case in a folder of
//    100,000 files, which reads the folder into the index (this program
//    again, "--first-lookup", a process a sample, the lookup alone timed)
//    beside its floor, the same folder's names read with readdir alone
//    ("--list"), the two alternated; and a collection of a million files in
//    2,000 folders of 500 ("--collection"): a name in another case looked
//    up in every folder, twice over, with the time of each pass, the
//    folders whose names stay kept and the memory the process gains
//    (malloc's bytes in use), with the index's own budget and with one too
//    small for the collection, so that folders give way.
//
// Every figure is the median of the samples, with the minimum and maximum.

#include "BenchFigures.h"
#include "ProcessRun.h"
#include "files/DriveMap.h"
#include "files/Files.h"
#include "files/FolderNameIndex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files = host::files;

namespace {

constexpr int kSamples = 9;
// NAMES_BENCH_LOOKUPS and NAMES_BENCH_CREATE_RUNS make the run shorter
// where a lookup lists the whole folder (the code of old took minutes).
int lookupsPerSample() {
    const int lookups = qEnvironmentVariableIntValue("NAMES_BENCH_LOOKUPS");
    return lookups > 0 ? lookups : 2000;
}
constexpr int kCreated = 10000;
int createRuns() {
    const int runs = qEnvironmentVariableIntValue("NAMES_BENCH_CREATE_RUNS");
    return runs > 0 ? runs : 7;
}

QString fileName(int i) {
    return QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QChar(u'0'));
}

// Milliseconds per lookup of the names the function gives.
Samples timeLookups(const std::function<QString(int)>& nameOf) {
    Samples samples;
    int counter = 0;
    for (int s = 0; s < kSamples; ++s) {
        samples.add(elapsedMs([&] {
                        for (int i = 0; i < lookupsPerSample(); ++i) {
                            if (files::linuxPath(nameOf(counter++)).isEmpty())
                                std::printf("lookup failed\n");
                        }
                    }) /
                    lookupsPerSample());
    }
    return samples;
}

void lookups() {
    for (int count : {100, 1000, 10000}) {
        const QString folder = QStringLiteral("C:\\Lookup %1").arg(count);
        const QString linux = files::linuxPath(folder);
        QDir(linux).removeRecursively();
        QDir().mkpath(linux);
        for (int i = 0; i < count; ++i) {
            QFile file(linux + u'/' + fileName(i));
            file.open(QIODevice::WriteOnly);
        }
        std::printf("%d files in one folder, per lookup:\n", count);
        const QString prefix = folder + u'\\';
        const Samples exact = timeLookups([&](int i) { return prefix + fileName(i % count); });
        const Samples otherCase =
            timeLookups([&](int i) { return prefix + fileName(i % count).toLower(); });
        const Samples missing =
            timeLookups([&](int i) { return prefix + QStringLiteral("new %1.jpg").arg(i); });
        printFigure("existing name, exact case", exact);
        printRatio("existing name, other case", otherCase, "existing name, exact case", exact);
        printRatio("missing name", missing, "existing name, exact case", exact);
        QDir(linux).removeRecursively();
    }
}

int openFiles(const QString& windowsFolder, int count) {
    for (int i = 0; i < count; ++i) {
        QString linux;
        const QString target = windowsFolder + u'\\' + fileName(i);
        if (!files::detail::resolveFor(target, files::detail::Access::Create, &linux).ok())
            return 1;
        const int fd = ::open(QFile::encodeName(linux).constData(),
                              O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0 || ::futimens(fd, nullptr) != 0 || ::close(fd) != 0)
            return 1;
    }
    return 0;
}

int copyFiles(const QString& windowsFolder, int count) {
    const QString empty = windowsFolder + QStringLiteral("\\..\\empty.source");
    for (int i = 0; i < count; ++i) {
        const QString target = windowsFolder + u'\\' + fileName(i);
        if (!files::copyFile(empty, target, files::CopyMode::FailIfExists).ok())
            return 1;
    }
    return 0;
}

double millisecondsOfRun(const std::vector<std::string>& command) {
    return elapsedMs([&] {
        if (runQuietly(command) != 0)
            std::printf("run failed: %s\n", command[0].c_str());
    });
}

void creation(const char* self) {
    const QString base = files::linuxPath(QStringLiteral("C:\\Create"));
    QDir(base).removeRecursively();
    QDir().mkpath(base);
    QFile(base + QStringLiteral("/empty.source")).open(QIODevice::WriteOnly);
    struct Side {
        const char* label;
        const char* mode; // nullptr: touch
        QString folder;
        Samples times;
    } sides[] = {
        {"touch of the same names", nullptr, QStringLiteral("touch"), {}},
        {"file layer + open/futimens/close", "--create-open", QStringLiteral("open"), {}},
        {"file layer copyFile (empty file)", "--copy", QStringLiteral("copy"), {}},
    };
    for (int run = 0; run < createRuns(); ++run) {
        for (int k = 0; k < 3; ++k) {
            Side& side = sides[(run + k) % 3];
            const QString folder = base + u'/' + side.folder;
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            std::vector<std::string> command;
            if (!side.mode) {
                command.push_back("touch");
                for (int i = 0; i < kCreated; ++i)
                    command.push_back((folder + u'/' + fileName(i)).toStdString());
            } else {
                command = {self, side.mode, ("C:\\Create\\" + side.folder).toStdString(),
                           std::to_string(kCreated)};
            }
            side.times.add(millisecondsOfRun(command));
            if (QDir(folder).count() != uint(kCreated) + 2)
                std::printf("%s made %u files\n", side.label, QDir(folder).count() - 2);
        }
    }
    // Each side's start alone: this program making no file, touch making one.
    const QString startFolder = base + QStringLiteral("/start");
    QDir().mkpath(startFolder);
    const std::string oneFile = (startFolder + QStringLiteral("/one.jpg")).toStdString();
    const std::vector<Samples> starts = timeAlternated(
        createRuns(),
        {[&] {
             return runQuietly({self, "--create-open", "C:\\Create\\start", "0"}) == 0;
         },
         [&] {
             return runQuietly({"touch", oneFile}) == 0;
         }});
    std::printf("creating %d files in one empty folder, whole process (%d runs):\n", kCreated,
                createRuns());
    printFigure(sides[0].label, sides[0].times);
    for (const Side& side : sides) {
        if (side.mode)
            printRatio(side.label, side.times, sides[0].label, sides[0].times);
    }
    printRatio("  the process's start (no file; touch: one)", starts[0], "touch", starts[1]);
    const Samples touchWork = sides[0].times.minus(starts[1].median());
    for (const Side& side : sides) {
        if (side.mode) {
            const std::string what = std::string("  ") + side.label + ", each start taken off";
            printRatio(what.c_str(), side.times.minus(starts[0].median()),
                       "touch, its start taken off", touchWork);
        }
    }
    QDir(base).removeRecursively();
}

// Files made with the kernel's calls alone, so that making a million costs
// seconds.
bool makeEmptyFiles(const QString& folder, int count, const char* prefix) {
    QDir().mkpath(folder);
    const int dir = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (dir < 0)
        return false;
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s_%05d.JPG", prefix, i);
        const int fd = ::openat(dir, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        ok = fd >= 0 && ::close(fd) == 0;
    }
    ::close(dir);
    return ok;
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

// The child: one lookup of a name in another case in the folder.
int firstLookup(const QString& windowsFolder) {
    const QString asked = windowsFolder + QStringLiteral("\\img_00007.jpg");
    QString found;
    const double ms = elapsedMs([&] { found = files::linuxPath(asked); });
    if (!found.endsWith(QStringLiteral("IMG_00007.JPG")))
        return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

// The child: the floor of the first lookup, the folder's names read alone.
int listFolder(const char* linuxFolder) {
    long names = 0;
    const double ms = elapsedMs([&] {
        if (DIR* dir = ::opendir(linuxFolder)) {
            while (::readdir(dir))
                ++names;
            ::closedir(dir);
        }
    });
    if (names == 0)
        return 1;
    std::printf("%.3f\n", ms);
    return 0;
}

// The child: every folder of the collection looked up twice over, the
// index held to a budget (0: its own).
int collectionLookups(const QString& windowsRoot, int folders, std::size_t budget) {
    if (budget > 0)
        files::setFolderIndexBudget(budget);
    const std::size_t before = heapInUse();
    double passes[2] = {};
    for (double& pass : passes) {
        pass = elapsedMs([&] {
            for (int f = 0; f < folders; ++f) {
                const QString asked =
                    windowsRoot +
                    QStringLiteral("\\Roll %1\\r%2_00321.jpg").arg(f, 4, 10, QChar(u'0')).arg(f);
                if (!files::linuxPath(asked).endsWith(QStringLiteral("_00321.JPG")))
                    std::printf("lookup failed: %s\n", qPrintable(asked));
            }
        });
    }
    std::printf("%.1f %.1f %d %zu\n", passes[0], passes[1], files::keptFolderIndexCount(),
                heapInUse() - before);
    return 0;
}

void growth(const char* self) {
    QTemporaryDir place;
    const QString big = place.path() + QStringLiteral("/big");
    std::printf("growth: making a folder of 100,000 files and a collection of 1,000,000...\n");
    if (!makeEmptyFiles(big, 100000, "IMG"))
        return;
    const QString collection = place.path() + QStringLiteral("/collection");
    constexpr int kFolders = 2000, kPerFolder = 500;
    for (int f = 0; f < kFolders; ++f) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "R%d", f);
        if (!makeEmptyFiles(collection + QStringLiteral("/Roll %1").arg(f, 4, 10, QChar(u'0')),
                            kPerFolder, prefix))
            return;
    }
    const std::string bigWindows = files::windowsPath(big).toStdString();
    const std::string bigLinux = big.toStdString();
    std::printf("a folder of 100,000 files, a process a lookup:\n");
    // The children time themselves, the lookup or the listing alone; which
    // goes first turns each run.
    Samples lookup, listing;
    for (int run = 0; run < createRuns(); ++run) {
        for (int k = 0; k < 2; ++k) {
            if ((run + k) % 2 == 0)
                lookup.add(std::atof(outputOf({self, "--first-lookup", bigWindows}).c_str()));
            else
                listing.add(std::atof(outputOf({self, "--list", bigLinux}).c_str()));
        }
    }
    printRatio("first other-case lookup", lookup, "readdir of the folder alone", listing);

    const struct {
        const char* label;
        std::size_t budget;
    } budgets[] = {{"the index's own budget", 0}, {"a budget of 8 MB", std::size_t(8) << 20}};
    for (const auto& budget : budgets) {
        Samples passOne, passTwo;
        int kept = 0;
        std::size_t gained = 0;
        for (int run = 0; run < 3; ++run) {
            const std::string line =
                outputOf({self, "--collection", files::windowsPath(collection).toStdString(),
                          std::to_string(kFolders), std::to_string(budget.budget)});
            double one = 0, two = 0;
            if (std::sscanf(line.c_str(), "%lf %lf %d %zu", &one, &two, &kept, &gained) != 4)
                return;
            passOne.add(one);
            passTwo.add(two);
        }
        std::printf("a million files in %d folders of %d, a name in another case in each; %s:\n",
                    kFolders, kPerFolder, budget.label);
        printFigure("first pass over every folder", passOne);
        printRatio("second pass", passTwo, "first pass", passOne);
        std::printf("  %-46s %26d\n", "folders kept after both passes", kept);
        std::printf("  %-46s %23.1f MB\n", "memory the index took (malloc, in use)", gained / 1e6);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--first-lookup")
        return firstLookup(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--list")
        return listFolder(argv[2]);
    if (argc == 5 && std::string(argv[1]) == "--collection")
        return collectionLookups(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]),
                                 std::size_t(std::atoll(argv[4])));
    if (argc == 4 && std::string(argv[1]) == "--create-open")
        return openFiles(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc == 4 && std::string(argv[1]) == "--copy")
        return copyFiles(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    QTemporaryDir root;
    qputenv("ORVANE_ROOT", QFile::encodeName(root.path()));
    host::DriveMap::instance().reload();
    std::printf("ORVANE_ROOT %s (one thread)\n", qPrintable(root.path()));
    lookups();
    creation(argv[0]);
    growth(argv[0]);
    return 0;
}
