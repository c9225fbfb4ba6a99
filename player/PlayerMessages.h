/*
 * Holds the player's message texts in pairs, the first written as markup for the message box, the
 * second as plain text for the fallback. Being inline constexpr, they can be included by several
 * source files without duplicate definitions. A change of wording has to be made in both halves.
 */
#pragma once

#include "HtmlMessage.h"

// The album player's fixed messages: the box's text and the plain
// fallback's, as they stand.
namespace playermessages {

// The box's text breaks its line with a tag, the plain one with newlines. Swapped, the fallback
// would show the tag as letters.
inline constexpr MessageText kWindowsTooOld{
    "Orvane Minimum Requirements:<br>Windows 95/98/98SE/ME/NT/2000/XP.",
    "Orvane Minimum Requirements:   \n\nWindows 95/98/98SE/ME/NT/2000/XP.    "};
// The halves need not match word for word: only the plain text has the opening line about startup.
inline constexpr MessageText kMutexFailed{
    "Unable to create mutex.",
    "An error occurred during startup.    \nError: Unable to create mutex."};
inline constexpr MessageText kAlreadyRunning{"Orvane is already running on this PC.",
                                             "Orvane is already running on this PC.   "};

inline constexpr MessageText kCannotOpenAlbum{"Unable to open your picture album.",
                                              "Unable to open your picture album.   "};
inline constexpr MessageText kCannotExtractPictures{"Unable to extract all pictures.",
                                                    "Unable to extract all pictures.    "};
inline constexpr MessageText kPasswordProtected{"This album is password protected.",
                                                "This album is password protected.    "};
inline constexpr MessageText kWrongPassword{"Password is not correct.",
                                            "Password is not correct.    "};
inline constexpr MessageText kCannotExtractFiles{"Unable to extract all files.",
                                                 "Unable to extract all files.    "};
inline constexpr MessageText kEnterPassword{"Please enter password first.",
                                            "Please enter password first.    "};
// The 50 is plain wording tied to no constant, so a change of the password limit must be made in
// both strings by hand.
inline constexpr MessageText kPasswordTooLong{
    "Password is too long. Max size is 50 characters.",
    "Password is too long. Max size is 50 characters.    "};

// The reminders' plain texts go to a box captioned "Reminder".
inline constexpr MessageText kSlideShowReminder{"Press ESC key to exit Slide Show.",
                                                "Press ESC key to exit Slide Show.   "};
inline constexpr MessageText kAutoPlayReminder{"Press ESC key to exit auto play.",
                                               "Press ESC key to exit auto play.   "};
inline constexpr MessageText kPrintFailed{"An error occurred during printing of this page.",
                                          "An error occurred during printing of this page.   "};
inline constexpr MessageText kNoMusic{"This album does not have background music.",
                                      "This album does not have background music.   "};
// F7 is the Captions key in the table of PlayerKeys.cpp; moving the command to another key means
// changing this text and the next. Adjacent literals are joined as they stand, so the blank before
// the closing quote keeps the words apart.
inline constexpr MessageText kCaptionsOff{
    "If any pictures have description, you will NOT see it now.<p>Press F7 again to enable "
    "description.",
    "If any pictures have description, you will NOT see it now.   \nPress F7 again to enable "
    "description."};
// Differs from kCaptionsOff only in the missing NOT and in disable for enable, so the two are best
// edited together.
inline constexpr MessageText kCaptionsOn{
    "If any pictures have description, you will see it now.<p>Press F7 again to disable "
    "description.",
    "If any pictures have description, you will see it now.   \nPress F7 again to disable "
    "description."};

} // namespace playermessages
