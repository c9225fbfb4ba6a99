// The reader against another EXIF parser: on camera-like files written by
// exiftool at test time, and on the camera samples a Debian package ships,
// every field the reader reports must agree with what libexif reads from
// the same bytes. libexif is only the oracle here; the program never links it.
#include "CExifReader.h"
#include "TestPictures.h"
#include "gfx/PictureHeader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>
#include <optional>

namespace {

const char* const kSampleFolder = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif";

// What libexif says of one file, read the way the summary's fields are
// defined: a tag met in several directories keeps the value of the one
// walked last (the thumbnail directory after the EXIF directories after the
// first), and numbers are the first element of their value.
class Oracle {
public:
    // libexif's own repairs are turned off: it would add the tags a file
    // lacks with default values and drop those it finds in the wrong place.
    explicit Oracle(const QByteArray& bytes) : data_(exif_data_new()) {
        // Both options must be cleared before the load, because libexif applies them while it
        // loads the data.
        exif_data_unset_option(data_, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
        exif_data_unset_option(data_, EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
        exif_data_load_data(data_, reinterpret_cast<const unsigned char*>(bytes.constData()),
                            unsigned(bytes.size()));
    }
    ~Oracle() {
        if (data_)
            exif_data_unref(data_);
    }
    // A copy would hold the same pointer and release the one reference twice.
    Oracle(const Oracle&) = delete;
    Oracle& operator=(const Oracle&) = delete;

    // libexif returns a data object even for bytes without EXIF, so success is judged by whether
    // the first or the EXIF directory has entries. The disagreements function checks this before
    // it asks for a tag, and entry relies on data_ being set.
    bool ok() const {
        return data_ && (data_->ifd[EXIF_IFD_0]->count > 0 || data_->ifd[EXIF_IFD_EXIF]->count > 0);
    }

    // Searches the directories in the reverse of the walk, so the first hit is the value the walk
    // would have kept. An x resolution in both the first and the thumbnail directory therefore
    // gives the thumbnail's. Null means none of the four directories has the tag.
    ExifEntry* entry(int tag) const {
        static const ExifIfd walkedLastFirst[] = {EXIF_IFD_1, EXIF_IFD_INTEROPERABILITY,
                                                  EXIF_IFD_EXIF, EXIF_IFD_0};
        for (ExifIfd ifd : walkedLastFirst) {
            if (ExifEntry* e = exif_content_get_entry(data_->ifd[ifd], ExifTag(tag)))
                return e;
        }
        return nullptr;
    }

    // An empty result covers a missing tag, a value with no elements and a format not handled
    // below, such as text, float or double. Callers can turn it into 0, the value a summary field
    // has when nothing sets it.
    std::optional<double> number(int tag) const {
        ExifEntry* e = entry(tag);
        if (!e || e->components == 0)
            return std::nullopt;
        // libexif keeps the value bytes in the file's own order, so the getters below have to be
        // told which it is.
        const ExifByteOrder order = exif_data_get_byte_order(data_);
        switch (e->format) {
        case EXIF_FORMAT_BYTE:
            return e->data[0];
        case EXIF_FORMAT_SBYTE:
            return std::int8_t(e->data[0]);
        case EXIF_FORMAT_SHORT:
            return exif_get_short(e->data, order);
        case EXIF_FORMAT_SSHORT:
            return exif_get_sshort(e->data, order);
        case EXIF_FORMAT_LONG:
            return exif_get_long(e->data, order);
        case EXIF_FORMAT_SLONG:
            return exif_get_slong(e->data, order);
        case EXIF_FORMAT_RATIONAL: {
            // An unsigned rational is read as signed: a numerator of 0xFFFFFFFF counts as -1, not
            // 4294967295. A zero denominator gives 0 instead of a division by zero.
            const ExifRational r = exif_get_rational(e->data, order);
            return r.denominator ? double(std::int32_t(r.numerator)) / std::int32_t(r.denominator)
                                 : 0.0;
        }
        case EXIF_FORMAT_SRATIONAL: {
            const ExifSRational r = exif_get_srational(e->data, order);
            return r.denominator ? double(r.numerator) / r.denominator : 0.0;
        }
        default:
            return std::nullopt;
        }
    }

    // Applies the summary's text rules to the raw bytes: stop at a NUL, at the end of the value or
    // after the given number of bytes, and replace control characters by a question mark. Bytes
    // from 0x80 up pass unchanged. A missing tag gives an empty string, like an unset field.
    std::string text(int tag, std::size_t most) const {
        ExifEntry* e = entry(tag);
        if (!e)
            return std::string();
        std::string out;
        for (unsigned i = 0; i < e->size && i < most && e->data[i] != 0; ++i)
            out += e->data[i] < 0x20 || e->data[i] == 0x7F ? '?' : char(e->data[i]);
        return out;
    }

    QByteArray thumbnail() const {
        return QByteArray(reinterpret_cast<const char*>(data_->data), int(data_->size));
    }

private:
    ExifData* data_;
};

// Turns the tag's unit number into a length in inches: 1 and 2 give 1, 3 a centimetre, 4 a
// millimetre, 5 a micrometre. A missing tag is treated as 0 and, like an unknown number, gives 0.
float inches(std::optional<double> unit) {
    switch (unit ? int(*unit) : 0) {
    case 1:
    case 2:
        return 1.0f;
    case 3:
        return 0.3937008f;
    case 4:
        return 0.03937008f;
    case 5:
        return 0.00003937008f;
    default:
        return 0.0f;
    }
}

// The tolerance is 0.00001 for values up to 1 and grows with larger ones: at 8114.29 it is about
// 0.08. This absorbs the rounding of the summary's floats against the oracle's doubles. A NaN on
// either side makes the comparison false and so counts as a disagreement.
bool near(double a, double b) {
    return std::fabs(a - b) <= 1e-5 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Every disagreement between the reader's summary and the oracle, by field.
QStringList disagreements(const QByteArray& bytes) {
    // The summary is a reference obtained from the reader, and its thumbnail is a pointer, so
    // source and reader stay in scope for all comparisons. The result of ReadSections is not
    // looked at here; an error text is added at the end if a field differs.
    const host::gfx::MemorySource source(bytes);
    CExifReader reader;
    reader.ReadSections(source);
    const ExifSummary& s = reader.summary();
    const Oracle oracle(bytes);
    QStringList out;
    if (!s.isExif || !oracle.ok())
        return {QStringLiteral("isExif: reader %1, libexif %2").arg(s.isExif).arg(oracle.ok())};

    auto text = [&](const char* field, const char* ours, int tag, std::size_t most) {
        const std::string theirs = oracle.text(tag, most);
        if (theirs != ours)
            out << QStringLiteral("%1: \"%2\" against \"%3\"")
                       .arg(field, ours, QString::fromStdString(theirs));
    };
    auto number = [&](const char* field, double ours, std::optional<double> theirs) {
        // A tag libexif does not have counts as 0, which is what the reader leaves in a field it
        // never sets.
        if (!near(ours, theirs.value_or(0)))
            out << QStringLiteral("%1: %2 against %3").arg(field).arg(ours).arg(theirs.value_or(0));
    };
    // Whole-number fields hold values cut toward zero, so 2.9 has to become 2 before the
    // comparison.
    auto whole = [](std::optional<double> v) -> std::optional<double> {
        if (v)
            return std::trunc(*v);
        return v;
    };

    text("cameraMake", s.cameraMake, EXIF_TAG_MAKE, 31);
    text("cameraModel", s.cameraModel, EXIF_TAG_MODEL, 39);
    text("dateTime", s.dateTime, EXIF_TAG_DATE_TIME_ORIGINAL, 19);
    text("version", s.version, EXIF_TAG_EXIF_VERSION, 4);
    const std::optional<double> orientation = whole(oracle.number(EXIF_TAG_ORIENTATION));
    number("orientation", s.orientation,
           orientation && *orientation >= 1 && *orientation <= 8 ? orientation : 0.0);
    // A nonzero exposure time comes first. Otherwise the shutter speed, a base-2 logarithm, is
    // converted: 8 gives 1 / 2^8 = 0.00390625 seconds.
    number("exposureTime", s.exposureTime,
           oracle.number(EXIF_TAG_EXPOSURE_TIME).value_or(0) != 0
               ? oracle.number(EXIF_TAG_EXPOSURE_TIME)
           : oracle.number(EXIF_TAG_SHUTTER_SPEED_VALUE)
               ? std::optional(1 / std::exp2(*oracle.number(EXIF_TAG_SHUTTER_SPEED_VALUE)))
               : std::nullopt);
    std::optional<double> aperture = oracle.number(EXIF_TAG_FNUMBER);
    if (aperture.value_or(0) == 0) {
        // Without an f-number the aperture value is used, and the largest aperture if that is
        // missing too. Both are logarithms of the f-number's square, hence the half: 4 gives
        // 2^(4/2) = f/4.
        const std::optional<double> apex = oracle.number(EXIF_TAG_APERTURE_VALUE)
                                               ? oracle.number(EXIF_TAG_APERTURE_VALUE)
                                               : oracle.number(EXIF_TAG_MAX_APERTURE_VALUE);
        aperture = apex ? std::optional(std::exp2(*apex / 2)) : std::nullopt;
    }
    number("apertureFNumber", s.apertureFNumber, aperture);
    number("focalLength", s.focalLength, oracle.number(EXIF_TAG_FOCAL_LENGTH));
    number("distance", s.distance, oracle.number(EXIF_TAG_SUBJECT_DISTANCE));
    number("exposureBias", s.exposureBias, oracle.number(EXIF_TAG_EXPOSURE_BIAS_VALUE));
    number("brightness", s.brightness, oracle.number(EXIF_TAG_BRIGHTNESS_VALUE));
    // The whiteBalance field is filled from the light source tag, not from the EXIF tag called
    // white balance.
    number("whiteBalance", s.whiteBalance, whole(oracle.number(EXIF_TAG_LIGHT_SOURCE)));
    number("meteringMode", s.meteringMode, whole(oracle.number(EXIF_TAG_METERING_MODE)));
    number("exposureProgram", s.exposureProgram, whole(oracle.number(EXIF_TAG_EXPOSURE_PROGRAM)));
    const double iso = whole(oracle.number(EXIF_TAG_ISO_SPEED_RATINGS)).value_or(0);
    // Values below 50 are scaled by 200, so 25 becomes 5000 while 50 and 100 stay; a missing tag
    // gives 0 x 200 = 0.
    number("isoEquivalent", s.isoEquivalent, iso < 50 ? iso * 200 : iso);
    number("compressionLevel", s.compressionLevel,
           whole(oracle.number(EXIF_TAG_COMPRESSED_BITS_PER_PIXEL)));
    // Any of the low three bits counts as fired: 25 gives 1, while 16 and 24 have all three clear
    // and give 0.
    number("flashUsed", s.flashUsed,
           (int(oracle.number(EXIF_TAG_FLASH).value_or(0)) & 7) != 0 ? 1 : 0);
    number("xResolution", s.xResolution, oracle.number(EXIF_TAG_X_RESOLUTION));
    number("yResolution", s.yResolution, oracle.number(EXIF_TAG_Y_RESOLUTION));
    number("resolutionUnit", s.resolutionUnit, inches(oracle.number(EXIF_TAG_RESOLUTION_UNIT)));
    const double planeX = oracle.number(EXIF_TAG_FOCAL_PLANE_X_RESOLUTION).value_or(0);
    const float planeUnits = inches(oracle.number(EXIF_TAG_FOCAL_PLANE_RESOLUTION_UNIT));
    number("focalPlaneXRes", s.focalPlaneXRes, planeX);
    number("focalPlaneYRes", s.focalPlaneYRes, oracle.number(EXIF_TAG_FOCAL_PLANE_Y_RESOLUTION));
    number("focalPlaneUnits", s.focalPlaneUnits, planeUnits);
    // The longer side is used, so a portrait picture gives the same sensor width as a landscape
    // one. For example, 2272 pixels x 1 / 8114.29 per inch gives 0.28 inches.
    const double largest = std::max(whole(oracle.number(EXIF_TAG_PIXEL_X_DIMENSION)).value_or(0),
                                    whole(oracle.number(EXIF_TAG_PIXEL_Y_DIMENSION)).value_or(0));
    number("ccdWidth", s.ccdWidth, planeX != 0 ? largest * planeUnits / planeX : 0);
    const QByteArray thumbnail =
        s.thumbnail ? QByteArray(reinterpret_cast<const char*>(s.thumbnail), s.thumbnailSize)
                    : QByteArray();
    if (thumbnail != oracle.thumbnail())
        out << QStringLiteral("thumbnail: %1 bytes against %2")
                   .arg(thumbnail.size())
                   .arg(oracle.thumbnail().size());
    // An error text alone is no disagreement; it is added only to help explain one.
    if (!out.isEmpty() && !reader.errorText().empty())
        out << QStringLiteral("reader's error: %1").arg(QString::fromStdString(reader.errorText()));
    return out;
}

QString exiftool() {
    return QStandardPaths::findExecutable(QStringLiteral("exiftool"));
}

// The tags one generated file gets, varied from file to file; every third
// has a thumbnail, every fifth gives its exposure and aperture as APEX
// values only, and the byte order alternates.
QStringList generatedTags(int i, const QString& thumbnail) {
    // The lists have 4 to 7 elements, so the remainders of i combine differently from file to
    // file. The last make passes the 31-byte limit, ISO 25 falls under the scaling rule, and flash
    // values 16 and 24 have the low three bits clear.
    static const char* const makes[] = {
        "Canon",    "NIKON CORPORATION", "OLYMPUS IMAGING CORP.",
        "FUJIFILM", "Panasonic",         "A maker whose name runs past thirty-one bytes"};
    static const char* const exposures[] = {"1/8000", "1/250", "1/60", "0.5", "2", "30"};
    static const char* const fNumbers[] = {"1.8", "2.8", "4", "5.6", "8", "22"};
    static const int isos[] = {25, 50, 100, 400, 1600, 3200};
    static const int flashes[] = {0, 1, 5, 16, 24, 25, 7};
    static const char* const focals[] = {"5.8", "18", "50", "200", "7.1"};
    static const char* const biases[] = {"-1", "-0.3", "0", "0.7", "+2"};
    static const int resolutions[] = {72, 180, 300, 96};
    // In exiftool a # after a tag name means the raw number instead of the printed text. Odd files
    // are in Motorola order, even ones in Intel order. The model text has at least 46 characters,
    // so it passes the limit of 39.
    QStringList tags = {
        QStringLiteral("-ExifByteOrder=%1").arg(i % 2 ? "MM" : "II"),
        QStringLiteral("-Make=%1").arg(makes[i % 6]),
        QStringLiteral("-Model=Camera model number %1 of a long line of models").arg(i),
        QStringLiteral("-DateTimeOriginal=2005:07:%1 10:%2:%3")
            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
            .arg(i % 60, 2, 10, QLatin1Char('0'))
            .arg((i * 7) % 60, 2, 10, QLatin1Char('0')),
        QStringLiteral("-ISO=%1").arg(isos[i % 6]),
        QStringLiteral("-Flash#=%1").arg(flashes[i % 7]),
        QStringLiteral("-FocalLength=%1").arg(focals[i % 5]),
        QStringLiteral("-ExposureProgram#=%1").arg(i % 9),
        QStringLiteral("-MeteringMode#=%1").arg(i % 7),
        QStringLiteral("-LightSource#=%1").arg(i % 4),
        QStringLiteral("-ExposureCompensation=%1").arg(biases[i % 5]),
        QStringLiteral("-XResolution=%1").arg(resolutions[i % 4]),
        QStringLiteral("-YResolution=%1").arg(resolutions[(i + 1) % 4]),
        QStringLiteral("-ResolutionUnit#=%1").arg(2 + i % 2),
        QStringLiteral("-Orientation#=%1").arg(1 + i % 8),
        QStringLiteral("-CompressedBitsPerPixel=%1").arg(1 + i % 5),
        QStringLiteral("-UserComment=Picture %1 of the oracle").arg(i),
        QStringLiteral("-FocalPlaneXResolution=%1").arg(2000 + 37 * i),
        QStringLiteral("-FocalPlaneYResolution=%1").arg(2000 + 41 * i),
        QStringLiteral("-FocalPlaneResolutionUnit#=%1").arg(2 + i % 3),
        QStringLiteral("-ExifImageWidth=%1").arg(640 + 16 * i),
        QStringLiteral("-ExifImageHeight=%1").arg(480 + 8 * i),
        QStringLiteral("-SubjectDistance=%1").arg(1.5 + i),
        QStringLiteral("-BrightnessValue=%1").arg(-2.25 + 0.5 * i),
    };
    // exiftool takes plain seconds and f-numbers for these two tags and stores their logarithms.
    // File 4 gets 2 seconds and f/8, stored as -1 and 6, and the reader has to get 2^1 = 2 and
    // 2^(6/2) = 8 back.
    if (i % 5 == 4) {
        tags << QStringLiteral("-ShutterSpeedValue=%1").arg(exposures[i % 6])
             << QStringLiteral("-ApertureValue=%1").arg(fNumbers[i % 6]);
    } else {
        tags << QStringLiteral("-ExposureTime=%1").arg(exposures[i % 6])
             << QStringLiteral("-FNumber=%1").arg(fNumbers[i % 6]);
    }
    // The <= operator makes exiftool read the value from the named file, so the thumbnail must be
    // written and closed before the tool runs.
    if (i % 3 == 0)
        tags << QStringLiteral("-ThumbnailImage<=%1").arg(thumbnail);
    return tags;
}

constexpr int kGeneratedFiles = 48;

TEST(ExifOracleTest, GeneratedCameraFilesAgreeWithLibexif) {
    if (exiftool().isEmpty())
        GTEST_SKIP() << "exiftool is not installed (tools/setup-debian.sh installs it)";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString thumbnail = folder.filePath(QStringLiteral("thumbnail.jpg"));
    {
        QFile file(thumbnail);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testpictures::encoded(160, 120, "JPG", QColor(20, 120, 200)));
    }
    // One exiftool run writes every file.
    QStringList arguments;
    QStringList paths;
    for (int i = 0; i < kGeneratedFiles; ++i) {
        const QString path = folder.filePath(QStringLiteral("camera%1.jpg").arg(i));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(testpictures::encoded(64 + i, 48, "JPG"));
        file.close();
        // The argument file holds one argument per line, so paths need no quoting, and -execute
        // ends the command for one picture. Without -overwrite_original exiftool would keep a
        // backup copy of each.
        arguments << QStringLiteral("-overwrite_original") << generatedTags(i, thumbnail) << path
                  << QStringLiteral("-execute");
        paths << path;
    }
    const QString argumentFile = folder.filePath(QStringLiteral("arguments.txt"));
    {
        QFile file(argumentFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(arguments.join(QLatin1Char('\n')).toUtf8());
    }
    QProcess tool;
    tool.start(exiftool(), {QStringLiteral("-q"), QStringLiteral("-@"), argumentFile});
    ASSERT_TRUE(tool.waitForFinished(120000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    int thumbnails = 0;
    for (int i = 0; i < kGeneratedFiles; ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        QFile file(paths[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(disagreements(bytes), QStringList());

        // A second read checks what disagreements leaves out: the return value, the frame size and
        // the comment.
        const host::gfx::MemorySource source(bytes);
        CExifReader reader;
        EXPECT_TRUE(reader.ReadSections(source));
        EXPECT_EQ(reader.summary().width, 64 + i);
        EXPECT_EQ(reader.summary().height, 48);
        EXPECT_EQ(std::string(reader.summary().comments),
                  QStringLiteral("Picture %1 of the oracle").arg(i).toStdString());
        thumbnails += reader.summary().thumbnailSize > 0;
    }
    // Files 0, 3, and so on up to 45 have a thumbnail; rounding up, (48 + 2) / 3 = 16.
    EXPECT_EQ(thumbnails, (kGeneratedFiles + 2) / 3);
}

TEST(ExifOracleTest, CameraSamplesAgreeWithLibexif) {
    QStringList samples;
    for (const QString& sub : {QStringLiteral("."), QStringLiteral("samples")}) {
        const QDir folder(QLatin1String(kSampleFolder) + QLatin1Char('/') + sub);
        for (const QString& name : folder.entryList({QStringLiteral("*.jpg")}, QDir::Files))
            samples << folder.filePath(name);
    }
    if (samples.isEmpty())
        GTEST_SKIP() << "no camera samples (golang-github-rwcarlsen-goexif-dev ships them)";
    // The one sample the oracle's reading of "walked last" gets wrong: its
    // first directory names the make twice, a real one in the EXIF
    // directory it links to first and an empty one in an entry after that
    // link, which the walk meets last.
    const QMap<QString, QStringList> explained = {
        {QStringLiteral("geodegrees_as_string.jpg"),
         {QStringLiteral("cameraMake: \"\" against \"HTC\"")}},
    };
    int agreeing = 0;
    for (const QString& path : samples) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList differences = disagreements(file.readAll());
        // For a file not in the map, value gives an empty list, which no differing file can equal,
        // so unlisted differences fail. A listed file must differ in exactly the explained way or
        // not at all.
        if (differences.isEmpty())
            ++agreeing;
        else if (differences != explained.value(QFileInfo(path).fileName()))
            ADD_FAILURE() << path.toStdString() << ": " << differences.join("; ").toStdString();
    }
    std::printf("%d of %d camera samples agree with libexif on every field\n", agreeing,
                int(samples.size()));
}

} // namespace
