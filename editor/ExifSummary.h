#pragma once

#include <cstdint>

// What a JPEG file says about its camera and its frame, as the EXIF reader
// finds it. Texts are NUL-terminated in their fixed buffers; a record made
// with ExifSummary{} is the "nothing read" state every reader starts from.
struct ExifSummary {
    char version[5];
    char cameraMake[32];
    char cameraModel[40];
    char dateTime[20];
    int height;
    int width;
    int orientation; // 1..8, 0 when absent or invalid
    int isColor;
    int process; // the start-of-frame marker code
    int flashUsed;
    float focalLength;     // millimetres
    float exposureTime;    // seconds
    float apertureFNumber; // f-number
    float distance;
    float ccdWidth; // inches
    float exposureBias;
    int whiteBalance;
    int meteringMode;
    int exposureProgram;
    int isoEquivalent;
    int compressionLevel;
    float focalPlaneXRes;
    float focalPlaneYRes;
    float focalPlaneUnits; // inches per unit
    float xResolution;
    float yResolution;
    float resolutionUnit; // inches per unit
    float brightness;
    char comments[1000];
    // Inside the reader's copy of the EXIF segment: valid only while the
    // reader that filled the record lives.
    const std::uint8_t* thumbnail;
    int thumbnailSize;
    bool isExif;
};
