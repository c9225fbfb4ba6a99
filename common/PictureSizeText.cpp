/*
 * Formats a byte count, dropping any part of a kilobyte: 2047 gives 1KB.
 */
#include "PictureSizeText.h"

QString PictureSizeText(qint64 bytes) {
    if (bytes < 1024)
        return QString::number(bytes) + u'B';
    return QString::number(bytes / 1024) + QStringLiteral("KB");
}
