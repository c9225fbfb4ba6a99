#pragma once

#include <QString>

// A picture file's size as the program shows it: bytes below 1024 ("1000B"),
// else whole kilobytes ("1KB").
QString PictureSizeText(qint64 bytes);
