#pragma once

// The pictures the benchmarks work on, made by the benchmarks themselves.

#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Encoders.h"
#include "gfx/Parallel.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A photograph's mix: broad gradients, fine texture and hard edges, with
// grain, so that neither the codec nor a filter meets flat areas. Each seed
// moves the light, the texture and the edges, so no two pictures are alike.
inline QImage scene(int width, int height, int seed = 0) {
    QImage image(width, height, QImage::Format_BGR888);
    const double phase = seed * 0.73;
    const int tileX = 613 + seed * 7, tileY = 409 + seed * 5;
    const double across = 0.37 + 0.002 * seed;
    host::gfx::forEachBand(height, 64, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            uchar* row = image.scanLine(y);
            unsigned noise = (0x9E3779B9u + unsigned(seed)) ^ unsigned(y) * 2246822519u;
            for (int x = 0; x < width; ++x) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                const double u = double(x) / width, v = double(y) / height;
                const double light =
                    120 + 90 * std::cos(4.1 * u - 1.0 + phase) * std::sin(3.3 * v + 0.4 - phase);
                const double texture = 28 * std::sin(x * across + 9 * std::cos(y * 0.011 + phase)) *
                                       std::cos(y * 0.29);
                const int edge = ((x / tileX) ^ (y / tileY)) & 1 ? 30 : -30;
                const int grain = int(noise & 31) - 16;
                row[3 * x] = uchar(std::clamp(int(230 - 0.6 * light + texture) + grain, 0, 255));
                row[3 * x + 1] =
                    uchar(std::clamp(int(0.9 * light + 0.5 * texture + 30 * v) + grain, 0, 255));
                row[3 * x + 2] = uchar(std::clamp(int(light + texture) + edge + grain, 0, 255));
            }
        }
    });
    return image;
}

// The picture as a JPEG of quality 90, through the program's own encoder.
inline bool writeJpeg(const QImage& image, const QString& windowsPath) {
    host::gfx::EncoderParameters quality;
    quality.quality = 90;
    return host::gfx::Bitmap::fromImage(image).save(
               windowsPath, host::gfx::findImageEncoder(QStringLiteral("image/jpeg"))->clsid,
               quality) == host::gfx::GraphicsStatus::Ok;
}

// Distinct 4000 x 3000 photographs, photo000.jpg on, written into a folder;
// their Linux paths, or none when one could not be written.
inline std::vector<std::string> writePhotos(const std::string& folder, int count) {
    std::printf("Writing %d distinct 4000 x 3000 JPEGs (quality 90)...\n", count);
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/photo%03d.jpg", i);
        files.push_back(folder + name);
        if (!writeJpeg(scene(4000, 3000, i),
                       host::files::windowsPath(QString::fromStdString(files.back())))) {
            std::fprintf(stderr, "could not write the pictures\n");
            return {};
        }
    }
    return files;
}

// How far two pictures lie apart, channel by channel, leaving out a border
// (where tools that extend the edges differently may differ by design).
struct PictureDifference {
    bool sameSize = false;
    int largest = 0;      // the largest difference of one channel
    double mean = 0;      // the mean difference over all channels
    double differing = 0; // the share of channels that differ at all
};

inline PictureDifference differenceOf(const QImage& first, const QImage& second, int border = 0) {
    PictureDifference d;
    if (first.size() != second.size() || first.isNull())
        return d;
    d.sameSize = true;
    const QImage a = first.convertToFormat(QImage::Format_RGB888);
    const QImage b = second.convertToFormat(QImage::Format_RGB888);
    double sum = 0, count = 0, differing = 0;
    for (int y = border; y < a.height() - border; ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 3 * border; x < 3 * (a.width() - border); ++x) {
            const int diff = std::abs(int(p[x]) - int(q[x]));
            d.largest = std::max(d.largest, diff);
            sum += diff;
            differing += diff != 0;
            ++count;
        }
    }
    d.mean = count > 0 ? sum / count : 0;
    d.differing = count > 0 ? differing / count : 0;
    return d;
}

inline std::string describe(const PictureDifference& d) {
    if (!d.sameSize)
        return "sizes differ";
    if (d.largest == 0)
        return "pixel-identical";
    char text[128];
    std::snprintf(text, sizeof text, "largest difference %d, mean %.3f, %.1f %% of values differ",
                  d.largest, d.mean, 100 * d.differing);
    return text;
}
