/*
 * Runs a burn or an erase from start to end on the calling thread, telling a DiscRunReport how it
 * goes, and holds the rules for disc labels and for which buttons a writer enables. Both runs
 * start the library, open the drive and check it before they touch the disc; a burn builds its
 * image first. Any failed step shows one text and returns false, and local objects undo what was
 * taken. Long steps report through ProgressPercent, whose answer also carries the stop request to
 * the library.
 */
#include "DiscBurning.h"

#include "ShownNames.h"
#include "files/Files.h"

#include <algorithm>
#include <memory>

namespace burn = host::burn;

namespace {

// ISO 9660 holds eight levels of folders; a deeper tree is burned all the
// same, with a warning.
constexpr int kDeepestReadableTree = 8;
// The longest label accepted: 14 characters pass and 15 are refused.
constexpr int kLongestLabel = 14;

// What enables which buttons; a writer's buttons are those of all its caps.
struct CapsRow {
    bool burn::WriterCaps::*cap;
    WizardButtons buttons;
};
// The four flags follow the order of WizardButtons: burn CD, erase CD, burn DVD, erase DVD. A new
// cap needs only a new row.
const CapsRow kCapsButtons[] = {
    {&burn::WriterCaps::writesCdR, {true, false, false, false}},
    {&burn::WriterCaps::writesCdRw, {true, true, false, false}},
    {&burn::WriterCaps::writesDvdR, {false, false, true, false}},
    {&burn::WriterCaps::writesDvdRam, {false, false, true, false}},
    {&burn::WriterCaps::writesDvdMinusRw, {false, false, true, true}},
    {&burn::WriterCaps::writesDvdPlusRw, {false, false, true, true}},
};

// The library started for one run, finished when the run ends however it
// ends; what the run took is let go before it (it is made later).
class LibraryRun {
public:
    explicit LibraryRun(burn::Burner& burner) : burner_(burner), status_(burner.start()) {}
    // finish() is paired only with a start() that succeeded.
    ~LibraryRun() {
        if (status_.ok())
            burner_.finish();
    }
    LibraryRun(const LibraryRun&) = delete;
    LibraryRun& operator=(const LibraryRun&) = delete;
    bool started() const { return status_.ok(); }

private:
    burn::Burner& burner_;
    host::Status status_;
};

// Ends a run with a failure's text.
bool fail(DiscRunReport& report, const char* text) {
    // The false lets a caller report and leave in one statement.
    report.ShowResult(QString::fromLatin1(text));
    return false;
}

// An empty path means the refusal named no file, so the general text is used.
QString refusal(const QString& refusedPath) {
    if (refusedPath.isEmpty())
        return QStringLiteral("Unable to add your file(s).");
    return QStringLiteral("Unable to add: ") + ShownName(host::files::windowsPath(refusedPath));
}

} // namespace

QString DiscFolderName(DiscFolder folder) {
    switch (folder) {
    case DiscFolder::PictureAlbum:
        return QStringLiteral("Picture Album");
    case DiscFolder::VideoTs:
        return QStringLiteral("VIDEO_TS");
    case DiscFolder::Root:
        break;
    }
    // Root ends up here with an empty name, as it has no folder of its own on the disc.
    return QString();
}

// Flags are only ever added. A writer with writesCdRw and writesDvdR gets burn CD and erase CD
// from the first and burn DVD from the second, but not erase DVD.
WizardButtons ButtonsForCaps(const burn::WriterCaps& caps) {
    WizardButtons buttons;
    for (const CapsRow& row : kCapsButtons) {
        if (!(caps.*row.cap))
            continue;
        buttons.burnCd |= row.buttons.burnCd;
        buttons.eraseCd |= row.buttons.eraseCd;
        buttons.burnDvd |= row.buttons.burnDvd;
        buttons.eraseDvd |= row.buttons.eraseDvd;
    }
    return buttons;
}

std::optional<MessageText> CheckDiscLabel(const QString& label) {
    if (label.isEmpty())
        return MessageText{"Please enter disk label.", "Please enter disk label.    "};
    if (label.size() > kLongestLabel)
        return MessageText{"Disk label is too long.", "Disk label is too long.    "};
    return std::nullopt;
}

// 50 of 200 gives 25, and 250 of 200 is held at 100. last_ starts at 0, so an opening 0 is not
// posted and the bar keeps its start value. With a total of 0 nothing is posted, but the stop flag
// is still answered.
bool ProgressPercent::operator()(qint64 done, qint64 total) {
    if (total > 0) {
        const qint64 percent = std::clamp<qint64>(done * 100 / total, 0, 100);
        if (percent != last_) {
            last_ = percent;
            report_.PostProgress(int(percent));
        }
    }
    return !stop_;
}

bool BurnFolderToDisc(burn::Burner& burner, const BurnRequest& request, DiscRunReport& report,
                      const std::atomic<bool>& stop) {
    if (request.writerAddress.isEmpty())
        return fail(report, "Drive selection is not valid.");
    report.ShowStatus(QStringLiteral("Preparing Files..."));
    report.PostProgress(kBurnStartPercent);
    // Declared before the image and the drive, so it is destroyed after them on every return.
    const LibraryRun library(burner);
    if (!library.started())
        return fail(report, "Unable to initialize drive.");
    burn::CreatedImage created = burner.createImage();
    if (!created.status.ok())
        return fail(report, "Unable to create ISO image.");
    burn::DiscImage& image = *created.image;
    const QString folder = host::files::linuxPath(request.sourceFolder);
    if (folder.isEmpty())
        return fail(report, "Unable to add your file(s).");
    const burn::DiscImage::Added added = image.addFolder(folder, DiscFolderName(request.folder));
    if (!added.status.ok()) {
        report.ShowResult(refusal(added.refusedPath));
        return false;
    }
    // Only a warning: the run goes on, and a later failure shows its own text.
    if (image.depth() > kDeepestReadableTree)
        report.ShowResult(QStringLiteral("ISO image might be unusable."));
    if (stop)
        return false;

    // Declared after the image, so the drive is let go first.
    burn::OpenedDrive opened = burner.openDrive(request.writerAddress);
    if (!opened.status.ok())
        return fail(report, "Unable to set drive.");
    burn::Drive& drive = *opened.drive;
    if (!drive.checkReady().ok())
        return fail(report, "Drive is not ready.");
    // Asked before prepare(), which needs the block where the image will begin on this disc.
    const burn::WritableBlock start = drive.nextWritableBlock();
    if (!start.status.ok())
        return fail(report, "Disk is finalized. Try erasing disk first.");
    if (!image.prepare(request.label, start.block).ok())
        return fail(report, "Unable to create disk image.");
    if (stop)
        return false;

    // Passed by std::ref so that writing and finalizing share one last_; a copy would keep its
    // own. After writing ends at 100, a finalize that starts at 0 is a change and moves the bar
    // back.
    ProgressPercent progress(report, stop);
    report.ShowStatus(QStringLiteral("Writing Files..."));
    // A stop makes the progress call return false, which can end the write as a failure; the flag
    // is checked so that the user's own stop shows no error text.
    if (!drive.write(image, std::ref(progress)).ok())
        return stop ? false : fail(report, "Unable to write disk image.");
    report.ShowStatus(QStringLiteral("Finalizing Disk..."));
    if (!drive.finalize(std::ref(progress)).ok())
        return stop ? false : fail(report, "Unable to finalize disk.");
    // Let go by hand, drive before image, so both are released before the end is posted.
    opened.drive.reset();
    created.image.reset();
    report.PostProgress(kRunDonePercent);
    report.ShowStatus(QStringLiteral("Done..."));
    return true;
}

bool EraseDiscIn(burn::Burner& burner, const QString& writerAddress, DiscRunReport& report,
                 const std::atomic<bool>& stop) {
    if (writerAddress.isEmpty())
        return fail(report, "Drive selection is not valid.");
    report.ShowStatus(QStringLiteral("Preparing Drive..."));
    report.PostProgress(kEraseStartPercent);
    const LibraryRun library(burner);
    if (!library.started())
        return fail(report, "Unable to initialize drive.");
    burn::OpenedDrive opened = burner.openDrive(writerAddress);
    if (!opened.status.ok())
        return fail(report, "Unable to initialize drive.");
    burn::Drive& drive = *opened.drive;
    if (!drive.checkReady().ok())
        return fail(report, "Unable to set drive.");
    // Erasability is read from the disc itself, since a drive that can erase may hold a write-once
    // disc.
    const burn::DiscInfo disc = drive.discInfo();
    if (!disc.status.ok())
        return fail(report, "Unable to get disk info.");
    report.ShowStatus(QStringLiteral("Erasing Disk..."));
    if (!disc.erasable) {
        // Sets the bar back from its start value, as nothing was erased.
        report.PostProgress(0);
        return fail(report, "Disk is not erasable.");
    }
    if (stop)
        return false;
    ProgressPercent progress(report, stop);
    if (!drive.erase(std::ref(progress)).ok()) {
        // The bar goes back to 0 after a stop as well as after a failure; only the failure gets a
        // text.
        report.PostProgress(0);
        return stop ? false : fail(report, "Unable to erase disk.");
    }
    opened.drive.reset();
    report.PostProgress(kRunDonePercent);
    report.ShowStatus(QStringLiteral("Done..."));
    return true;
}
