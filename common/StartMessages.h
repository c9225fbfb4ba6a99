#pragma once

#include "HtmlMessage.h"

// What both programs say at their start when the display is not one they
// run on.
inline constexpr MessageText kScreenTooSmall{
    "Orvane Minimum Requirements:<br>Screen Resolution of at least 1024 x 768 and 16 bit color.",
    "Orvane Minimum Requirements:\n\nScreen Resolution of at least 1024 x 768 and Color Depth of "
    "16 bits.    "};
