#pragma once

#include "files/Status.h"
#include "scan/Sources.h"

#include <QString>
#include <vector>

// The scanner control as the program drives it: its sources numbered from
// 0, one current source, and an acquisition whose pictures stay in the
// control until each is saved. It stands on the host's sources (SANE's
// devices and the webcams).
//
// What the numbered properties mean here:
// - 31 and 32: the width and height of the current source's scan area in
//   inches (0 when the scanner did not say); -1 for a source that takes
//   pictures (a camera or a webcam) rather than scanning them.
// - 52: the source has a document feeder; 54: scan from it; 58: scan every
//   page it holds.
// - 62: the source scans in colour where it can; 71: both sides of a page.
// - 16: the JPEG quality of the saved pictures.
// - 6 and 7: let go of the source after the acquisition, and show no
//   window of the source's own.
class CTwain {
public:
    explicit CTwain(host::scan::Sources& sources) : sources_(sources) {}

    // Looks for the sources; the first becomes current.
    bool Create();

    long GetSourceCount() const { return long(list_.size()); }
    void SetCurrentSource(long index);
    long GetCurrentSource() const { return current_; }
    QString GetSourceName(long index) const;
    double GetDouble31() const;
    double GetDouble32() const;
    bool GetDeviceOnline();

    // The sources are always let go after an acquisition and have no
    // windows of their own, so 6 and 7 ask for what is so anyway.
    void PutBool6(bool) {}
    void PutBool7(bool) {}
    void PutLong16(long quality) { quality_ = int(quality); }
    bool GetBool52() const;
    void PutBool54(bool useFeeder) { settings_.useFeeder = useFeeder; }
    void PutBool58(bool allPages) { settings_.allPages = allPages; }
    bool GetBool62() const;
    void PutBool62(bool colour) { settings_.colour = colour; }
    bool GetBool71() const;
    void PutBool71(bool duplex) { settings_.duplex = duplex; }
    // No source shows the program's name.
    void SetAppName(const QString&) {}

    // Runs an acquisition from the current source; returns when it is over.
    void Acquire();
    long GetImageCount() const { return long(acquisition_.images.size()); }
    // Counted from 1.
    void SetImageIndex(long index) { imageIndex_ = index; }
    // Writes the selected picture as a new JPEG file; an existing file is
    // never replaced (ERROR_FILE_EXISTS).
    host::Status SaveImage(const QString& path) const;

    // Why the last acquisition stopped early, if it did.
    host::scan::SourceFault GetLastFault() const { return acquisition_.fault; }
    // What the next acquisition asks of the source.
    const host::scan::AcquireSettings& settings() const { return settings_; }

private:
    const host::scan::SourceInfo* current() const;

    host::scan::Sources& sources_;
    std::vector<host::scan::SourceInfo> list_;
    long current_ = -1;
    host::scan::AcquireSettings settings_;
    host::scan::Acquisition acquisition_;
    long imageIndex_ = 0;
    int quality_ = 75;
};
