#pragma once

#include <QString>

// A path kept for the graphics calls, and the picture re-encoders that go
// through a 24-bit copy of the picture.
class CWidePath {
public:
    CWidePath() = default;
    explicit CWidePath(const QString& path) : path_(path) {}

    const QString& path() const { return path_; }

    // The picture at `source` written to `destination` as a 24-bit .bmp.
    static bool SaveAsBitmap(const QString& source, const QString& destination);

private:
    QString path_;
};

// Loads the picture, draws it whole into a new 24-bit bitmap of its own size
// and resolution on a high-quality surface, and saves that with the encoder
// of the MIME type at quality 100. False when no such encoder exists, the
// picture does not load or draw, or the file is not written in full.
bool saveTwentyFourBitCopy(const QString& source, const QString& destination,
                           const QString& mimeType);
