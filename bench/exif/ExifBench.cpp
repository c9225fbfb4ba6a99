// Reads the EXIF information of 300 distinct camera-sized JPEGs (0.5 to 5 MB,
// each a picture of its own with an EXIF block of its own values) beside
// exiv2 -Pv of the same fields over the same files, in the same run, whole
// process against whole process: one process of ours reading every file and
// printing those fields, one exiv2 process printing them, both to /dev/null,
// both single-threaded, alternated. The values both print are then checked
// equal. Prints medians with min and max, per file.
// The timed process of ours is exif_read, beside this program.
#include "BenchFigures.h"
#include "BenchScene.h"
#include "CExifReader.h"
#include "ExifFixture.h"
#include "ProcessRun.h"
#include "files/Files.h"
#include "gfx/JpegCodec.h"
#include "gfx/PictureHeader.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace exiffixture;

namespace {

constexpr int fileCount = 300;
constexpr int runs = 7;

bool runProcess(const std::vector<std::string>& arguments) {
    // exiv2 exits with 1 for a file without a tag it knows.
    const int code = runQuietly(arguments);
    // Half of the files hold no thumbnail, so the run over all the files must not fail on a
    // missing tag. Any other exit code makes the run count as failed.
    return code == 0 || code == 1;
}

// A camera's file: a picture of a camera's size (each its own scene) with
// an EXIF block of its own values, a thumbnail in every other file.
QByteArray cameraFile(int i, const QByteArray& thumbnail) {
    // Chosen by i % 6, so each make comes up in 50 of the 300 files. Two of the names contain
    // spaces, which valuesOf has to join again.
    static const char* const makes[] = {"Canon",    "NIKON CORPORATION", "OLYMPUS IMAGING CORP.",
                                        "FUJIFILM", "Panasonic",         "SONY"};
    Directory exif;
    // The tags stand in ascending order, as TIFF requires within a directory. Small periods give
    // varied values: i % 7 - 3 over 3 runs the exposure bias from -1 to 1, and 50 << (i % 6) runs
    // the ISO from 50 to 1600. Minute i % 60 and second i / 60 together differ for each file, so
    // file 125 was taken at 12:05:02. The comment's eight-byte character code needs its explicit
    // length, since a plain C string would end at the first NUL.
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
    // Orientation takes all eight legal values in turn, and the resolution is 72, 180 or 288. The
    // model number, 1000 to 1299, differs in each file.
    first.entries = {ascii(0x010F, makes[i % 6]),
                     ascii(0x0110, "Model " + std::to_string(1000 + i)),
                     shortValue(0x0112, std::uint16_t(1 + i % 8)),
                     rational(0x011A, 72 + std::uint32_t(i % 3) * 108, 1),
                     rational(0x011B, 72 + std::uint32_t(i % 3) * 108, 1),
                     shortValue(0x0128, 2)};
    // 0x8769 is the standard pointer from the first directory to the Exif one, so exif has to be
    // filled in by now.
    first.subdirectories = {{0x8769, exif}};
    // The directory after the first describes the thumbnail. Odd files get none, so both readers
    // also meet a chain that ends at once.
    if (i % 2 == 0) {
        first.next = std::make_shared<Directory>();
        first.next->thumbnail = thumbnail;
    }
    // Files 0, 3, 6 and so on are big-endian and the others little-endian. As thumbnails go by i %
    // 2, both byte orders occur with and without one.
    const Order order = i % 3 == 0 ? Order::Motorola : Order::Intel;
    // From about 1.3 to 11 megapixels, so the files span 0.5 to 5 MB.
    const int width = 1300 + (i * 2371) % 2500;
    // 2371 shares no factor with 2500, so no two of the 300 widths are equal. File 1 is 3671 by
    // 2753 pixels, file 2 is 3542 wide.
    const QImage picture = scene(width, width * 3 / 4, i);
    host::gfx::jpeg::EncodeOptions options;
    options.quality = 89;
    // 0xE1 is the APP1 marker. Its EXIF payload opens with "Exif" and two NULs, hence the length
    // of 6, and the offsets inside the TIFF block count from after those six bytes.
    options.markers.push_back({0xE1, QByteArray("Exif\0\0", 6) + tiff(order, first)});
    QByteArray bytes;
    if (host::gfx::jpeg::encode(picture, options, &bytes) != host::gfx::GraphicsStatus::Ok) {
        std::fprintf(stderr, "cannot encode camera file %d\n", i);
        std::exit(1);
    }
    return bytes;
}

// Each "file key value" line of a run's output, by file and key.
using Values = std::map<std::string, std::map<std::string, std::string>>;

// Runs the command and splits its output at whitespace, so the file paths must not contain any. A
// later line for the same file and key replaces the earlier one.
Values valuesOf(const std::vector<std::string>& command) {
    Values values;
    for (const QByteArray& line : QByteArray::fromStdString(outputOf(command)).split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        // Drops the empty piece after the last newline. A line with a file and key but no value
        // stays, with an empty value.
        if (words.size() < 2)
            continue;
        QByteArray value;
        // Joins the value's words with single spaces, so differing runs of whitespace in the two
        // outputs don't count as a difference.
        for (qsizetype w = 2; w < words.size(); ++w)
            value += (w > 2 ? " " : "") + words[w];
        values[words[0].toStdString()][words[1].toStdString()] = value.toStdString();
    }
    return values;
}

// exiv2 gives a rational as "n/d", and the flash and the comment as they
// are stored; ours gives what the reader makes of them.
bool sameValue(const std::string& key, const std::string& theirs, const std::string& ours) {
    // The low three bits hold the fired and return-light states; the higher ones, such as the
    // flash mode, are ignored. A stored 24 gives 0 and matches our 0, while 25 gives 1 and matches
    // any nonzero value of ours.
    if (key == "Exif.Photo.Flash")
        return ((std::atoi(theirs.c_str()) & 7) != 0) == (std::atoi(ours.c_str()) != 0);
    // Only the end has to match, as theirs may carry the character code in front of the text. The
    // size test comes first because the unsigned subtraction would wrap if ours were longer.
    if (key == "Exif.Photo.UserComment")
        return theirs.size() >= ours.size() &&
               theirs.compare(theirs.size() - ours.size(), ours.size(), ours) == 0;
    const size_t slash = theirs.find('/');
    // Text and whole numbers have no slash and must match exactly.
    if (slash == std::string::npos)
        return theirs == ours;
    const double value =
        std::atof(theirs.substr(0, slash).c_str()) / std::atof(theirs.substr(slash + 1).c_str());
    const double mine = std::atof(ours.c_str());
    // exif_read prints this field as a whole number, so only the whole parts can be compared.
    if (key == "Exif.Photo.CompressedBitsPerPixel")
        return int(value) == int(mine);
    // Ours is printed with %g, which keeps six significant digits: 1/30 arrives as 0.0333333. The
    // tolerance is absolute below 1 and relative above it, which leaves room for that rounding.
    return std::abs(value - mine) <= 1e-5 * std::max(1.0, std::abs(value));
}

} // namespace

int main(int argc, char** argv) {
    // Has to be set before the application is constructed, which loads the platform plugin; the
    // benchmark then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::string exiv2 = toolProgram("exiv2");
    if (exiv2.empty()) {
        std::fprintf(stderr, "exiv2 is not installed: bash tools/setup-debian.sh exiv2\n");
        return 1;
    }
    // Deletes the folder with its files when main returns, so they last through the timing and the
    // comparison.
    QTemporaryDir folder;
    QImage small(160, 120, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray thumbnail;
    if (host::gfx::jpeg::encode(small, {}, &thumbnail) != host::gfx::GraphicsStatus::Ok) {
        std::fprintf(stderr, "cannot encode the thumbnail\n");
        return 1;
    }
    std::printf("writing %d camera-sized JPEGs...\n", fileCount);
    std::vector<std::string> files;
    // -1 marks that no file has been measured yet; starting from 0 would keep the minimum at 0.
    qint64 bytes = 0, smallest = -1, largest = 0;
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
        smallest = smallest < 0 ? content.size() : std::min(smallest, qint64(content.size()));
        largest = std::max(largest, qint64(content.size()));
        files.push_back(QFile::encodeName(path).toStdString());
    }
    ::sync();
    std::printf("%d distinct JPEGs with EXIF, %.2f to %.2f MB, %.2f MB on average; %d runs each "
                "after one to warm up; one thread in each process\n\n",
                fileCount, smallest / 1e6, largest / 1e6, bytes / 1e6 / fileCount, runs);

    // These must be spelled as exif_read prints them, since the comparison looks values up by key.
    const char* const keys[] = {"Exif.Image.Make",
                                "Exif.Image.Model",
                                "Exif.Image.Orientation",
                                "Exif.Image.XResolution",
                                "Exif.Image.YResolution",
                                "Exif.Photo.DateTimeOriginal",
                                "Exif.Photo.ExposureTime",
                                "Exif.Photo.FNumber",
                                "Exif.Photo.ExposureProgram",
                                "Exif.Photo.ISOSpeedRatings",
                                "Exif.Photo.CompressedBitsPerPixel",
                                "Exif.Photo.ExposureBiasValue",
                                "Exif.Photo.MeteringMode",
                                "Exif.Photo.Flash",
                                "Exif.Photo.FocalLength",
                                "Exif.Photo.UserComment",
                                "Exif.Thumbnail.JPEGInterchangeFormatLength"};
    const std::string reader =
        (QCoreApplication::applicationDirPath() + "/exif_read").toStdString();
    std::vector<std::string> ours = {reader};
    // The timed command prints values alone; the second also prints the keys, which valuesOf
    // needs, and is not timed.
    std::vector<std::string> theirs = {exiv2, "-Pv"}, theirKeys = {exiv2, "-Pkv"};
    for (const char* key : keys) {
        // Goes through pointers so that both commands themselves grow. The options are added
        // before the file names.
        for (std::vector<std::string>* command : {&theirs, &theirKeys})
            command->insert(command->end(), {"-K", key});
    }
    ours.insert(ours.end(), files.begin(), files.end());
    theirs.insert(theirs.end(), files.begin(), files.end());
    theirKeys.insert(theirKeys.end(), files.begin(), files.end());

    // The results keep this order: ours, exiv2, then the bare start of each. With no file named,
    // exif_read skips its loop and exits, which leaves its start-up cost alone.
    const std::vector<Samples> whole =
        timeAlternated(runs, {[&] { return runProcess(ours); }, [&] { return runProcess(theirs); },
                              [&] { return runProcess({reader}); },
                              [&] {
                                  return runProcess({exiv2, "--version"});
                              }});
    std::vector<QByteArray> contents;
    for (const std::string& path : files) {
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::ReadOnly);
        contents.push_back(file.readAll());
    }
    const Samples inProcess = timeRuns(runs, [&] {
        for (const std::string& path : files) {
            const host::gfx::FileSource file(
                host::files::windowsPath(QString::fromStdString(path)));
            CExifReader reader;
            reader.ReadSections(file);
        }
    });
    // Same work as the loop before, without opening or reading files, so the gap between the two
    // figures is the cost of file access.
    const Samples inMemory = timeRuns(runs, [&] {
        for (const QByteArray& content : contents) {
            const host::gfx::MemorySource source(content);
            CExifReader reader;
            reader.ReadSections(source);
        }
    });

    printRatio("every file, whole process", whole[0], "exiv2 -Pv of the same fields", whole[1]);
    printRatio("  the process started with no file", whole[2], "exiv2 --version", whole[3]);
    // Takes the median bare start off the full runs: with a start of 5 ms, a run of 40 ms counts
    // as 35 ms.
    printRatio("every file, each start taken off", whole[0].minus(whole[2].median()),
               "exiv2 -Pv, its start taken off", whole[1].minus(whole[3].median()));
    printFigure("ours in process: opening and reading every file", inProcess);
    printFigure("ours in process: every file's bytes in memory", inMemory);
    // Medians are in milliseconds for all files together, so 30 ms comes out as 100 us per file.
    std::printf("  per file, whole process: ours %.1f us, exiv2 %.1f us\n",
                whole[0].median() * 1000 / fileCount, whole[1].median() * 1000 / fileCount);

    const Values ourValues = valuesOf(ours), theirValues = valuesOf(theirKeys);
    int compared = 0, differing = 0;
    // Goes by what exiv2 printed, so a field that only ours prints, such as the thumbnail size of
    // an odd file, is not counted.
    for (const auto& [file, fields] : theirValues) {
        const auto mine = ourValues.find(file);
        for (const auto& [key, value] : fields) {
            ++compared;
            // A file or key missing from our output counts as differing. The end test must come
            // first, as mine cannot be dereferenced without a match.
            const bool same = mine != ourValues.end() && mine->second.count(key) &&
                              sameValue(key, value, mine->second.at(key));
            // The increment runs for each differing value, so the total is complete although only
            // the first five are printed.
            if (!same && ++differing <= 5)
                std::printf("  differs: %s %s: exiv2 \"%s\", ours \"%s\"\n", file.c_str(),
                            key.c_str(), value.c_str(),
                            mine != ourValues.end() && mine->second.count(key)
                                ? mine->second.at(key).c_str()
                                : "(none)");
        }
    }
    std::printf("  values exiv2 printed: %d in %zu files; ours the same in %d\n", compared,
                theirValues.size(), compared - differing);
    return 0;
}
