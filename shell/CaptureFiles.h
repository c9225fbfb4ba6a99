#pragma once

#include <QString>

// The name under which a capture's two files go into the capture folder:
// the dialog's date name, or, when a .bmp or a .jpg of that name is there
// already (an earlier capture of the same day), the first of "NAME (2)",
// "NAME (3)", ... that neither file uses, so no capture replaces another.
QString FreeCaptureName(const QString& captureFolder, const QString& dateName);
