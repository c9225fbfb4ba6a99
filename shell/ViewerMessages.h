#pragma once

#include "HtmlMessage.h"

// The main window's fixed messages.
namespace viewermessages {

inline constexpr MessageText kSelectPictureFirst{"Please select a picture first.",
                                                 "Please select a picture first.    "};
inline constexpr MessageText kSelectMultiplePictures{
    "Please select to view multiple pictures first.",
    "Please select to view multiple pictures first.    "};
inline constexpr MessageText kOnlyPicturesEdited{
    "Only JPG, GIF, BMP and PNG files can be edited.",
    "Only JPG, GIF, BMP and PNG files can be edited.    "};

} // namespace viewermessages
