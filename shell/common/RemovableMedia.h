#pragma once

#include "ui/Dialog.h"

#include <QString>

// The letter of the lowest set bit of a volume unit mask; 'A' + 26 when none
// of the low 26 bits is set.
char DriveLetterFromMask(quint32 unitMask);

// How a watching window decides that a removed volume concerns it.
enum class RemovalTest {
    None,        // every removal is answered and ignored
    Root,        // the watched folder is the removed drive's root
    FirstThree,  // the watched path starts with the removed drive's root
    File,        // the watched file no longer opens for reading
};

// A dialog that watches a folder (or a picture) and closes as if cancelled
// when the volume that holds it is removed. Each window declares its test
// in one line of its constructor.
class CWatchingDialog : public host::ui::Dialog {
    Q_OBJECT
public:
    void SetWatchedFolder(const QString& folder) { watchedFolder_ = folder; }
    QString watchedFolder() const { return watchedFolder_; }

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

    QString watchedFolder_;

private:
    RemovalTest test_;
};
