// What the hardest small files still accepted cost to measure, show, decode
// and turn, beside a photograph of the same pixels. Each file claims as many
// pixels as a file under a megabyte may (a frame of 5120 x 5120), the most a
// decoder can be made to work for by a small file. Every operation runs in a
// process of its own (this program started again with --one), whole process
// against whole process, so its peak memory is its own; the time of a process
// that only starts and ends is shown on its own line, not subtracted. The
// decoders are single-threaded; nothing else runs. Prints medians with min
// and max over the runs, and the largest peak resident memory seen.
#include "ProcessRun.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/PictureFile.h"
#include "gfx/PictureHeader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace host::gfx;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int side = 5120;
constexpr int runs = 5;

QByteArray bigEndian16(int value) {
    return QByteArray(1, char(value >> 8 & 0xFF)) + QByteArray(1, char(value & 0xFF));
}

QByteArray quantisationTable() {
    return QByteArray("\xFF\xDB\x00\x43\x00", 5) + QByteArray(64, '\x01');
}

// An arithmetic-coded colour frame (baseline SOF9 or progressive SOF10)
// whose entropy data is a few bytes: every block is still decoded.
QByteArray arithmetic(bool progressive, int scans) {
    QByteArray jpeg("\xFF\xD8", 2);
    jpeg += quantisationTable();
    jpeg += QByteArray(progressive ? "\xFF\xCA\x00\x11\x08" : "\xFF\xC9\x00\x11\x08", 5) +
            bigEndian16(side) + bigEndian16(side) +
            QByteArray("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    if (!progressive) {
        jpeg += QByteArray("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00\x00\x3F\x00", 14);
        jpeg += QByteArray(64, '\x5A');
    } else {
        jpeg += QByteArray("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00", 14) +
                QByteArray(8, '\x5A');
        for (int i = 0; i < scans; ++i)
            jpeg +=
                QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10) + QByteArray(8, '\x5A');
    }
    return jpeg + QByteArray("\xFF\xD9", 2);
}

// A progressive grey Huffman frame padded to the bit a block its coding
// needs, with more AC scans than its budget pays for.
QByteArray huffmanScans(int scans) {
    QByteArray jpeg("\xFF\xD8", 2);
    for (int left = (side / 8) * (side / 8) / 8 + 1; left > 0; left -= 60000)
        jpeg += QByteArray("\xFF\xFE", 2) + bigEndian16(std::min(left, 60000) + 2) +
                QByteArray(std::min(left, 60000), 'c');
    jpeg += quantisationTable();
    jpeg += QByteArray("\xFF\xC2\x00\x0B\x08", 5) + bigEndian16(side) + bigEndian16(side) +
            QByteArray("\x01\x01\x11\x00", 4);
    jpeg += QByteArray("\xFF\xC4\x00\x14\x00", 5) + QByteArray("\x01", 1) + QByteArray(15, '\0') +
            QByteArray("\x00", 1);
    jpeg += QByteArray("\xFF\xC4\x00\x14\x10", 5) + QByteArray("\x01", 1) + QByteArray(15, '\0') +
            QByteArray("\x00", 1);
    jpeg += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00", 10) + QByteArray("\x7F", 1);
    for (int i = 0; i < scans; ++i)
        jpeg += QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10) + QByteArray("\x7F", 1);
    return jpeg + QByteArray("\xFF\xD9", 2);
}

// An 8-bit run-length BMP of one colour: two bytes for every 255 pixels.
QByteArray runLengthBmp() {
    QByteArray rows;
    for (int y = 0; y < side; ++y) {
        for (int left = side; left > 0; left -= 255)
            rows += QByteArray(1, char(std::min(left, 255))) + QByteArray(1, '\x01');
        rows += QByteArray("\x00\x00", 2);
    }
    rows += QByteArray("\x00\x01", 2);
    QByteArray bmp(54 + 1024, '\0');
    auto put = [&](int at, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            bmp[at + i] = char(value >> (8 * i) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, quint32(bmp.size() + rows.size()), 4);
    put(10, quint32(bmp.size()), 4);
    put(14, 40, 4);
    put(18, side, 4);
    put(22, side, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(30, 1, 4);
    put(34, quint32(rows.size()), 4);
    put(46, 256, 4);
    put(54 + 4, 0x00FF8040, 4);
    return bmp + rows;
}

QImage plain() {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(qRgb(40, 120, 200));
    return image;
}

// Smooth gradients with grain, like a photograph.
QImage photoLike() {
    QImage image(side, side, QImage::Format_RGB32);
    unsigned state = 12345u;
    for (int y = 0; y < side; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28);
            row[x] = qRgb((x * 255 / side + grain) & 255, (y * 255 / side + grain) & 255,
                          ((x + y) * 127 / side + grain) & 255);
        }
    }
    return image;
}

QByteArray encoded(const QImage& image, const char* mime, int quality = 90) {
    Bitmap bitmap = Bitmap::fromImage(image);
    QByteArray bytes;
    EncoderParameters parameters;
    parameters.quality = quality;
    if (bitmap.encode(findImageEncoder(QString::fromLatin1(mime))->clsid, parameters, &bytes) !=
        GraphicsStatus::Ok) {
        std::fprintf(stderr, "cannot encode a %s fixture\n", mime);
        std::exit(1);
    }
    return bytes;
}

// The peak resident memory of this process since its program was started,
// in kilobytes (getrusage would count the parent's memory from before exec).
long peakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

// One operation on one file, in this process: the child side.
int work(const QString& operation, const QString& linuxPath) {
    const QString path = host::files::windowsPath(linuxPath);
    if (operation == u"start")
        return 0;
    if (operation == u"measure")
        return pictureSize(path).isEmpty() ? 1 : 0;
    if (operation == u"show")
        return loadPictureForDisplay(path, QSize(1024, 768)).isNull() ? 1 : 0;
    if (operation == u"decode")
        return Bitmap::fromFile(path).pixels().isNull() ? 1 : 0;
    if (operation == u"turn") {
        EncoderParameters parameters;
        parameters.transformation = TransformRotate90;
        const QString to = path + QStringLiteral(".turned.jpg");
        const bool ok = Bitmap::fromFile(path).save(to, findImageEncoder("image/jpeg")->clsid,
                                                    parameters) == GraphicsStatus::Ok;
        host::files::deleteFile(to).ignore(host::Because::CleanUp);
        return ok ? 0 : 1;
    }
    return 2;
}

int runOne(const QString& operation, const QString& linuxPath) {
    const int result = work(operation, linuxPath);
    std::printf("%ld\n", peakKilobytes());
    return result;
}

struct Sample {
    double milliseconds = 0;
    long peakKilobytes = 0;
    int exitCode = -1;
};

Sample spawnOne(const std::string& self, const std::string& operation, const std::string& file) {
    Sample sample;
    std::string output;
    const auto start = Clock::now();
    const ProcessOutcome outcome = runCollecting({self, "--one", operation, file}, &output);
    sample.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sample.peakKilobytes = std::atol(output.c_str());
    sample.exitCode = outcome.exitCode;
    return sample;
}

void report(const char* what, qint64 bytes, const char* operation, const std::string& self,
            const std::string& file) {
    spawnOne(self, operation, file); // warm the page cache
    std::vector<Sample> samples;
    for (int i = 0; i < runs; ++i)
        samples.push_back(spawnOne(self, operation, file));
    std::vector<double> times;
    long peak = 0;
    for (const Sample& s : samples) {
        times.push_back(s.milliseconds);
        peak = std::max(peak, s.peakKilobytes);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-40s %9lld  %-8s %9.0f %9.0f %9.0f %9.1f  %s\n", what, qlonglong(bytes),
                operation, times[times.size() / 2], times.front(), times.back(), peak / 1024.0,
                samples.front().exitCode == 0 ? "done" : "refused");
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--one") {
        QCoreApplication app(argc, argv); // TIFF and GIF come through Qt's plugins
        return runOne(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("ORVANE_ROOT", QFile::encodeName(folder.path() + QStringLiteral("/machine")));
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::printf("each file claims %d x %d = %.1f megapixels; a file under 1 MB may claim %.1f\n",
                side, side, side * double(side) / 1e6, mostPixelsForFile(0) / 1e6);
    struct File {
        const char* what;
        const char* name;
        QByteArray bytes;
        std::vector<const char*> operations;
    };
    const std::vector<File> files = {
        {"photograph, baseline JPEG q90",
         "photo.jpg",
         encoded(photoLike(), "image/jpeg"),
         {"measure", "show", "decode", "turn"}},
        {"arithmetic baseline, few bytes",
         "arith.jpg",
         arithmetic(false, 0),
         {"measure", "show", "decode", "turn"}},
        {"arithmetic progressive, 499 scans",
         "arith-scans.jpg",
         arithmetic(true, 499),
         {"measure", "show", "decode", "turn"}},
        {"Huffman progressive, 499 scans",
         "huffman-scans.jpg",
         huffmanScans(499),
         {"measure", "show", "decode", "turn"}},
        {"plain PNG", "plain.png", encoded(plain(), "image/png"), {"measure", "show", "decode"}},
        {"plain GIF", "plain.gif", encoded(plain(), "image/gif"), {"measure", "show", "decode"}},
        {"run-length BMP", "plain.bmp", runLengthBmp(), {"measure", "show", "decode"}},
        {"photograph, PNG", "photo.png", encoded(photoLike(), "image/png"), {"show", "decode"}},
    };
    std::printf("%-40s %9s  %-8s %9s %9s %9s %9s\n", "file", "bytes", "work", "median ms", "min ms",
                "max ms", "peak MB");
    std::printf("%s\n", std::string(110, '-').c_str());
    const std::string empty = (folder.path() + QStringLiteral("/none")).toStdString();
    report("(a process that only starts and ends)", 0, "start", self, empty);
    for (const File& file : files) {
        const QString path = folder.path() + u'/' + QString::fromLatin1(file.name);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
            return 1;
        out.close();
        for (const char* operation : file.operations)
            report(file.what, file.bytes.size(), operation, self, path.toStdString());
    }
    return 0;
}
