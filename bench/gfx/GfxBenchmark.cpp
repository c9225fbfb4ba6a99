// Times the graphics layer on a 24-megapixel picture beside the tools a
// Linux user would reach for: djpeg, ImageMagick, vips and jpegtran. Prints
// a table of median times and ratios; run it on a Release build.
#include "ProcessRun.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Graphics.h"
#include "gfx/Parallel.h"
#include "gfx/PictureFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unistd.h>
#include <vector>

using namespace host::gfx;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int width = 6000;
constexpr int height = 4000;
constexpr int runs = 5;

double medianMilliseconds(const std::function<bool()>& work, int times = runs) {
    work(); // warm the caches and the page tables
    std::vector<double> samples;
    for (int i = 0; i < times; ++i) {
        const auto start = Clock::now();
        if (!work())
            return -1;
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// Starts a tool with its output thrown away; true when it exits with 0.
bool runTool(const std::vector<std::string>& arguments) {
    return runQuietly(arguments) == 0;
}

bool haveTool(const char* name) {
    return !QStandardPaths::findExecutable(name).isEmpty();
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

struct Row {
    std::string operation;
    double ours;
    std::string reference;
    double theirs;
};

void printTable(const std::vector<Row>& rows) {
    std::printf("\n%-44s %10s  %-44s %10s %7s\n", "operation", "ours ms", "reference", "ref ms",
                "ratio");
    std::printf("%s\n", std::string(120, '-').c_str());
    for (const Row& row : rows) {
        const std::string ours =
            row.ours > 0 ? QString::number(row.ours, 'f', row.ours < 1 ? 3 : 1).toStdString() : "-";
        const std::string theirs = row.theirs > 0
                                       ? QString::number(row.theirs, 'f', 1).toStdString()
                                   : row.theirs < 0 ? "failed"
                                                    : "-";
        const std::string ratio = row.ours > 0 && row.theirs > 0
                                      ? QString::number(row.ours / row.theirs, 'f', 2).toStdString()
                                      : "";
        std::printf("%-44s %10s  %-44s %10s %7s\n", row.operation.c_str(), ours.c_str(),
                    row.reference.c_str(), theirs.c_str(), ratio.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    std::printf("JPEG %.1f MB, PNG %.1f MB; %d runs each, median\n",
                QFile(QString::fromStdString(jpegPath)).size() / 1e6,
                QFile(QString::fromStdString(pngPath)).size() / 1e6, runs);

    std::vector<Row> rows;
    auto tool = [&](const char* name, const std::vector<std::string>& arguments) {
        if (!haveTool(name))
            return 0.0;
        return medianMilliseconds([&] { return runTool(arguments); });
    };

    // Starting a tool costs something before it does any work; shown so the
    // ratios below can be read with it in mind.
    rows.push_back({"(process start of the tools)", 0, "djpeg -version",
                    tool("djpeg", {"djpeg", "-version"})});
    rows.push_back({"", 0, "vips --version", tool("vips", {"vips", "--version"})});
    rows.push_back({"", 0, "convert -version", tool("convert", {"convert", "-version"})});

    const double decodeJpeg = medianMilliseconds([&] {
        const Bitmap bitmap = Bitmap::fromFile(jpeg);
        return !bitmap.pixels().isNull();
    });
    rows.push_back({"decode JPEG (read file, full 24-bit decode)", decodeJpeg,
                    "djpeg -outfile /dev/null",
                    tool("djpeg", {"djpeg", "-outfile", "/dev/null", jpegPath})});
    rows.push_back(
        {"", decodeJpeg, "vips avg (decode, sum)", tool("vips", {"vips", "avg", jpegPath})});
    const double decodePng = medianMilliseconds([&] {
        const Bitmap bitmap = Bitmap::fromFile(png);
        return !bitmap.pixels().isNull();
    });
    rows.push_back({"decode PNG", decodePng, "vips avg (decode, sum)",
                    tool("vips", {"vips", "avg", pngPath})});

    for (const auto& [name, path] : {std::pair{"JPEG", jpeg}, std::pair{"PNG", png}}) {
        constexpr int calls = 2000;
        const double total = medianMilliseconds([&, path = path] {
            for (int i = 0; i < calls; ++i) {
                if (pictureSize(path) != QSize(width, height))
                    return false;
            }
            return true;
        });
        rows.push_back({std::string("measure ") + name + " header (one call)", total / calls,
                        "(goal: under 2 ms)", 0});
    }

    const QString halfOut = windows(linux + "/half.jpg");
    double decodePart = 0, resamplePart = 0, encodePart = 0;
    const double resize = medianMilliseconds([&] {
        const auto start = Clock::now();
        const Bitmap picture = Bitmap::fromFile(jpeg);
        if (picture.pixels().isNull())
            return false;
        const auto decoded = Clock::now();
        Bitmap half(picture.width() / 2, picture.height() / 2, PixelFormat::Rgb24);
        half.setResolution(picture.horizontalResolution(), picture.verticalResolution());
        {
            Graphics surface(half);
            surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
            surface.setCompositingQuality(CompositingQuality::HighQuality);
            surface.setSmoothingMode(SmoothingMode::AntiAlias);
            if (surface.drawImage(picture, QRectF(0, 0, half.width(), half.height())) !=
                GraphicsStatus::Ok)
                return false;
        }
        const auto resampled = Clock::now();
        EncoderParameters quality;
        quality.quality = 100;
        const bool ok = half.save(halfOut, findImageEncoder("image/jpeg")->clsid, quality) ==
                        GraphicsStatus::Ok;
        const auto end = Clock::now();
        decodePart = std::chrono::duration<double, std::milli>(decoded - start).count();
        resamplePart = std::chrono::duration<double, std::milli>(resampled - decoded).count();
        encodePart = std::chrono::duration<double, std::milli>(end - resampled).count();
        return ok;
    });
    rows.push_back({"50% bicubic + JPEG q100 (decode..write)", resize,
                    "convert -filter Catrom -resize 50% -quality 100",
                    tool("convert", {"convert", jpegPath, "-filter", "Catrom", "-resize", "50%",
                                     "-quality", "100", linux + "/half-im.jpg"})});
    rows.push_back({"", resize, "vips resize 0.5 --kernel cubic [Q=100]",
                    tool("vips", {"vips", "resize", jpegPath, linux + "/half-vips.jpg[Q=100]",
                                  "0.5", "--kernel", "cubic"})});
    rows.push_back({"  of which read + decode (last run)", decodePart, "", 0});
    rows.push_back({"  of which resample (last run)", resamplePart, "", 0});
    rows.push_back({"  of which encode + write (last run)", encodePart, "", 0});

    const QString turnedOut = windows(linux + "/turned.jpg");
    EncoderParameters turn;
    turn.transformation = TransformRotate90;
    const double rotate = medianMilliseconds([&] {
        return Bitmap::fromFile(jpeg).save(turnedOut, findImageEncoder("image/jpeg")->clsid,
                                           turn) == GraphicsStatus::Ok;
    });
    rows.push_back({"lossless 90 degree turn (read..write)", rotate, "jpegtran -rotate 90",
                    tool("jpegtran", {"jpegtran", "-rotate", "90", "-outfile",
                                      linux + "/turned-jt.jpg", jpegPath})});

    printTable(rows);
    std::printf("\nTurned picture: %d x %d\n", pictureSize(turnedOut).width(),
                pictureSize(turnedOut).height());
    return 0;
}
