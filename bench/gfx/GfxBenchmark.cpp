// Times the graphics layer on a 24-megapixel picture beside the tools a
// Linux user would reach for: djpeg, ImageMagick, vips and jpegtran, doing
// the same work: the same decode, the same kernel (Catmull-Rom cubic), the
// same output quality and chroma sampling. Two tables:
//   in process: ours in this process, each tool as a process less its own
//     measured start (`tool -version`, printed too);
//   whole process: ours as a process doing the one job (this program again,
//     "--job", with the application a program of ours makes), against the
//     tool's whole process, alternated; nothing subtracted on either side.
// Ours, vips and ImageMagick use every core of their affinity for the
// pixels (ours decodes a JPEG on one thread, but for one cut into strips at
// its restart intervals, and reads a turn's blocks on every core the same
// way, its encoding and its read-back check on one); djpeg and jpegtran one.
// Outputs are checked: the turn against jpegtran's bytes, the decode and
// the resize against the tools' pixels. Medians with min and max; run it on
// a Release build.
#include "BenchFigures.h"
#include "BenchScene.h"
#include "ProcessRun.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Decoding.h"
#include "gfx/Encoders.h"
#include "gfx/Graphics.h"
#include "gfx/JpegCodec.h"
#include "gfx/Parallel.h"
#include "gfx/PictureFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace host::gfx;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int width = 6000;
constexpr int height = 4000;
constexpr int runs = 7;

// The work's samples, or none when one run failed.
Samples measure(const std::function<bool()>& work) {
    bool ok = work(); // warm the caches and the page tables
    Samples samples;
    for (int i = 0; ok && i < runs; ++i) {
        const auto start = Clock::now();
        ok = work();
        samples.add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return ok ? samples : Samples();
}

// Starts a tool with its output thrown away; true when it exits with 0.
bool runTool(const std::vector<std::string>& arguments) {
    return runQuietly(arguments) == 0;
}

// Soft gradients, edges and fine grain, like a photograph: enough detail
// that neither the codecs nor the resampler get an easy ride.
QImage photoLike() {
    QImage image(width, height, QImage::Format_BGR888);
    forEachBand(height, 64, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            uchar* row = image.scanLine(y);
            unsigned state = unsigned(y) * 2654435761u + 12345u;
            const double v = double(y) / height;
            for (int x = 0; x < width; ++x) {
                state = state * 1664525u + 1013904223u;
                const int grain = int(state >> 27) - 16;
                const double u = double(x) / width;
                const double sky = 150 + 80 * std::sin(3.0 * u + 1.3) * std::cos(2.0 * v);
                const double detail =
                    30 * std::sin(u * 700.0 + 40 * std::sin(v * 9.0)) * std::sin(v * 500.0);
                const bool edge = (x / 750 + y / 500) % 2 == 0;
                const double r = sky + detail + (edge ? 25 : -25);
                const double g = 0.8 * sky + 0.6 * detail + 40 * v;
                const double b = 255 - 0.7 * sky + 0.3 * detail;
                row[3 * x] = uchar(std::clamp(int(b) + grain, 0, 255));
                row[3 * x + 1] = uchar(std::clamp(int(g) + grain, 0, 255));
                row[3 * x + 2] = uchar(std::clamp(int(r) + grain, 0, 255));
            }
        }
    });
    return image;
}

Bitmap halfOf(const Bitmap& picture) {
    Bitmap half(picture.width() / 2, picture.height() / 2, PixelFormat::Rgb24);
    // A bitmap that was not made fails the drawing below, which is looked at.
    ignore(half.setResolution(picture.horizontalResolution(), picture.verticalResolution()),
           host::Because::NextStepReports);
    Graphics surface(half);
    surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
    surface.setCompositingQuality(CompositingQuality::HighQuality);
    surface.setSmoothingMode(SmoothingMode::AntiAlias);
    if (surface.drawImage(picture, QRectF(0, 0, half.width(), half.height())) != GraphicsStatus::Ok)
        return Bitmap();
    return half;
}

bool saveJpeg(const Bitmap& bitmap, const QString& windowsPath, int quality) {
    EncoderParameters parameters;
    parameters.quality = quality;
    return bitmap.save(windowsPath, findImageEncoder("image/jpeg")->clsid, parameters) ==
           GraphicsStatus::Ok;
}

bool turn(const QString& from, const QString& to) {
    EncoderParameters parameters;
    parameters.transformation = TransformRotate90;
    return Bitmap::fromFile(from).save(to, findImageEncoder("image/jpeg")->clsid, parameters) ==
           GraphicsStatus::Ok;
}

// The child process: one job on Linux paths, as a program of ours runs it.
int runJob(int argc, char** argv) {
    const std::string job = argv[2];
    QGuiApplication app(argc, argv);
    auto windows = [&](int i) { return host::files::windowsPath(QString::fromLocal8Bit(argv[i])); };
    if (job == "start")
        return 0;
    if (job == "decode" && argc == 4)
        return Bitmap::fromFile(windows(3)).pixels().isNull() ? 1 : 0;
    if (job == "resize" && argc == 5) {
        const Bitmap half = halfOf(Bitmap::fromFile(windows(3)));
        return !half.pixels().isNull() && saveJpeg(half, windows(4), 100) ? 0 : 1;
    }
    if (job == "turn" && argc == 5)
        return turn(windows(3), windows(4)) ? 0 : 1;
    return 2;
}

QByteArray contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::string(argv[1]) == "--job")
        return runJob(argc, argv);
    QTemporaryDir folder;
    // The emulated machine lives in the temporary folder too, so the
    // benchmark leaves the user's own machine alone.
    qputenv("ORVANE_ROOT", QFile::encodeName(folder.path() + QStringLiteral("/machine")));
    QGuiApplication app(argc, argv);

    const std::string linux = folder.path().toStdString();
    auto windows = [](const std::string& path) {
        return host::files::windowsPath(QString::fromStdString(path));
    };
    const std::string jpegPath = linux + "/photo.jpg";
    const std::string pngPath = linux + "/photo.png";
    const QString jpeg = windows(jpegPath), png = windows(pngPath);

    std::printf("Generating a %d x %d picture...\n", width, height);
    {
        const Bitmap picture = Bitmap::fromImage(photoLike());
        EncoderParameters quality;
        quality.quality = 85;
        if (picture.save(jpeg, findImageEncoder("image/jpeg")->clsid, quality) !=
                GraphicsStatus::Ok ||
            picture.save(png, findImageEncoder("image/png")->clsid) != GraphicsStatus::Ok) {
            std::fprintf(stderr, "could not write the pictures\n");
            return 1;
        }
    }
    // Everything written so far reaches the disk now, not inside a timed
    // save's flush.
    ::sync();
    std::printf("JPEG %.1f MB, PNG %.1f MB; %d runs each: median (min-max)\n",
                QFile(QString::fromStdString(jpegPath)).size() / 1e6,
                QFile(QString::fromStdString(pngPath)).size() / 1e6, runs);

    std::map<std::string, double> starts;
    // A tool's command line: its program, then the arguments.
    auto command = [](const char* name, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), toolProgram(name));
        return arguments;
    };
    // A tool's work less its own process start, so that it compares with ours
    // in process; nothing when the tool is missing.
    auto tool = [&](const char* name, const std::vector<std::string>& arguments) {
        if (toolProgram(name).empty())
            return Samples();
        if (!starts.count(name)) {
            const char* version = std::string(name) == "vips" ? "--version" : "-version";
            starts[name] = measure([&] {
                               runQuietly(command(name, {version}));
                               return true;
                           }).median();
            std::printf("  process start of %-10s %8.2f ms (subtracted below)\n", name,
                        starts[name]);
        }
        return measure([&] { return runTool(command(name, arguments)); }).minus(starts[name]);
    };

    const std::vector<std::string> djpeg = {"-outfile", "/dev/null", jpegPath};
    const std::vector<std::string> convertPng = {pngPath, "-depth", "8", "rgb:/dev/null"};
    const std::vector<std::string> convertHalf = {
        jpegPath,   "-filter", "Catrom",           "-resize", "50%",
        "-quality", "100",     "-sampling-factor", "1x1",     linux + "/half-im.jpg"};
    const std::vector<std::string> vipsHalf = {
        "resize", jpegPath,   linux + "/half-vips.jpg[Q=100,no_subsample]",
        "0.5",    "--kernel", "cubic"};
    const std::vector<std::string> jpegtran = {"-rotate", "90", "-outfile",
                                               linux + "/turned-jt.jpg", jpegPath};

    std::printf("\nIn process: ours in this process, each tool less its own start\n");
    const Samples decodeJpeg = measure([&] {
        const Bitmap bitmap = Bitmap::fromFile(jpeg);
        return !bitmap.pixels().isNull();
    });
    printRatio("decode JPEG (read file, full 24-bit decode)", decodeJpeg,
               "djpeg -outfile /dev/null (1 thread)", tool("djpeg", djpeg));
    const Samples decodePng = measure([&] {
        const Bitmap bitmap = Bitmap::fromFile(png);
        return !bitmap.pixels().isNull();
    });
    printRatio("decode PNG", decodePng, "convert png rgb:/dev/null", tool("convert", convertPng));

    for (const auto& [name, path] : {std::pair{"JPEG", jpeg}, std::pair{"PNG", png}}) {
        constexpr int calls = 2000;
        const Samples total = measure([&, path = path] {
            for (int i = 0; i < calls; ++i) {
                if (pictureSize(path) != QSize(width, height))
                    return false;
            }
            return true;
        });
        Samples one;
        for (double m : total.ms)
            one.add(m / calls);
        printFigure(
            (std::string("measure ") + name + " header (one call; goal under 2 ms)").c_str(), one);
    }

    const QString halfOut = windows(linux + "/half.jpg");
    Samples decodePart, resamplePart, encodePart;
    const Samples resize = measure([&] {
        const auto start = Clock::now();
        const Bitmap picture = Bitmap::fromFile(jpeg);
        if (picture.pixels().isNull())
            return false;
        const auto decoded = Clock::now();
        const Bitmap half = halfOf(picture);
        if (half.pixels().isNull())
            return false;
        const auto resampled = Clock::now();
        const bool ok = saveJpeg(half, halfOut, 100);
        const auto end = Clock::now();
        decodePart.add(std::chrono::duration<double, std::milli>(decoded - start).count());
        resamplePart.add(std::chrono::duration<double, std::milli>(resampled - decoded).count());
        encodePart.add(std::chrono::duration<double, std::milli>(end - resampled).count());
        return ok;
    });
    // Quality 100 writes full-resolution chroma (4:4:4) here; the tools are
    // asked for the same.
    printRatio("50% bicubic + JPEG q100 4:4:4 (decode..write)", resize,
               "convert Catrom 50% q100 1x1", tool("convert", convertHalf));
    printRatio("", resize, "vips resize 0.5 cubic [Q=100,no_subsample]", tool("vips", vipsHalf));
    printFigure("  of which read + decode", decodePart);
    printFigure("  of which resample", resamplePart);
    printFigure("  of which encode + write", encodePart);

    const QString turnedOut = windows(linux + "/turned.jpg");
    const Samples rotate = measure([&] { return turn(jpeg, turnedOut); });
    printRatio("lossless 90 degree turn (read..write)", rotate, "jpegtran -rotate 90 (1 thread)",
               tool("jpegtran", jpegtran));
    // Where the turn's time goes: the blocks turned in memory (what jpegtran
    // does); the same with the bytes read back as they are written, as a
    // save makes it (the check that they read back whole before they may
    // replace a file, on a core beside the encoder); and that check alone,
    // as it costs after the turn. The rest is reading and writing.
    const QByteArray source = contentOf(jpegPath);
    QByteArray turnedBytes;
    printFigure("  of which the turn in memory", measure([&] {
                    return jpeg::transform(source, jpeg::Transform::Rotate90, &turnedBytes) ==
                           GraphicsStatus::Ok;
                }));
    printFigure("  the turn read back as it is written", measure([&] {
                    jpeg::TurnCheck check;
                    check.size = QSize(height, width);
                    check.readBackAsked = true;
                    QByteArray checked;
                    return jpeg::transform(source, jpeg::Transform::Rotate90, &checked, &check) ==
                               GraphicsStatus::Ok &&
                           check.readBack;
                }));
    printFigure("  the read-back check alone, after the turn",
                measure([&] { return readsBackAs(turnedBytes, QSize(height, width)); }));

    // The same jobs as whole processes, ours and the tool's alternated.
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    auto paired = [&](const std::vector<std::string>& ours, const char* name,
                      const std::vector<std::string>& arguments, Samples* oursSamples,
                      Samples* theirSamples) {
        bool ok = true;
        const bool haveTool = !toolProgram(name).empty();
        const std::vector<std::string> theirs = command(name, arguments);
        timePaired(
            runs, [&] { ok = runTool(ours) && ok; },
            [&] {
                if (haveTool)
                    ok = runTool(theirs) && ok;
            },
            oursSamples, theirSamples);
        if (!haveTool)
            *theirSamples = Samples();
        if (!ok)
            std::printf("  (a run failed: %s or %s)\n", ours[2].c_str(), name);
    };
    std::printf("\nWhole process: ours as a process doing the one job, against the tool's; "
                "nothing subtracted\n");
    Samples oursStart, djpegStart;
    paired({self, "--job", "start"}, "djpeg", {"-version"}, &oursStart, &djpegStart);
    printRatio("process start (no work)", oursStart, "djpeg -version", djpegStart);
    Samples oursDecode, theirsDecode;
    paired({self, "--job", "decode", jpegPath}, "djpeg", djpeg, &oursDecode, &theirsDecode);
    printRatio("decode JPEG, whole process", oursDecode, "djpeg -outfile /dev/null (1 thread)",
               theirsDecode);
    Samples oursPng, theirsPng;
    paired({self, "--job", "decode", pngPath}, "convert", convertPng, &oursPng, &theirsPng);
    printRatio("decode PNG, whole process", oursPng, "convert png rgb:/dev/null", theirsPng);
    const std::string halfWhole = linux + "/half-whole.jpg";
    Samples oursHalf, imHalf, oursHalfAgain, vipsHalfWhole;
    paired({self, "--job", "resize", jpegPath, halfWhole}, "convert", convertHalf, &oursHalf,
           &imHalf);
    printRatio("50% bicubic + JPEG q100 4:4:4, whole process", oursHalf,
               "convert Catrom 50% q100 1x1", imHalf);
    paired({self, "--job", "resize", jpegPath, halfWhole}, "vips", vipsHalf, &oursHalfAgain,
           &vipsHalfWhole);
    printRatio("", oursHalfAgain, "vips resize 0.5 cubic [Q=100,no_subsample]", vipsHalfWhole);
    const std::string turnedWhole = linux + "/turned-whole.jpg";
    Samples oursTurn, theirsTurn;
    paired({self, "--job", "turn", jpegPath, turnedWhole}, "jpegtran", jpegtran, &oursTurn,
           &theirsTurn);
    printRatio("lossless 90 degree turn, whole process", oursTurn, "jpegtran -rotate 90 (1 thread)",
               theirsTurn);

    std::printf("\nOutputs (ours against the tool's):\n");
    const QByteArray ourTurn = contentOf(turnedWhole),
                     theirTurn = contentOf(linux + "/turned-jt.jpg");
    std::printf("  turned picture %d x %d; against jpegtran's: %s\n",
                pictureSize(turnedOut).width(), pictureSize(turnedOut).height(),
                theirTurn.isEmpty()    ? "(no jpegtran)"
                : ourTurn == theirTurn ? "byte-identical"
                                       : "the bytes differ");
    if (runQuietly(command("djpeg", {"-outfile", linux + "/djpeg.ppm", jpegPath})) == 0) {
        std::printf("  decode against djpeg's: %s\n",
                    describe(differenceOf(Bitmap::fromFile(jpeg).pixels(),
                                          QImage(QString::fromStdString(linux + "/djpeg.ppm"))))
                        .c_str());
    }
    const QImage ourHalf(QString::fromStdString(halfWhole));
    std::printf(
        "  50%% against convert's: %s\n",
        describe(differenceOf(ourHalf, QImage(QString::fromStdString(linux + "/half-im.jpg"))))
            .c_str());
    std::printf(
        "  50%% against vips': %s\n",
        describe(differenceOf(ourHalf, QImage(QString::fromStdString(linux + "/half-vips.jpg"))))
            .c_str());
    return 0;
}
