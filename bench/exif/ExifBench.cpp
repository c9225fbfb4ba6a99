// Reads the EXIF information of 1,000 distinct camera-like JPEGs beside
// exiv2 -pa over the same files, in the same run, whole process against
// whole process: one process of ours reading and printing every file's
// summary, one exiv2 process printing every file's tags, both to /dev/null,
// both single-threaded. Prints medians with min and max, per file.
// The timed process of ours is exif_read, beside this program.
#include "CExifReader.h"
#include "ExifFixture.h"
#include "ProcessRun.h"
#include "files/Files.h"
#include "gfx/JpegCodec.h"
#include "gfx/PictureHeader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace exiffixture;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int fileCount = 1000;
constexpr int runs = 7;

struct Figures {
    double median = 0, minimum = 0, maximum = 0;
};

Figures measure(const std::function<bool()>& work) {
    work(); // warm the page cache and the dynamic loader
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        if (!work())
            return {-1, -1, -1};
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}

bool runProcess(const std::vector<std::string>& arguments) {
    // exiv2 exits with 1 for a file without a tag it knows.
    const int code = runQuietly(arguments);
    return code == 0 || code == 1;
}

// A camera's file: a small picture (sizes and colours differ per file) with
// an EXIF block of its own values, a thumbnail in every other file.
QByteArray cameraFile(int i, const QByteArray& thumbnail) {
    static const char* const makes[] = {"Canon",    "NIKON CORPORATION", "OLYMPUS IMAGING CORP.",
                                        "FUJIFILM", "Panasonic",         "SONY"};
    Directory exif;
    exif.entries = {rational(0x829A, 1, 30 + std::uint32_t(i % 900)),
                    rational(0x829D, 18 + std::uint32_t(i % 200), 10),
                    shortValue(0x8822, std::uint16_t(i % 9)),
                    shortValue(0x8827, std::uint16_t(50 << (i % 6))),
                    undefined(0x9000, "0221"),
                    ascii(0x9003, QStringLiteral("2006:%1:%2 12:%3:%4")
                                      .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                      .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                      .arg(i % 60, 2, 10, QLatin1Char('0'))
                                      .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                      .toStdString()),
                    rational(0x9102, 2 + std::uint32_t(i % 3), 1),
                    signedRational(0x9204, i % 7 - 3, 3),
                    shortValue(0x9207, std::uint16_t(i % 6)),
                    shortValue(0x9209, std::uint16_t(i % 32)),
                    rational(0x920A, 58 + std::uint32_t(i), 10),
                    undefined(0x9286, QByteArray("ASCII\0\0\0", 8) + QByteArray("Frame ") +
                                          QByteArray::number(i)),
                    longValue(0xA002, 3000 + std::uint32_t(i)),
                    longValue(0xA003, 2000 + std::uint32_t(i)),
                    rational(0xA20E, 3000000 + std::uint32_t(i), 280),
                    shortValue(0xA210, 2)};
    Directory first;
    first.entries = {ascii(0x010F, makes[i % 6]),
                     ascii(0x0110, "Model " + std::to_string(1000 + i)),
                     shortValue(0x0112, std::uint16_t(1 + i % 8)),
                     rational(0x011A, 72 + std::uint32_t(i % 3) * 108, 1),
                     rational(0x011B, 72 + std::uint32_t(i % 3) * 108, 1),
                     shortValue(0x0128, 2)};
    first.subdirectories = {{0x8769, exif}};
    if (i % 2 == 0) {
        first.next = std::make_shared<Directory>();
        first.next->thumbnail = thumbnail;
    }
    const Order order = i % 3 == 0 ? Order::Motorola : Order::Intel;
    QImage picture(96 + i % 64, 64 + i % 48, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv(i % 360, 120 + i % 100, 200));
    host::gfx::jpeg::EncodeOptions options;
    options.markers.push_back({0xE1, QByteArray("Exif\0\0", 6) + tiff(order, first)});
    QByteArray bytes;
    host::gfx::jpeg::encode(picture, options, &bytes);
    return bytes;
}

void row(const char* what, const Figures& f) {
    std::printf("%-52s %9.2f %9.2f %9.2f %9.1f\n", what, f.median, f.minimum, f.maximum,
                f.median * 1000 / fileCount);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QString exiv2 = QStandardPaths::findExecutable(QStringLiteral("exiv2"));
    if (exiv2.isEmpty()) {
        std::fprintf(stderr, "exiv2 is not installed: run tools/bench-exif.sh\n");
        return 1;
    }
    QTemporaryDir folder;
    QImage small(160, 120, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray thumbnail;
    host::gfx::jpeg::encode(small, {}, &thumbnail);
    std::vector<std::string> files;
    qint64 bytes = 0;
    for (int i = 0; i < fileCount; ++i) {
        const QString path =
            folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(path);
        const QByteArray content = cameraFile(i, thumbnail);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            std::fprintf(stderr, "could not write the files\n");
            return 1;
        }
        bytes += content.size();
        files.push_back(QFile::encodeName(path).toStdString());
    }
    std::printf("%d distinct camera-like JPEGs, %.1f KB on average; %d runs each after one to "
                "warm up; one thread in each process\n\n",
                fileCount, bytes / 1024.0 / fileCount, runs);

    const std::string reader =
        (QCoreApplication::applicationDirPath() + "/exif_read").toStdString();
    std::vector<std::string> ours = {reader};
    std::vector<std::string> theirs = {exiv2.toStdString(), "-pa"};
    ours.insert(ours.end(), files.begin(), files.end());
    theirs.insert(theirs.end(), files.begin(), files.end());
    const std::vector<std::string> oursEmpty = {reader};
    const std::vector<std::string> theirsEmpty = {exiv2.toStdString(), "--version"};

    const Figures oursWhole = measure([&] { return runProcess(ours); });
    const Figures theirsWhole = measure([&] { return runProcess(theirs); });
    const Figures oursStart = measure([&] { return runProcess(oursEmpty); });
    const Figures theirsStart = measure([&] { return runProcess(theirsEmpty); });
    std::vector<QByteArray> contents;
    for (const std::string& path : files) {
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::ReadOnly);
        contents.push_back(file.readAll());
    }
    const Figures inMemory = measure([&] {
        for (const QByteArray& content : contents) {
            const host::gfx::MemorySource source(content);
            CExifReader reader;
            reader.ReadSections(source);
        }
        return true;
    });
    const Figures inProcess = measure([&] {
        for (const std::string& path : files) {
            const host::gfx::FileSource file(
                host::files::windowsPath(QString::fromStdString(path)));
            CExifReader reader;
            reader.ReadSections(file);
        }
        return true;
    });

    std::printf("%-52s %9s %9s %9s %9s\n", "work over all files", "median ms", "min ms", "max ms",
                "us/file");
    std::printf("%s\n", std::string(92, '-').c_str());
    row("ours: one process reading and printing every file", oursWhole);
    row("exiv2 -pa: one process over every file", theirsWhole);
    row("ours: the process started with no file", oursStart);
    row("exiv2 --version: the process started, no file", theirsStart);
    row("ours in process: opening and reading every file", inProcess);
    row("ours in process: reading every file's bytes in memory", inMemory);
    std::printf("\nwhole process, ours / exiv2: %.3f (goal: at most 0.2)\n",
                oursWhole.median / theirsWhole.median);
    std::printf("per file with each start-up subtracted, ours / exiv2: %.3f\n",
                (oursWhole.median - oursStart.median) / (theirsWhole.median - theirsStart.median));
    return 0;
}
