#pragma once

#include <QString>

// The program's fixed folders. Every user constructs a temporary one; the
// constructor creates the folders each time, so they come back when deleted
// while the program runs.
class CAppFolders {
public:
    CAppFolders();
    ~CAppFolders();

    QString GetWorkFolder() const { return workFolder_; }
    QString GetMosaicFolder() const { return mosaicFolder_; }
    QString GetScreenCaptureFolder() const { return screenCaptureFolder_; }
    QString GetBurnFolder() const { return burnFolder_; }

    // The process's current directory with one trailing backslash.
    static QString GetCurrentFolder();

private:
    QString workFolder_;
    QString mosaicFolder_;
    QString screenCaptureFolder_;
    QString burnFolder_;
};
