/*
 * Turns volume broadcasts into drive letters and roots, and decides whether a removal concerns an
 * open window. CWatchingDialog expands the unit mask to roots, tests them with its watched path in
 * removalConcerns, and on a match calls OnWatchedVolumeRemoved. Bit 0 of a mask stands for A, bit
 * 1 for B and so on.
 */
#include "RemovableMedia.h"

#include "HtmlMessage.h"
#include "files/Files.h"

namespace {

constexpr int kDriveLetters = 26;

QString rootOf(char letter) {
    return QString(QChar(letter)) + QStringLiteral(":\\");
}

} // namespace

char DriveLetterFromMask(quint32 unitMask) {
    int bit = 0;
    // Mask 0x14 has bits 2 and 4 set, so the loop stops at 2 and gives C. The limit is tested
    // first, which keeps the shift below the width of the mask when no drive bit is set.
    while (bit < kDriveLetters && !(unitMask & (quint32(1) << bit)))
        ++bit;
    return char('A' + bit);
}

QStringList driveRootsFromMask(quint32 unitMask) {
    QStringList roots;
    for (int bit = 0; bit < kDriveLetters; ++bit) {
        if (unitMask & (quint32(1) << bit))
            roots.append(rootOf(char('A' + bit)));
    }
    return roots;
}

std::optional<DriveChange> VolumeChangeOf(const host::ui::VolumeBroadcast& broadcast) {
    if (broadcast.event == host::ui::DBT_DEVICEARRIVAL)
        return DriveChange::Arrived;
    if (broadcast.event == host::ui::DBT_DEVICEREMOVECOMPLETE)
        return DriveChange::Gone;
    return std::nullopt;
}

void ReportDriveNoLongerAvailable(const QString& root) {
    // A drive root's text is the program's own: one text serves both boxes.
    const QString gone = root + QStringLiteral(" is no longer available.    ");
    ReportMessage(gone, gone, host::ui::MessageIcon::Information);
}

bool removalConcerns(RemovalTest test, const QString& watchedPath, const QStringList& removedRoots,
                     const std::function<bool(const QString&)>& opensForReading) {
    switch (test) {
    case RemovalTest::None:
        return false;
    case RemovalTest::Root:
        // Matches only a path that is itself a root with its backslash, such as E:\; a folder
        // below it does not match.
        return removedRoots.contains(watchedPath);
    case RemovalTest::FirstThree:
        return removedRoots.contains(watchedPath.left(3));
    case RemovalTest::File:
        return !opensForReading(watchedPath);
    }
    return false;
}

CWatchingDialog::CWatchingDialog(RemovalTest test, QWidget* parent)
    : host::ui::Dialog(parent), test_(test) {}

bool CWatchingDialog::OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) {
    if (broadcast.event != host::ui::DBT_DEVICEREMOVECOMPLETE)
        return false;
    // Every drive the broadcast names is tested, not only the lowest: a
    // window left open on a volume that went with another would go on
    // working with paths that no longer exist.
    const QStringList roots = driveRootsFromMask(broadcast.unitMask);
    const QString path = test_ == RemovalTest::File ? watchedFile() : watchedFolder_;
    if (!removalConcerns(test_, path, roots, host::files::opensForReading))
        return true;
    switch (test_) {
    case RemovalTest::Root:
        removedRoot_ = path;
        break;
    case RemovalTest::FirstThree:
        removedRoot_ = path.left(3);
        break;
    default:
        // The File test compares no roots, so which of the removed drives held the file is not
        // known here.
        removedRoot_ = rootOf(DriveLetterFromMask(broadcast.unitMask));
        break;
    }
    // removedRoot_ must be set before this call, since the handler may read it, and is cleared
    // afterwards so that no later removal sees an old root.
    OnWatchedVolumeRemoved();
    removedRoot_.clear();
    return false;
}
