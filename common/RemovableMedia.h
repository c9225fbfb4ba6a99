#pragma once

#include "KnownDrives.h"
#include "ui/Dialog.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The letter of the lowest set bit of a volume unit mask; 'A' + 26 when none
// of the low 26 bits is set.
char DriveLetterFromMask(quint32 unitMask);

// The roots ("E:\") of every drive a unit mask names, lowest letter first.
QStringList driveRootsFromMask(quint32 unitMask);

// Whether a volume broadcast tells of drives that arrived or of drives that
// went; nothing for any other device-change event.
std::optional<DriveChange> VolumeChangeOf(const host::ui::VolumeBroadcast& broadcast);

// The notice of the main window and the picture browser that the drive of
// their search root went away (the information icon in the plain box).
void ReportDriveNoLongerAvailable(const QString& root);

// How a watching window decides that a removed volume concerns it.
enum class RemovalTest {
    None,       // every removal is answered and ignored
    Root,       // the watched folder is the removed drive's root
    FirstThree, // the watched path starts with the removed drive's root
    File,       // the watched file no longer opens for reading
};

// The rule every watching window applies to a volume removal: whether the
// removal of the drives with these roots concerns the watched path. Root and
// First three compare case-sensitively; the File test asks opensForReading,
// whichever drives went.
bool removalConcerns(RemovalTest test, const QString& watchedPath, const QStringList& removedRoots,
                     const std::function<bool(const QString&)>& opensForReading);

// A dialog that watches a folder (or a picture) and closes as if cancelled
// when the volume that holds it is removed. Each window declares its test
// in one line of its constructor.
class CWatchingDialog : public host::ui::Dialog {
    Q_OBJECT
public:
    void SetWatchedFolder(const QString& folder) { watchedFolder_ = folder; }
    QString watchedFolder() const { return watchedFolder_; }

    // Removals that concern the window reach OnWatchedVolumeRemoved and are
    // passed on; other removals are answered; arrivals are passed on.
    bool OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) override;

protected:
    CWatchingDialog(RemovalTest test, QWidget* parent = nullptr);
    void setRemovalTest(RemovalTest test) { test_ = test; }
    RemovalTest removalTest() const { return test_; }
    // The path the File test opens (the watched folder unless a window says otherwise).
    virtual QString watchedFile() const { return watchedFolder_; }
    // Called when a removal concerns the window: state and message first
    // where its window says so, then the cancel.
    virtual void OnWatchedVolumeRemoved() { OnCancel(); }
    // While OnWatchedVolumeRemoved runs: the root of the removed drive that
    // concerns the window (for the File test, the lowest drive removed).
    QString removedRoot() const { return removedRoot_; }

    QString watchedFolder_;

private:
    RemovalTest test_;
    QString removedRoot_;
};
