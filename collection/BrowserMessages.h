/*
 * Holds message texts as compile-time pairs, the box's wording first and the blank-padded plain
 * wording second; being inline, they can be included from several sources without duplicate
 * definitions.
 */
#pragma once

#include "HtmlMessage.h"

// The picture browser's fixed messages.
namespace browsermessages {

inline constexpr MessageText kNoSelection{"Please select a picture first.",
                                          "Please select a picture first.    "};
inline constexpr MessageText kCannotFind{"Unable to find selected picture.",
                                         "Unable to find selected picture.    "};
// Differs from kCannotFind only in naming printing, so a change of wording belongs in both.
inline constexpr MessageText kCannotFindForPrinting{
    "Unable to find selected picture for printing.",
    "Unable to find selected picture for printing.    "};
inline constexpr MessageText kFormatNotSupported{"File format is not supported.",
                                                 "File format is not supported.    "};
inline constexpr MessageText kSelectPictureType{
    "Please select a JPEG, GIF, BMP, PNG picture first.",
    "Please select a JPEG, GIF, BMP, PNG picture first.    "};
// Its plain text ends in three blanks, where the others end in four.
inline constexpr MessageText kNoPicturesFound{
    "No pictures were found. Please change your filters.",
    "No pictures were found. Please change your filters.   "};

} // namespace browsermessages
