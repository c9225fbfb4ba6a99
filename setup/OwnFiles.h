#pragma once

#include <QString>

// The files a user made with the program that lie among its own in the
// program's folders: screen captures (everything in ScreenCapture), mosaics
// (.pmf) and album projects (.paf). The uninstaller deletes them only when
// the user agrees.
enum class OwnFileKind { None, Capture, Mosaic, Project };
OwnFileKind OwnFileKindOf(const QString& folder, const QString& name);

struct OwnFiles {
    int captures = 0;
    int mosaics = 0;
    int projects = 0;

    void count(OwnFileKind kind);
    bool any() const { return captures + mosaics + projects > 0; }
};

// The question that asks once whether they go too.
QString OwnFilesQuestion(const OwnFiles& found);
