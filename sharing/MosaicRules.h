#pragma once

#include "Enabling.h"
#include "HtmlMessage.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

// The rules of the mosaic dialog apart from its window: the checks of a
// mosaic, where its project file lies, which buttons a list enables, and
// where the preview of a picture goes.

inline constexpr int kLongestMosaicName = 50;
// The name box takes more than a name may have, so a long name is refused
// with a word instead of cut.
inline constexpr int kLongestTypedMosaicName = 100;
inline constexpr int kMostMosaicPictures = 100;

// The checks of the name alone, in their order: the project file is named
// after it, so these come before any path is made of it.
std::optional<MessageText> CheckMosaicName(const QString& name);

// The checks before a mosaic is saved or shown: the name's, then the count
// of pictures (two to a hundred).
std::optional<MessageText> CheckMosaic(const QString& name, int pictureCount);

// The project file of a mosaic: the Mosaic folder, the name and ".pmf".
QString MosaicProjectPath(const QString& name);

// The name of an opened project file: its file name without the last four
// characters (".pmf").
QString MosaicNameOfFile(const QString& projectPath);

// Whether the list holds the path, ignoring case as Windows names do.
bool IsPictureInMosaic(const QStringList& pictures, const QString& path);

// What a change of the list does to the buttons that depend on it.
struct MosaicButtonStates {
    Enabling deleteProject = Enabling::Keep;
    Enabling deletePicture = Enabling::Keep;
    Enabling burn = Enabling::Keep;
    Enabling printAll = Enabling::Keep;
    friend bool operator==(const MosaicButtonStates&, const MosaicButtonStates&) = default;
};
MosaicButtonStates MosaicButtonsFor(bool nameEmpty, int pictureCount, bool rowSelected);

// The preview of the selected picture: the area repainted, and where a
// picture of this size is drawn, fitted into the 300-pixel box at (543, 50)
// and centred there (client pixels); empty for a picture that cannot be
// measured.
inline constexpr QRect kMosaicPreviewArea{QPoint(541, 48), QPoint(845, 365)};
QRect MosaicPreviewRect(QSize picture);
