// The process the EXIF benchmark times: each file named on the command line
// read as the program reads it, its summary printed as exiv2 prints tags.
#include "CExifReader.h"
#include "files/Files.h"
#include "gfx/PictureHeader.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const host::gfx::FileSource file(host::files::windowsPath(QString::fromLocal8Bit(argv[i])));
        CExifReader reader;
        reader.ReadSections(file);
        const ExifSummary& s = reader.summary();
        std::printf("%s\nMake %s\nModel %s\nDateTime %s\nExposure %g\nFNumber %g\nISO %d\n"
                    "Focal %g\nFlash %d\nProgram %d\nQuality %d\nResolution %g x %g / %g\n"
                    "Comment %s\nThumbnail %d\n",
                    argv[i], s.cameraMake, s.cameraModel, s.dateTime, double(s.exposureTime),
                    double(s.apertureFNumber), s.isoEquivalent, double(s.focalLength), s.flashUsed,
                    s.exposureProgram, s.compressionLevel, double(s.xResolution),
                    double(s.yResolution), double(s.resolutionUnit), s.comments, s.thumbnailSize);
    }
    return 0;
}
