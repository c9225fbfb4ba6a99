/*
 * Tries names in turn until neither extension is taken; it reserves nothing, so a second call
 * before the files are written gives the same name.
 */
#include "CaptureFiles.h"

#include "files/Files.h"

QString FreeCaptureName(const QString& captureFolder, const QString& dateName) {
    for (int number = 1;; ++number) {
        const QString name =
            number == 1 ? dateName : dateName + QStringLiteral(" (%1)").arg(number);
        // The folder must end in a backslash, as the name is simply appended.
        const QString base = captureFolder + name;
        if (!host::files::exists(base + QStringLiteral(".bmp")) &&
            !host::files::exists(base + QStringLiteral(".jpg")))
            return name;
    }
}
