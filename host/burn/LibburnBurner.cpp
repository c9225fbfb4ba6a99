#include "LibburnBurner.h"

#include "BurnLibrary.h"
#include "IsoDiscImage.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <libburn/libburn.h>
#include <libisofs/libisofs.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace host::burn {

namespace lb = ::burn;

namespace {

// How often a running write or erase is looked at: often enough for the bar
// and for a stop to be taken at once, rarely enough to cost nothing.
constexpr auto kPollInterval = std::chrono::milliseconds(25);
// A drive that has just closed its tray takes a while to say what it holds.
constexpr int kReadyPolls = 80;
// How long libburn's write thread may go on once its drive reads idle: half
// a second's pause after a failure and its last words. Past that, none ran.
constexpr auto kThreadEndWait = std::chrono::seconds(5);

constexpr int kRoleOptical = 1;
constexpr int kRoleRandomAccessFile = 2;

bool hasProfile(const int* profiles, int count, std::initializer_list<int> wanted) {
    return std::any_of(profiles, profiles + count, [&](int profile) {
        return std::find(wanted.begin(), wanted.end(), profile) != wanted.end();
    });
}

// A drive's caps from its write flags and, for the kinds only a profile
// names, from the profiles it lists (MMC profile numbers).
WriterCaps opticalDriveCaps(const lb::burn_drive_info& info) {
    int profiles[64] = {};
    char current[64] = {};
    int count = 0;
    lb::burn_drive_get_all_profiles(info.drive, &count, profiles, current);
    count = std::clamp(count, 0, 64);
    WriterCaps caps;
    caps.writesCdR = info.write_cdr || hasProfile(profiles, count, {0x09});
    caps.writesCdRw = info.write_cdrw || hasProfile(profiles, count, {0x0A});
    caps.writesDvdR =
        info.write_dvdr || hasProfile(profiles, count, {0x11, 0x15, 0x16, 0x1B, 0x2B});
    caps.writesDvdRam = info.write_dvdram || hasProfile(profiles, count, {0x12});
    caps.writesDvdMinusRw = hasProfile(profiles, count, {0x13, 0x14});
    caps.writesDvdPlusRw = hasProfile(profiles, count, {0x1A});
    return caps;
}

QString driveAddress(lb::burn_drive* drive) {
    char address[BURN_DRIVE_ADR_LEN] = {};
    if (lb::burn_drive_d_get_adr(drive, address) <= 0)
        return QString();
    return QString::fromLocal8Bit(address);
}

Writer writerOf(const lb::burn_drive_info& info, const QString& address) {
    if (lb::burn_drive_get_drive_role(info.drive) != kRoleOptical)
        return Writer{address, QString(), address, pseudoDriveCaps()};
    return Writer{address, QString::fromLatin1(info.vendor), QString::fromLatin1(info.product),
                  opticalDriveCaps(info)};
}

bool isClosing(lb::burn_drive_status status) {
    return status == lb::BURN_DRIVE_CLOSING_TRACK || status == lb::BURN_DRIVE_CLOSING_SESSION ||
           status == lb::BURN_DRIVE_WRITING_LEADOUT;
}

bool canCancel(lb::burn_drive_status status) {
    return status == lb::BURN_DRIVE_WRITING || status == lb::BURN_DRIVE_READING;
}

// A drive taken by address with libburn.
class LibburnDrive final : public Drive {
public:
    LibburnDrive(lb::burn_drive_info* infos, const QString& address)
        : infos_(infos), drive_(infos[0].drive),
          role_(lb::burn_drive_get_drive_role(infos[0].drive)) {
        if (address.startsWith(QStringLiteral("stdio:")))
            filePath_ = QFile::encodeName(address.mid(6));
    }

    ~LibburnDrive() override {
        // A run that stops half-way lets the drive finish what it was doing
        // first: libburn's thread may not be left writing into freed memory.
        if (canCancel(lb::burn_drive_get_status(drive_, nullptr)))
            lb::burn_drive_cancel(drive_);
        waitForWriteThread();
        waitUntilIdle();
        freeJob();
        lb::burn_drive_release(drive_, 0);
        lb::burn_drive_info_free(infos_);
    }

    Status checkReady() override {
        lb::burn_disc_status state = lb::burn_disc_get_status(drive_);
        for (int poll = 0; state == lb::BURN_DISC_UNREADY && poll < kReadyPolls; ++poll) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            state = lb::burn_disc_get_status(drive_);
        }
        switch (state) {
        case lb::BURN_DISC_BLANK:
        case lb::BURN_DISC_APPENDABLE:
        case lb::BURN_DISC_FULL:
            return Status::success();
        default:
            return Status(ERROR_NOT_READY);
        }
    }

    WritableBlock nextWritableBlock() override {
        switch (lb::burn_disc_get_status(drive_)) {
        case lb::BURN_DISC_BLANK:
            return {Status::success(), 0};
        case lb::BURN_DISC_APPENDABLE: {
            lb::burn_write_opts* options = lb::burn_write_opts_new(drive_);
            lb::burn_write_opts_set_write_type(options, lb::BURN_WRITE_TAO, lb::BURN_BLOCK_MODE1);
            int start = 0, next = 0;
            const int valid = lb::burn_disc_track_lba_nwa(drive_, options, 0, &start, &next);
            lb::burn_write_opts_free(options);
            if (valid == 1)
                return {Status::success(), next};
            return {Status(ERROR_WRITE_PROTECT), 0};
        }
        case lb::BURN_DISC_FULL:
            return {Status(ERROR_WRITE_PROTECT), 0};
        default:
            return {Status(ERROR_NOT_READY), 0};
        }
    }

    DiscInfo discInfo() override {
        DiscInfo info;
        switch (lb::burn_disc_get_status(drive_)) {
        case lb::BURN_DISC_BLANK:
            info.state = DiscState::Blank;
            break;
        case lb::BURN_DISC_APPENDABLE:
            info.state = DiscState::Appendable;
            break;
        case lb::BURN_DISC_FULL:
            info.state = DiscState::Full;
            break;
        case lb::BURN_DISC_EMPTY:
            info.state = DiscState::NoDisc;
            info.status = Status(ERROR_NOT_READY);
            return info;
        default:
            info.status = Status(ERROR_NOT_READY);
            return info;
        }
        info.erasable = isPseudoDrive() || lb::burn_disc_erasable(drive_) != 0;
        return info;
    }

    Status write(DiscImage& image, const Progress& progress) override {
        ::burn_source* source = static_cast<IsoDiscImage&>(image).source();
        if (!source || job_.disc)
            return Status(ERROR_INVALID_PARAMETER);
        // A file keeps no tail of an earlier, longer image.
        if (role_ == kRoleRandomAccessFile) {
            if (const Status emptied = emptyFile(); !emptied.ok())
                return emptied;
        }
        job_.options = lb::burn_write_opts_new(drive_);
        lb::burn_write_opts_set_multi(job_.options, 0);
        lb::burn_write_opts_set_underrun_proof(job_.options, 1);
        // A pseudo-drive's file is flushed to its disk once, at the end.
        lb::burn_write_opts_set_stdio_fsync(job_.options, 1);
        job_.disc = lb::burn_disc_create();
        job_.session = lb::burn_session_create();
        lb::burn_disc_add_session(job_.disc, job_.session, BURN_POS_END);
        job_.track = lb::burn_track_create();
        lb::burn_track_define_data(job_.track, 0, 0, 1, BURN_MODE1);
        if (lb::burn_track_set_source(job_.track, reinterpret_cast<lb::burn_source*>(source)) !=
            lb::BURN_SOURCE_OK)
            return Status(ERROR_GEN_FAILURE);
        lb::burn_session_add_track(job_.session, job_.track, BURN_POS_END);
        char reasons[BURN_REASONS_LEN] = {};
        if (lb::burn_write_opts_auto_write_type(job_.options, job_.disc, reasons, 0) ==
            lb::BURN_WRITE_NONE)
            return Status(ERROR_WRITE_PROTECT);
        lb::burn_drive_set_speed(drive_, 0, 0);
        job_.thread = std::make_unique<WriteThreadWatch>();
        lb::burn_disc_write(job_.options, job_.disc);
        lb::burn_progress state{};
        qint64 total = 0;
        for (;;) {
            const lb::burn_drive_status status = lb::burn_drive_get_status(drive_, &state);
            if (status == lb::BURN_DRIVE_IDLE || isClosing(status))
                break;
            if (status == lb::BURN_DRIVE_WRITING && state.sectors > 0) {
                total = state.sectors;
                if (!progress(std::min<qint64>(state.sector, total), total)) {
                    lb::burn_drive_cancel(drive_);
                    waitForWriteThread();
                    return Status(ERROR_GEN_FAILURE);
                }
            }
            std::this_thread::sleep_for(kPollInterval);
        }
        // The drive reads idle before the write's thread has ended; what the
        // drive says of the write holds once the thread has.
        if (lb::burn_drive_get_status(drive_, nullptr) == lb::BURN_DRIVE_IDLE &&
            (!waitForWriteThread() || !lb::burn_drive_wrote_well(drive_)))
            return Status(ERROR_GEN_FAILURE);
        // A small image can be written between two looks: the end is told
        // all the same.
        if (total == 0)
            total = lb::burn_disc_get_sectors(job_.disc);
        if (total > 0)
            progress(total, total);
        return Status::success();
    }

    Status finalize(const Progress&) override {
        if (!job_.disc)
            return Status(ERROR_INVALID_PARAMETER);
        const bool ended = waitForWriteThread();
        const bool well = ended && lb::burn_drive_wrote_well(drive_);
        freeJob();
        return well ? Status::success() : Status(ERROR_GEN_FAILURE);
    }

    Status erase(const Progress& progress) override {
        if (isPseudoDrive()) {
            const Status emptied = emptyFile();
            if (emptied.ok())
                progress(1, 1);
            return emptied;
        }
        if (lb::burn_disc_get_status(drive_) == lb::BURN_DISC_BLANK)
            return Status::success();
        // The quick erase: a disc is blank again in a minute, not an hour.
        lb::burn_disc_erase(drive_, 1);
        lb::burn_progress state{};
        while (lb::burn_drive_get_status(drive_, &state) != lb::BURN_DRIVE_IDLE) {
            if (state.sectors > 0)
                progress(std::min(state.sector, state.sectors), state.sectors);
            std::this_thread::sleep_for(kPollInterval);
        }
        return lb::burn_drive_wrote_well(drive_) ? Status::success() : Status(ERROR_GEN_FAILURE);
    }

private:
    bool isPseudoDrive() const { return role_ != kRoleOptical; }

    // A pseudo-drive's file holds the disc: emptying it is erasing it. A
    // file that is not there yet is as empty as it gets.
    Status emptyFile() const {
        if (filePath_.isEmpty())
            return Status(ERROR_NOT_READY);
        struct stat info {};
        if (stat(filePath_.constData(), &info) != 0)
            return errno == ENOENT ? Status::success() : Status::fromErrno(errno);
        if (!S_ISREG(info.st_mode))
            return Status::success();
        if (truncate(filePath_.constData(), 0) != 0)
            return Status::fromErrno(errno);
        return Status::success();
    }

    void waitUntilIdle() const {
        while (lb::burn_drive_get_status(drive_, nullptr) != lb::BURN_DRIVE_IDLE)
            std::this_thread::sleep_for(kPollInterval);
    }

    // Waits for the end of the write's thread, which goes on after the drive
    // reads idle: nothing it uses may be let go before, and libburn would
    // refuse the drive's next write without a word while it runs. False when
    // no thread ended: the drive has read idle a while and none said so, as
    // when libburn refused the write and started none.
    bool waitForWriteThread() {
        if (!job_.thread)
            return true;
        auto lastBusy = std::chrono::steady_clock::now();
        bool ended = false;
        while (!(ended = job_.thread->ended())) {
            const auto now = std::chrono::steady_clock::now();
            if (lb::burn_drive_get_status(drive_, nullptr) != lb::BURN_DRIVE_IDLE)
                lastBusy = now;
            else if (now - lastBusy > kThreadEndWait)
                break;
            std::this_thread::sleep_for(kPollInterval);
        }
        job_.thread.reset();
        // The thread's last words come just before it marks the drive idle.
        if (ended)
            waitUntilIdle();
        return ended;
    }

    void freeJob() {
        if (job_.track)
            lb::burn_track_free(job_.track);
        if (job_.session)
            lb::burn_session_free(job_.session);
        if (job_.disc)
            lb::burn_disc_free(job_.disc);
        if (job_.options)
            lb::burn_write_opts_free(job_.options);
        job_ = {};
    }

    struct Job {
        lb::burn_write_opts* options = nullptr;
        lb::burn_disc* disc = nullptr;
        lb::burn_session* session = nullptr;
        lb::burn_track* track = nullptr;
        // From the write's start until its thread has ended.
        std::unique_ptr<WriteThreadWatch> thread;
    };

    lb::burn_drive_info* infos_;
    lb::burn_drive* drive_;
    int role_;
    QByteArray filePath_;
    Job job_;
};

} // namespace

QStringList listedDeviceAddresses() {
    QStringList addresses;
    const QString listed = qEnvironmentVariable("ORVANE_BURN_DEVICES");
    for (const QString& entry : listed.split(u';', Qt::SkipEmptyParts)) {
        const QString address = entry.trimmed();
        if (!address.isEmpty() && !addresses.contains(address))
            addresses.append(address);
    }
    return addresses;
}

WriterCaps pseudoDriveCaps() {
    WriterCaps caps;
    caps.writesDvdPlusRw = true;
    return caps;
}

WriterScan LibburnBurner::listWriters() {
    WriterScan scan;
    scan.status = acquireBurnLibrary();
    if (!scan.status.ok())
        return scan;
    QStringList seen;
    lb::burn_drive_info* infos = nullptr;
    unsigned count = 0;
    int scanned = 0;
    while ((scanned = lb::burn_drive_scan(&infos, &count)) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (scanned > 0) {
        for (unsigned i = 0; i < count; ++i) {
            const QString address = driveAddress(infos[i].drive);
            if (!lb::burn_drive_grab(infos[i].drive, 0)) {
                scan.everyDriveOpened = false;
                continue;
            }
            scan.writers.push_back(writerOf(infos[i], address));
            seen.append(address);
            lb::burn_drive_release(infos[i].drive, 0);
        }
        lb::burn_drive_info_free(infos);
    }
    for (const QString& address : listedDeviceAddresses()) {
        if (seen.contains(address))
            continue;
        QByteArray text = QFile::encodeName(address);
        lb::burn_drive_info* grabbed = nullptr;
        if (lb::burn_drive_scan_and_grab(&grabbed, text.data(), 0) != 1) {
            scan.everyDriveOpened = false;
            continue;
        }
        scan.writers.push_back(writerOf(grabbed[0], address));
        seen.append(address);
        lb::burn_drive_release(grabbed[0].drive, 0);
        lb::burn_drive_info_free(grabbed);
    }
    releaseBurnLibrary();
    return scan;
}

Status LibburnBurner::start() {
    return acquireBurnLibrary();
}

void LibburnBurner::finish() {
    releaseBurnLibrary();
}

CreatedImage LibburnBurner::createImage() {
    return IsoDiscImage::create();
}

OpenedDrive LibburnBurner::openDrive(const QString& address) {
    QByteArray text = QFile::encodeName(address);
    lb::burn_drive_info* infos = nullptr;
    if (lb::burn_drive_scan_and_grab(&infos, text.data(), 1) != 1)
        return {Status(ERROR_NOT_READY), nullptr};
    return {Status::success(), std::make_unique<LibburnDrive>(infos, address)};
}

} // namespace host::burn
