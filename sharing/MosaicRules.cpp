/*
 * Makes the mosaic dialog's decisions in functions that store nothing. The checks run from name to
 * picture count and return the first refusal, or nothing on acceptance; the name check has to
 * precede MosaicProjectPath, which joins the name into a path untested. The others turn the list
 * and selection into button states, and a picture's size into its place in the preview.
 */
#include "MosaicRules.h"

#include "AlbumProject.h"
#include "CAppFolders.h"
#include "PathParts.h"
#include "ScreenFit.h"

namespace {

constexpr int kPreviewSide = 300;
// kMosaicPreviewArea starts two pixels further left and up and has to cover the whole box, so
// moving one means moving the other.
constexpr QPoint kPreviewOrigin{543, 50};

} // namespace

std::optional<MessageText> CheckMosaicName(const QString& name) {
    if (name.isEmpty())
        return MessageText{"Please enter Mosaic Name first.",
                           "Please enter Mosaic Name first.    "};
    if (name.size() > kLongestMosaicName)
        return MessageText{"Mosaic Name is too long. Max size is 50 characters.",
                           "Mosaic Name is too long. Max size is 50 characters.    "};
    // A name is a file name: the album titles' rule keeps path parts and the
    // characters Windows refuses out of it.
    if (!IsTitleValid(name))
        return MessageText{"Please use only letters and numbers in the Mosaic Name.",
                           "Please use only letters and numbers in the Mosaic Name.    "};
    return std::nullopt;
}

std::optional<MessageText> CheckMosaic(const QString& name, int pictureCount) {
    if (auto refused = CheckMosaicName(name))
        return refused;
    if (pictureCount < 2)
        return MessageText{"You need at least two pictures.",
                           "You need at least two pictures.    "};
    if (pictureCount > kMostMosaicPictures)
        return MessageText{"For Mosaic 100 pictures is the max number.",
                           "For Mosaic 100 pictures is the max number.    "};
    return std::nullopt;
}

QString MosaicProjectPath(const QString& name) {
    return CAppFolders().GetMosaicFolder() + name + QStringLiteral(".pmf");
}

QString MosaicNameOfFile(const QString& projectPath) {
    const QString fileName = GetFileNamePart(projectPath);
    // "Trip.pmf" has 8 characters and gives "Trip". The clamp matters for names under four
    // characters: left() with a negative count returns the whole string, not an empty one.
    return fileName.left(std::max<qsizetype>(0, fileName.size() - 4));
}

bool IsPictureInMosaic(const QStringList& pictures, const QString& path) {
    return pictures.contains(path, Qt::CaseInsensitive);
}

MosaicButtonStates MosaicButtonsFor(bool nameEmpty, int pictureCount, bool rowSelected) {
    MosaicButtonStates states;
    if (nameEmpty)
        states.deleteProject = Enabling::Disable;
    // An empty list ends the function early, with deletePicture and printAll left at Keep.
    if (pictureCount == 0) {
        states.burn = Enabling::Disable;
        return states;
    }
    states.burn = Enabling::Enable;
    states.deletePicture = rowSelected ? Enabling::Enable : Enabling::Disable;
    states.printAll = pictureCount > 1 ? Enabling::Enable : Enabling::Disable;
    return states;
}

QRect MosaicPreviewRect(QSize picture) {
    // The full screen's fitting rule over a box-sized screen; a picture with
    // a side of 0 (unreadable) is not drawn rather than divided by.
    const QSize box(kPreviewSide, kPreviewSide);
    const QSize fitted = FitInsideScreen(picture, box);
    if (fitted.isEmpty())
        return QRect();
    // Centring works in box coordinates, so the origin is added last: a fitted 300 x 150 lies at
    // (0, 75) and moves to (543, 125).
    return CentreOnScreen(fitted, box).translated(kPreviewOrigin);
}
