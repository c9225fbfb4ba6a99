#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

// Pictures and JPEG byte walks shared by the graphics tests.
namespace gfxfixtures {

// Smooth gradients with fine detail, so that JPEG has real work to do.
QImage photoLike(int width, int height, int seed = 1);

// The picture as JPEG through the host's encoder.
QByteArray jpegOf(const QImage& image, int quality, double dpi = 96.0);

struct Segment {
    int code = 0;
    qsizetype offset = 0; // of the marker's 0xFF
    QByteArray data;      // after the length field
};

// The marker segments up to the first scan (and the scan's own header).
std::vector<Segment> jpegSegments(const QByteArray& jpeg);

// Every quantisation table of the file, 64 values each.
std::vector<std::vector<int>> quantisationTables(const QByteArray& jpeg);

// Horizontal and vertical sampling factors of each component of the frame.
std::vector<std::pair<int, int>> samplingFactors(const QByteArray& jpeg);

// Largest difference of any channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b);

// A progressive grey JPEG of side x side pixels made by hand: a DC scan, then
// `acScans` AC scans, every scan one byte of single end-of-band codes.
struct ProgressiveGrey {
    int side = 8;
    int acScans = 1;
    QByteArray beforeTables;   // between the frame header and the Huffman tables
    QByteArray afterFirstScan; // between the DC scan and the first AC scan
    int commentBytes = 0;      // a comment before the tables, to grow the file
};
QByteArray progressiveGreyJpeg(const ProgressiveGrey& shape);

} // namespace gfxfixtures
