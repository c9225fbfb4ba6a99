// Burning a 2 GB folder onto a pseudo-drive against xorriso making the
// same image, in one run. The folder is 8 folders of 50 files of 5 MB of
// noise each (no two files share bytes), with blanks in their names.
// Compared side by side:
//   ours:   BurnFolderToDisc onto "stdio:FILE" in this process, as the
//           wizard's run does it (libisofs's writer thread feeding libburn's);
//   theirs: `xorriso -as mkisofs -iso-level 3 -J -joliet-long -r -o FILE`
//           of the same folder, a whole process (its start, a few ms, is not
//           subtracted), the same libraries underneath.
// Both write ISO 9660 level 3 with Joliet long names and Rock Ridge with
// readable modes, and both flush the file to its disk once, at the end
// (`--stdio_sync end`; ours always does). The source is in the page cache
// after the warm-up round, which is not counted; removing the last round's
// image is not timed. The sides alternate their order each round; medians
// with min and max of the rounds.

#include "BenchFigures.h"
#include "DiscBurning.h"
#include "ProcessRun.h"
#include "files/DriveMap.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <string>

namespace {

constexpr int folderCount = 8;
constexpr int filesPerFolder = 50;
constexpr int fileSize = 5'000'000;
constexpr int rounds = 7;

// Reports nothing: the figures are the only output.
struct QuietReport final : DiscRunReport {
    QString failure;
    void ShowStatus(const QString&) override {}
    void ShowResult(const QString& text) override { failure = text; }
    void PostProgress(int) override {}
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString base = QDir::tempPath() + QStringLiteral("/orvane-bench-burn");
    QDir(base).removeRecursively();
    const QString source = base + QStringLiteral("/drive_c/Holiday");
    qputenv("ORVANE_ROOT", QFile::encodeName(base));
    host::DriveMap::instance().reload();

    QByteArray bytes(fileSize, '\0');
    for (int folder = 0; folder < folderCount; ++folder) {
        const QString path = source + QStringLiteral("/day %1").arg(folder + 1);
        QDir().mkpath(path);
        for (int file = 0; file < filesPerFolder; ++file) {
            QRandomGenerator(quint32(folder * filesPerFolder + file + 1))
                .fillRange(reinterpret_cast<quint32*>(bytes.data()), fileSize / 4);
            QFile out(path + QStringLiteral("/picture %1.jpg").arg(file + 1));
            out.open(QIODevice::WriteOnly);
            out.write(bytes);
        }
    }
    const double gigabytes = double(folderCount) * filesPerFolder * fileSize / 1e9;
    std::printf("folder: %d files, %.2f GB; one burn at a time each side (libisofs and libburn "
                "each on a thread of their own); %d rounds after a warm-up\n",
                folderCount * filesPerFolder, gigabytes, rounds);

    const QString ourImage = base + QStringLiteral("/ours.iso");
    const QString theirImage = base + QStringLiteral("/theirs.iso");
    auto ours = [&] {
        QuietReport report;
        std::atomic<bool> stop{false};
        const BurnRequest request{QStringLiteral("stdio:") + ourImage,
                                  QStringLiteral("C:\\Holiday"), QStringLiteral("Holiday"),
                                  DiscFolder::Root};
        if (!BurnFolderToDisc(host::burn::burner(), request, report, stop))
            std::fprintf(stderr, "burn failed: %s\n", qPrintable(report.failure));
    };
    const std::vector<std::string> xorriso{"xorriso",
                                           "-as",
                                           "mkisofs",
                                           "-iso-level",
                                           "3",
                                           "-J",
                                           "-joliet-long",
                                           "-r",
                                           "-V",
                                           "Holiday",
                                           "--stdio_sync",
                                           "end",
                                           "-o",
                                           QFile::encodeName(theirImage).toStdString(),
                                           QFile::encodeName(source).toStdString()};
    bool theirsRan = true;
    auto theirs = [&] {
        if (runQuietly(xorriso) != 0)
            theirsRan = false;
    };
    auto after = [](const QString& image, const std::function<void()>& work) {
        QFile::remove(image);
        return elapsedMs(work);
    };

    Samples oursSamples, theirSamples;
    after(ourImage, ours);
    after(theirImage, theirs);
    for (int r = 0; r < rounds && theirsRan; ++r) {
        if (r % 2 == 0) {
            oursSamples.add(after(ourImage, ours));
            theirSamples.add(after(theirImage, theirs));
        } else {
            theirSamples.add(after(theirImage, theirs));
            oursSamples.add(after(ourImage, ours));
        }
    }
    if (!theirsRan) {
        theirSamples = Samples();
        for (int r = 0; r < rounds; ++r)
            oursSamples.add(after(ourImage, ours));
    }
    std::printf("  images: ours %.0f MB, theirs %.0f MB\n",
                double(QFileInfo(ourImage).size()) / 1e6,
                double(QFileInfo(theirImage).size()) / 1e6);
    printRatio("burn a 2 GB folder to a pseudo-drive", oursSamples, "xorriso -as mkisofs",
               theirSamples);
    QDir(base).removeRecursively();
    return 0;
}
