// Writing and extracting a 500 MB album against cp of the same files, in one
// run. The album is 100 distinct generated 24-bit BMP pictures of about
// 5 MB each (noise, so no two share bytes). Compared side by side:
//   write:   CSfxWriter::Create of the 100 files against `cp` of the same
//            100 files into an empty folder;
//   extract: CSfxWriter::ExtractFrom of that album into a fresh folder
//            against `cp` of the 100 files into an empty folder again;
// each in this process (one thread), and as a whole process of ours doing
// the one job (this program again, "--job", one thread). cp is a whole
// process; its start (about a millisecond) is not subtracted.
// Neither side syncs to disk; the files are in the page cache (warm) after
// the first round, which is not counted. Removing a round's output is not
// timed on either side. The sides alternate their order
// every round; medians with min and max of the rounds. The extracted files
// are checked equal to their sources.
#include "BenchFigures.h"
#include "CSfxWriter.h"
#include "ProcessRun.h"
#include "files/DriveMap.h"
#include "files/Files.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int pictureCount = 100;
constexpr int width = 1280, height = 1365; // 1280 x 1365 x 3 = 5.2 MB
constexpr int rounds = 7;

QByteArray bmp(quint32 seed) {
    const int row = width * 3;
    const int pixels = row * height;
    QByteArray b(54 + pixels, '\0');
    char* p = b.data();
    p[0] = 'B';
    p[1] = 'M';
    qToLittleEndian<quint32>(quint32(b.size()), p + 2);
    qToLittleEndian<quint32>(54, p + 10);
    qToLittleEndian<quint32>(40, p + 14);
    qToLittleEndian<qint32>(width, p + 18);
    qToLittleEndian<qint32>(height, p + 22);
    qToLittleEndian<quint16>(1, p + 26);
    qToLittleEndian<quint16>(24, p + 28);
    qToLittleEndian<quint32>(quint32(pixels), p + 34);
    QRandomGenerator random(seed);
    random.fillRange(reinterpret_cast<quint32*>(p + 56), (pixels - 4) / 4);
    return b;
}

const QString kAlbum = QStringLiteral("C:\\album.exe");
const QString kOut = QStringLiteral("C:\\out");

bool writeAlbum() {
    CSfxWriter writer;
    for (int i = 0; i < pictureCount; ++i)
        writer.AddFile(QStringLiteral("C:\\src\\picture%1.bmp").arg(i, 3, 10, QChar(u'0')));
    return writer.Create(CSfxWriter::playerResourceId, kAlbum) == CSfxWriter::Done;
}

bool extractAlbum() {
    CSfxWriter reader;
    return reader.ExtractFrom(kAlbum, kOut) == CSfxWriter::Done;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The child: one job on the machine the parent made.
    if (argc == 3 && std::string(argv[1]) == "--job") {
        const std::string job = argv[2];
        if (job == "write")
            return writeAlbum() ? 0 : 1;
        if (job == "extract")
            return extractAlbum() ? 0 : 1;
        return 2;
    }
    const QString base = QDir::tempPath() + QStringLiteral("/orvane-bench-container");
    QDir(base).removeRecursively();
    QDir().mkpath(base + QStringLiteral("/drive_c/src"));
    qputenv("ORVANE_ROOT", QFile::encodeName(base));
    host::DriveMap::instance().reload();

    std::vector<std::string> cpArguments{"cp"};
    qint64 bytes = 0;
    for (int i = 0; i < pictureCount; ++i) {
        const QString name = QStringLiteral("picture%1.bmp").arg(i, 3, 10, QChar(u'0'));
        QFile f(base + QStringLiteral("/drive_c/src/") + name);
        const QByteArray data = bmp(quint32(i + 1));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        bytes += data.size();
        cpArguments.push_back(QFile::encodeName(f.fileName()).toStdString());
    }
    const double megabytes = double(bytes) / 1e6;
    std::printf("album: %d pictures, %.0f MB; one thread each side; %d rounds after a warm-up\n",
                pictureCount, megabytes, rounds);

    const QString album = kAlbum;
    auto write = [&] {
        if (!writeAlbum())
            std::fprintf(stderr, "write failed\n");
    };
    const QString copyFolder = base + QStringLiteral("/drive_c/copy");
    auto clearCopy = [&] {
        QDir(copyFolder).removeRecursively();
        QDir().mkpath(copyFolder);
    };
    auto copy = [&] {
        const QString out = copyFolder;
        std::vector<std::string> a = cpArguments;
        a.push_back(QFile::encodeName(out).toStdString());
        if (runQuietly(a) != 0)
            std::fprintf(stderr, "cp failed\n");
    };
    const QString folder = kOut;
    auto clearFolder = [&] {
        QDir(host::files::linuxPath(folder)).removeRecursively();
        if (!host::files::createFolder(folder).ok())
            std::abort();
    };
    auto extract = [&] {
        if (!extractAlbum())
            std::fprintf(stderr, "extract failed\n");
    };
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    auto job = [&](const char* name) {
        return [&self, name] {
            if (runQuietly({self, "--job", name}) != 0)
                std::fprintf(stderr, "%s failed\n", name);
        };
    };
    // Only the work itself is timed: removing the previous round's output
    // happens before the clock starts, on both sides.
    auto after = [](const std::function<void()>& prepare, const std::function<void()>& work) {
        prepare();
        return elapsedMs(work);
    };
    auto removeAlbum = [&] { QFile::remove(host::files::linuxPath(album)); };

    // Ours and cp in turn, each round starting with the other side.
    auto alternated = [&](const std::function<void()>& prepare, const std::function<void()>& work,
                          Samples* ours, Samples* copies) {
        for (int r = 0; r < rounds; ++r) {
            if (r % 2 == 0)
                ours->add(after(prepare, work));
            copies->add(after(clearCopy, copy));
            if (r % 2 == 1)
                ours->add(after(prepare, work));
        }
    };
    Samples writes, writeCopies, extracts, extractCopies;
    clearCopy();
    copy();
    write();
    clearFolder();
    extract();
    alternated(removeAlbum, write, &writes, &writeCopies);
    alternated(clearFolder, extract, &extracts, &extractCopies);
    Samples writeProcesses, writeProcessCopies, extractProcesses, extractProcessCopies;
    alternated(removeAlbum, job("write"), &writeProcesses, &writeProcessCopies);
    alternated(clearFolder, job("extract"), &extractProcesses, &extractProcessCopies);
    printRatio("write a 500 MB album", writes, "cp of the same files", writeCopies);
    printRatio("extract a 500 MB album", extracts, "cp of the same files", extractCopies);
    printRatio("write a 500 MB album, whole process", writeProcesses, "cp of the same files",
               writeProcessCopies);
    printRatio("extract a 500 MB album, whole process", extractProcesses, "cp of the same files",
               extractProcessCopies);
    int same = 0;
    for (int i = 0; i < pictureCount; ++i) {
        const QString name = QStringLiteral("/picture%1.bmp").arg(i, 3, 10, QChar(u'0'));
        QFile source(base + QStringLiteral("/drive_c/src") + name);
        QFile extracted(host::files::linuxPath(folder) + name);
        same += source.open(QIODevice::ReadOnly) && extracted.open(QIODevice::ReadOnly) &&
                source.readAll() == extracted.readAll();
    }
    std::printf("  extracted files equal to their sources: %d of %d\n", same, pictureCount);
    QDir(base).removeRecursively();
    return 0;
}
