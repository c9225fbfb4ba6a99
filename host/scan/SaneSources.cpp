// SANE's devices as sources: scanners, and the cameras of its gphoto2
// backend. Everything runs on the calling thread and returns when the
// device is done, as the scanner control's own calls did.

#include "Sources.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sane/sane.h>
#include <sane/saneopts.h>

namespace host::scan {

namespace {

// SANE lists and opens devices only between sane_init and sane_exit; each
// look at the devices is one such session, so a device plugged in meanwhile
// is seen and nothing stays loaded while the dialog waits.
class SaneSession {
public:
    // sane_exit may follow only a sane_init that succeeded, so the outcome is kept for the
    // destructor. The null argument tells SANE that there is no callback to ask for a user name
    // and password.
    SaneSession() {
        SANE_Int version = 0;
        started_ = ::sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    ~SaneSession() {
        if (started_)
            ::sane_exit();
    }
    // A copy would call sane_exit a second time for one sane_init.
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
    bool started() const { return started_; }

private:
    bool started_ = false;
};

// An open device must be closed before sane_exit. list() and acquire() therefore declare their
// SaneSession first: locals are destroyed in reverse order, the device before the session.
class OpenDevice {
public:
    explicit OpenDevice(const QByteArray& name) {
        status_ = ::sane_open(name.constData(), &handle_);
        // A null handle is the one sign of a failed open, for the callers and for the destructor,
        // which then leaves SANE alone.
        if (status_ != SANE_STATUS_GOOD)
            handle_ = nullptr;
    }
    ~OpenDevice() {
        // acquire() leaves its loop from several places without ending the scan, so the cancel
        // here does it for all of them. SANE wants it after the last page as well as after a
        // fault.
        if (handle_) {
            ::sane_cancel(handle_);
            ::sane_close(handle_);
        }
    }
    OpenDevice(const OpenDevice&) = delete;
    OpenDevice& operator=(const OpenDevice&) = delete;
    SANE_Handle handle() const { return handle_; }
    SANE_Status status() const { return status_; }

private:
    SANE_Handle handle_ = nullptr;
    SANE_Status status_ = SANE_STATUS_INVAL;
};

// The descriptor is the backend's own memory: it stays valid until the device is closed and must
// not be freed or kept longer.
struct Option {
    SANE_Int index = 0;
    const SANE_Option_Descriptor* descriptor = nullptr;
};

// Walks the numbered options until the backend returns null, which marks the end. An inactive
// option counts as missing, so callers neither read nor set it. They look options up afresh each
// time, because setting one option can switch others on or off.
std::optional<Option> findOption(SANE_Handle handle, const char* name) {
    // Option 0 holds the number of options.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* descriptor = ::sane_get_option_descriptor(handle, i);
        if (!descriptor)
            return std::nullopt;
        if (descriptor->name && std::strcmp(descriptor->name, name) == 0 &&
            SANE_OPTION_IS_ACTIVE(descriptor->cap))
            return Option{i, descriptor};
    }
}

// Empty for an option that is not a string or has no fixed list of strings. The constraint is a
// union, so its type is checked before string_list is read; the list ends with a null pointer.
QStringList stringChoices(const Option& option) {
    QStringList choices;
    if (option.descriptor->type != SANE_TYPE_STRING ||
        option.descriptor->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return choices;
    for (const SANE_String_Const* choice = option.descriptor->constraint.string_list;
         choice && *choice; ++choice)
        choices << QString::fromUtf8(*choice);
    return choices;
}

// SANE's fixed type has 16 fraction bits: the word 14155776 divided by 65536 is 216.0, while an
// integer option's 216 is taken as it is.
double wordValue(const SANE_Option_Descriptor* descriptor, SANE_Word word) {
    return descriptor->type == SANE_TYPE_FIXED ? SANE_UNFIX(word) : double(word);
}

// The far end of a geometry option's range in inches; 0 where it is not
// given in millimetres.
double rangeEndInInches(SANE_Handle handle, const char* name) {
    const std::optional<Option> option = findOption(handle, name);
    // A range in pixels cannot be turned into inches here, and the range pointer may be read only
    // where the constraint type says range.
    if (!option || option->descriptor->unit != SANE_UNIT_MM ||
        option->descriptor->constraint_type != SANE_CONSTRAINT_RANGE)
        return 0;
    // A range that ends at 215.9 mm gives 8.5 inches.
    return wordValue(option->descriptor, option->descriptor->constraint.range->max) / 25.4;
}

std::optional<double> numberValue(SANE_Handle handle, const char* name) {
    const std::optional<Option> option = findOption(handle, name);
    if (!option ||
        (option->descriptor->type != SANE_TYPE_INT &&
         option->descriptor->type != SANE_TYPE_FIXED) ||
        option->descriptor->size < SANE_Int(sizeof(SANE_Word)))
        return std::nullopt;
    SANE_Word word = 0;
    if (::sane_control_option(handle, option->index, SANE_ACTION_GET_VALUE, &word, nullptr) !=
        SANE_STATUS_GOOD)
        return std::nullopt;
    return wordValue(option->descriptor, word);
}

bool setString(SANE_Handle handle, const char* name, const QString& value) {
    const std::optional<Option> option = findOption(handle, name);
    if (!option || !SANE_OPTION_IS_SETTABLE(option->descriptor->cap) ||
        option->descriptor->type != SANE_TYPE_STRING)
        return false;
    QByteArray buffer = value.toUtf8();
    // The option's size counts the closing zero, so "Color" with its 5 bytes needs a size of at
    // least 6; at 5 it is refused rather than cut short.
    if (buffer.size() >= option->descriptor->size)
        return false;
    // The backend is handed a buffer of the option's full size, filled up with zeros, since it may
    // read all of it or write back the value it chose.
    buffer.resize(option->descriptor->size, '\0');
    return ::sane_control_option(handle, option->index, SANE_ACTION_SET_VALUE, buffer.data(),
                                 nullptr) == SANE_STATUS_GOOD;
}

// Backends word their sources freely, so parts of the text are matched in any case: "ADF Front"
// and "Automatic Document Feeder" both count, "Flatbed" does not.
bool isFeederChoice(const QString& source) {
    return source.contains(QStringLiteral("ADF"), Qt::CaseInsensitive) ||
           source.contains(QStringLiteral("Feeder"), Qt::CaseInsensitive);
}

bool isDuplexChoice(const QString& source) {
    return source.contains(QStringLiteral("Duplex"), Qt::CaseInsensitive);
}

// The feeder's choice of the "source" option, one side or both.
QString feederChoice(const QStringList& sources, bool duplex) {
    // From "Flatbed", "ADF" and "ADF Duplex", duplex picks "ADF Duplex" and one side picks "ADF".
    // The first match wins, and an empty string means that there is none.
    for (const QString& source : sources) {
        if (isFeederChoice(source) && isDuplexChoice(source) == duplex)
            return source;
    }
    return QString();
}

// Fills in what the open device tells and leaves the rest of the info at its defaults. The
// furthest position of the scan area's bottom right corner serves as the area's width and height.
void readCapabilities(SANE_Handle handle, SourceInfo* info) {
    info->areaWidth = rangeEndInInches(handle, SANE_NAME_SCAN_BR_X);
    info->areaHeight = rangeEndInInches(handle, SANE_NAME_SCAN_BR_Y);
    if (const auto source = findOption(handle, SANE_NAME_SCAN_SOURCE)) {
        const QStringList choices = stringChoices(*source);
        info->hasFeeder = !feederChoice(choices, false).isEmpty();
        info->hasDuplex = !feederChoice(choices, true).isEmpty();
    }
    // The choice must equal SANE's standard colour mode exactly, because acquire() sets that same
    // string.
    if (const auto mode = findOption(handle, SANE_NAME_SCAN_MODE))
        info->hasColour = stringChoices(*mode).contains(QStringLiteral(SANE_VALUE_SCAN_MODE_COLOR));
}

SourceFault faultOf(SANE_Status status) {
    switch (status) {
    case SANE_STATUS_GOOD:
        return SourceFault::None;
    case SANE_STATUS_DEVICE_BUSY:
        return SourceFault::Busy;
    case SANE_STATUS_JAMMED:
        return SourceFault::Jammed;
    case SANE_STATUS_NO_DOCS:
        return SourceFault::NoDocuments;
    case SANE_STATUS_COVER_OPEN:
        return SourceFault::CoverOpen;
    // The statuses that readFrame() and readPage() return for bad parameters, too much data or an
    // unknown frame format end here as well.
    default:
        return SourceFault::DeviceError;
    }
}

// A picture larger than this is refused rather than gathered in memory: a
// device's claim of its size is not taken on trust.
constexpr qint64 kMostBytes = qint64(1) << 30;

struct Frame {
    SANE_Parameters parameters{};
    QByteArray bytes;
};

// One frame, from sane_start's parameters to the end of its data.
SANE_Status readFrame(SANE_Handle handle, Frame* frame) {
    // SANE's parameters are exact only once sane_start has succeeded. acquire() starts a page's
    // first frame and readPage() each further one.
    if (SANE_Status s = ::sane_get_parameters(handle, &frame->parameters); s != SANE_STATUS_GOOD)
        return s;
    const SANE_Parameters& p = frame->parameters;
    // linesOf() divides by bytes_per_line, so zero must not get past this point, and sampleAt()
    // knows only these three depths.
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0 ||
        (p.depth != 1 && p.depth != 8 && p.depth != 16))
        return SANE_STATUS_INVAL;
    // The product is taken in 64 bits: 50000 lines of 60000 bytes are 3000000000, too much for an
    // int, and are refused. A device that does not know its height in advance gives -1 lines and
    // is held to the limit while reading.
    if (p.lines > 0 && qint64(p.lines) * p.bytes_per_line > kMostBytes)
        return SANE_STATUS_NO_MEM;
    if (p.lines > 0)
        frame->bytes.reserve(qsizetype(qint64(p.lines) * p.bytes_per_line));
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        SANE_Int length = 0;
        // A read may return fewer bytes than the buffer holds, so only the reported length is kept
        // and the loop goes on until SANE reports the end of the frame.
        const SANE_Status s = ::sane_read(handle, reinterpret_cast<SANE_Byte*>(buffer.data()),
                                          SANE_Int(buffer.size()), &length);
        if (s == SANE_STATUS_EOF)
            return SANE_STATUS_GOOD;
        if (s != SANE_STATUS_GOOD)
            return s;
        // Checked again for each block, since a device can send more than it announced.
        if (frame->bytes.size() + length > kMostBytes)
            return SANE_STATUS_NO_MEM;
        frame->bytes.append(buffer.constData(), length);
    }
}

// Sample x of a row at the frame's depth, as 8 bits. SANE gives 16-bit
// samples in the machine's byte order; a set bit of a one-bit grey frame
// is black.
uchar sampleAt(const uchar* row, int x, int depth, bool grey) {
    if (depth == 8)
        return row[x];
    if (depth == 16) {
        // Copied out byte by byte, as the row's address need not be aligned for a 16-bit read. The
        // high byte is kept: 40000 becomes 156.
        std::uint16_t sample;
        std::memcpy(&sample, row + 2 * x, 2);
        return uchar(sample >> 8);
    }
    // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts it right by 5.
    const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
    return grey ? (set ? 0 : 255) : (set ? 255 : 0);
}

// The height comes from the bytes that arrived, not from the announced lines, so it also works
// where those were unknown. An unfinished last row is dropped: 1050 bytes at 100 a line make 10
// lines.
int linesOf(const Frame& frame) {
    return int(frame.bytes.size() / frame.parameters.bytes_per_line);
}

QImage greyImage(const Frame& frame) {
    const int width = frame.parameters.pixels_per_line;
    const int height = linesOf(frame);
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        // Source rows are bytes_per_line apart and may be padded; the picture's rows have a
        // padding of their own, so both are addressed row by row.
        const auto* row = reinterpret_cast<const uchar*>(frame.bytes.constData()) +
                          qsizetype(y) * frame.parameters.bytes_per_line;
        uchar* out = image.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = sampleAt(row, x, frame.parameters.depth, true);
    }
    return image;
}

// An interleaved RGB frame, or three frames of one colour each.
QImage colourImage(const std::vector<Frame>& frames) {
    const Frame& first = frames.front();
    const int width = first.parameters.pixels_per_line;
    int height = linesOf(first);
    // The passes of a three-pass scanner may differ in length. With 100, 98 and 100 lines the
    // picture gets 98, so no pass is read beyond its end.
    for (const Frame& frame : frames)
        height = std::min(height, linesOf(frame));
    QImage image(width, height, QImage::Format_RGB888);
    const bool interleaved = first.parameters.format == SANE_FRAME_RGB;
    for (int y = 0; y < height; ++y) {
        uchar* out = image.scanLine(y);
        for (const Frame& frame : frames) {
            const auto* row = reinterpret_cast<const uchar*>(frame.bytes.constData()) +
                              qsizetype(y) * frame.parameters.bytes_per_line;
            const int depth = frame.parameters.depth;
            if (interleaved) {
                // The samples already lie as red, green, blue, the order of RGB888, so the row is
                // converted straight through.
                for (int x = 0; x < 3 * width; ++x)
                    out[x] = sampleAt(row, x, depth, false);
            } else {
                // SANE numbers its red, green and blue frames in a row, so the difference is 0, 1
                // or 2 and the passes may come in any order. Blue at x = 5 goes to byte 17.
                const int channel = frame.parameters.format - SANE_FRAME_RED;
                for (int x = 0; x < width; ++x)
                    out[3 * x + channel] = sampleAt(row, x, depth, false);
            }
        }
    }
    return image;
}

// One page: its frames (one, or three for a three-pass scanner) made into
// a picture.
SANE_Status readPage(SANE_Handle handle, QImage* page) {
    std::vector<Frame> frames;
    for (;;) {
        Frame frame;
        if (SANE_Status s = readFrame(handle, &frame); s != SANE_STATUS_GOOD)
            return s;
        const bool last = frame.parameters.last_frame;
        const SANE_Frame format = frame.parameters.format;
        // A frame without one whole line would make an empty picture; it is reported as a device
        // error instead.
        if (linesOf(frame) == 0)
            return SANE_STATUS_IO_ERROR;
        frames.push_back(std::move(frame));
        if (format == SANE_FRAME_GRAY) {
            *page = greyImage(frames.back());
            return SANE_STATUS_GOOD;
        }
        if (format != SANE_FRAME_RGB && format != SANE_FRAME_RED && format != SANE_FRAME_GREEN &&
            format != SANE_FRAME_BLUE)
            return SANE_STATUS_UNSUPPORTED;
        // A third frame completes the page even if the device never marks one as its last.
        if (last || format == SANE_FRAME_RGB || frames.size() == 3) {
            *page = colourImage(frames);
            return SANE_STATUS_GOOD;
        }
        // Each pass needs a sane_start of its own. Running out of documents here is a fault, since
        // the page is unfinished.
        if (SANE_Status s = ::sane_start(handle); s != SANE_STATUS_GOOD)
            return s;
    }
}

bool isCameraType(const char* type) {
    return type && QString::fromUtf8(type).contains(QStringLiteral("camera"), Qt::CaseInsensitive);
}

// Devices are known to callers by their place in the last list(). list() adds to devices_ and to
// its result in step, and the other two methods turn the index back into SANE's name in a session
// of their own.
class SaneSources : public Sources {
public:
    std::vector<SourceInfo> list() override {
        // Emptied before anything can fail, so after a failed look every index is out of range and
        // counts as offline.
        devices_.clear();
        std::vector<SourceInfo> sources;
        SaneSession session;
        if (!session.started())
            return sources;
        const SANE_Device** devices = nullptr;
        // The array belongs to SANE and does not outlive the session, hence the copied names.
        // SANE_FALSE asks for network devices as well as local ones.
        if (::sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD || !devices)
            return sources;
        for (const SANE_Device** device = devices; *device; ++device) {
            SourceInfo info;
            info.name =
                (QString::fromUtf8((*device)->vendor) + u' ' + QString::fromUtf8((*device)->model))
                    .trimmed();
            info.kind = isCameraType((*device)->type) ? SourceKind::Camera : SourceKind::Scanner;
            const QByteArray name((*device)->name);
            if (info.kind == SourceKind::Scanner) {
                // A scanner that cannot be opened now, perhaps because it is busy, is still
                // listed, with its capabilities at their defaults.
                const OpenDevice open(name);
                if (open.handle())
                    readCapabilities(open.handle(), &info);
            }
            devices_.push_back(name);
            sources.push_back(info);
        }
        // Two devices of one model are told apart by SANE's own names.
        QStringList names;
        // The names are gathered before any is changed. Otherwise, once the first of two equal
        // names had its suffix, the second would look unique and stay without one.
        for (const SourceInfo& source : sources)
            names << source.name;
        for (size_t i = 0; i < sources.size(); ++i) {
            if (names.count(sources[i].name) > 1)
                sources[i].name += QStringLiteral(" (%1)").arg(QString::fromUtf8(devices_[i]));
        }
        return sources;
    }

    // A device that is connected and switched on is listed; one that went
    // is not opened (some backends do not survive being asked for a device
    // they no longer have).
    bool isOnline(int index) override {
        if (index < 0 || size_t(index) >= devices_.size())
            return false;
        SaneSession session;
        const SANE_Device** devices = nullptr;
        if (!session.started() || ::sane_get_devices(&devices, SANE_FALSE) != SANE_STATUS_GOOD ||
            !devices)
            return false;
        for (const SANE_Device** device = devices; *device; ++device) {
            // Compared by name, because a device's position can change from one session to the
            // next.
            if (devices_[size_t(index)] == (*device)->name)
                return true;
        }
        return false;
    }

    Acquisition acquire(int index, const AcquireSettings& settings) override {
        Acquisition result;
        if (index < 0 || size_t(index) >= devices_.size()) {
            result.fault = SourceFault::Offline;
            return result;
        }
        SaneSession session;
        if (!session.started()) {
            result.fault = SourceFault::Offline;
            return result;
        }
        const OpenDevice open(devices_[size_t(index)]);
        if (!open.handle()) {
            result.fault =
                open.status() == SANE_STATUS_DEVICE_BUSY ? SourceFault::Busy : SourceFault::Offline;
            return result;
        }
        const SANE_Handle handle = open.handle();
        // Settings a device does not offer are left as the device has them.
        if (settings.colour)
            setString(handle, SANE_NAME_SCAN_MODE, QStringLiteral(SANE_VALUE_SCAN_MODE_COLOR));
        // True only when the device accepted a feeder source. A wish for both sides falls back to
        // the one-sided choice where no duplex one exists.
        const bool feeder = settings.useFeeder && [&] {
            const auto source = findOption(handle, SANE_NAME_SCAN_SOURCE);
            if (!source)
                return false;
            const QStringList choices = stringChoices(*source);
            QString choice = settings.duplex ? feederChoice(choices, true) : QString();
            if (choice.isEmpty())
                choice = feederChoice(choices, false);
            return !choice.isEmpty() && setString(handle, SANE_NAME_SCAN_SOURCE, choice);
        }();
        // Read after mode and source are set, since either can change the resolution. Where it
        // cannot be read, the pages keep AcquiredImage's default.
        const double dpi = numberValue(handle, SANE_NAME_SCAN_RESOLUTION).value_or(0);
        for (;;) {
            const SANE_Status started = ::sane_start(handle);
            // An empty feeder is the normal end once a page has been read; before the first page
            // it becomes the NoDocuments fault.
            if (started == SANE_STATUS_NO_DOCS && feeder && !result.images.empty())
                break; // the feeder has given every page it held
            if (started != SANE_STATUS_GOOD) {
                result.fault = faultOf(started);
                break;
            }
            AcquiredImage page;
            // Pages read earlier stay in the result beside the fault: a jam on page 4 returns
            // three images and Jammed.
            if (SANE_Status read = readPage(handle, &page.image); read != SANE_STATUS_GOOD) {
                result.fault = faultOf(read);
                break;
            }
            if (dpi > 0)
                page.dpiX = page.dpiY = dpi;
            result.images.push_back(std::move(page));
            // Without a feeder one page ends the run even if all pages were asked for, as a
            // flatbed never reports that it is out of documents.
            if (!feeder || !settings.allPages)
                break;
        }
        return result;
    }

private:
    std::vector<QByteArray> devices_; // SANE's names, in the order of the last list
};

} // namespace

std::unique_ptr<Sources> createSaneSources() {
    return std::make_unique<SaneSources>();
}

} // namespace host::scan
