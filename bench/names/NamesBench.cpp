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
//
// Every figure is the median of the samples, with the minimum and maximum.

#include "BenchFigures.h"
#include "ProcessRun.h"
#include "files/DriveMap.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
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
    std::printf("creating %d files in one empty folder, whole process (%d runs):\n", kCreated,
                createRuns());
    printFigure(sides[0].label, sides[0].times);
    for (const Side& side : sides) {
        if (side.mode)
            printRatio(side.label, side.times, sides[0].label, sides[0].times);
    }
    QDir(base).removeRecursively();
}

} // namespace

int main(int argc, char** argv) {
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
    return 0;
}
