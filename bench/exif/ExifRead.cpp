// The process the EXIF benchmark times: each file named on the command line
// read as the program reads it, and the fields that exiv2 is asked for
// printed under exiv2's names for them, one "file key value" line each.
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
        const char* f = argv[i];
        std::printf("%s Exif.Image.Make %s\n%s Exif.Image.Model %s\n"
                    "%s Exif.Image.Orientation %d\n%s Exif.Image.XResolution %g\n"
                    "%s Exif.Image.YResolution %g\n%s Exif.Photo.DateTimeOriginal %s\n"
                    "%s Exif.Photo.ExposureTime %g\n%s Exif.Photo.FNumber %g\n"
                    "%s Exif.Photo.ExposureProgram %d\n%s Exif.Photo.ISOSpeedRatings %d\n"
                    "%s Exif.Photo.CompressedBitsPerPixel %d\n"
                    "%s Exif.Photo.ExposureBiasValue %g\n%s Exif.Photo.MeteringMode %d\n"
                    "%s Exif.Photo.Flash %d\n%s Exif.Photo.FocalLength %g\n"
                    "%s Exif.Photo.UserComment %s\n"
                    "%s Exif.Thumbnail.JPEGInterchangeFormatLength %d\n",
                    f, s.cameraMake, f, s.cameraModel, f, s.orientation, f, double(s.xResolution),
                    f, double(s.yResolution), f, s.dateTime, f, double(s.exposureTime), f,
                    double(s.apertureFNumber), f, s.exposureProgram, f, s.isoEquivalent, f,
                    s.compressionLevel, f, double(s.exposureBias), f, s.meteringMode, f,
                    s.flashUsed, f, double(s.focalLength), f, s.comments, f, s.thumbnailSize);
    }
    return 0;
}
