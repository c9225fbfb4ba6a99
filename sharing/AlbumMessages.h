/*
 * Pairs each message's box text with its plain fallback as compile-time constants. Where a message
 * breaks, the first form uses a paragraph tag and the second a line feed, so an edit has to be
 * made in both. AlbumCreation.cpp picks some of them and converts both forms as Latin-1 through
 * CreationMessageOf, so those texts must keep to that character set.
 */
#pragma once

#include "HtmlMessage.h"

// The album builder's fixed messages: the box's text and the plain
// fallback's, as they stand.
namespace albummessages {

inline constexpr MessageText kNoTitle{"Please enter title first.", "Please enter title first.    "};
// The 50 is plain text and follows no constant; a changed limit needs new wording here, in both
// forms.
inline constexpr MessageText kTitleTooLong{"Title is too long. Max size is 50 characters.",
                                           "Title is too long. Max size is 50 characters.    "};
// Two is also the least at which the rules in AlbumControlStates.cpp enable Create.
inline constexpr MessageText kTooFewPictures{"You need to have at least 2 pictures.",
                                             "You need to have at least 2 pictures.    "};
inline constexpr MessageText kTitleCharacters{
    "Please use only letters and numbers in the title.",
    "Please use only letters and numbers in the title.    "};
// Matches the Remove rule there, which needs more than two pictures so that two remain.
inline constexpr MessageText kTooFewToRemove{
    "You need to have at least 2 pictures to create an album.",
    "You need to have at least 2 pictures to create an album.    "};
inline constexpr MessageText kSelectPicture{"Please select a picture first.",
                                            "Please select a picture first.    "};
inline constexpr MessageText kEnterDescription{
    "Please enter picture description or title first.",
    "Please enter picture description or title first.    "};
inline constexpr MessageText kDescriptionTooLong{
    "Picture Title is too long. Max size is 50 characters.",
    "Picture Title is too long. Max size is 50 characters.    "};
inline constexpr MessageText kOnlyJpgEdited{"Only JPG files can be edited.",
                                            "Only JPG files can be edited.    "};
// This and the next two messages cover the options whose controls the album rules hide for the
// screensaver kind: music, password and auto play.
inline constexpr MessageText kNoScreensaverMusic{"Music is not available for screensavers.",
                                                 "Music is not available for screensavers.    "};
inline constexpr MessageText kNoScreensaverPassword{
    "Password protection is not available for screensavers.",
    "Password protection is not available for screensavers.    "};
inline constexpr MessageText kNoScreensaverAutoPlay{
    "Auto Play Album is not available for screensavers.",
    "Auto Play Album is not available for screensavers.    "};
inline constexpr MessageText kSaved{"Your album was saved successfully.",
                                    "Your album was saved successfully.    "};
inline constexpr MessageText kTooLargeToOpen{
    "Unable to open this album.<p>The file is too large to be an album project.",
    "Unable to open this album.   \nThe file is too large to be an album project.    "};
inline constexpr MessageText kCannotDelete{"Unable to delete.<p>File is in use.",
                                           "Unable to delete.   \nFile is in use.    "};
inline constexpr MessageText kWindowsNotRecognized{
    "Your version of Windows was not recognized.<p>(We support Windows 95, 98, 98SE, NT, 2000 "
    "and XP)",
    "Your version of Windows was not recognized.   \n(We support Windows 95, 98, 98SE, NT, 2000 "
    "and XP)   "};
// The 25 repeats kLongestScreensaverName from AlbumCreation.h as text, so the two must be changed
// together.
inline constexpr MessageText kScreensaverNameTooLong{
    "Your screensaver name should be 25 characters or less.<p>(Necessary to work properly on "
    "all versions of Windows.)",
    "Your screensaver name should be 25 characters or less.   \n(Necessary to work properly on "
    "all versions of Windows.)   "};
inline constexpr MessageText kAlbumCreated{"Your Picture Album was created successfully.",
                                           "Your Picture Album was created successfully.    "};
// Also shown when the file lies in a system folder but could not be made the active screensaver.
inline constexpr MessageText kScreensaverCreated{"Your Screensaver was created successfully.",
                                                 "Your Screensaver was created successfully.    "};
// Chosen only after IsActiveScreensaverPath accepts the output path and ActivateScreensaver
// succeeds.
inline constexpr MessageText kScreensaverActivated{
    "Your Screensaver was created successfully.<p>It was also set as your active screensaver.",
    "Your Screensaver was created successfully.    \nIt was also set as your active "
    "screensaver."};
// Has to read as a complete sentence, as does the screensaver one below: writeContainer appends a
// further line to them, such as Unable to add: C:\Pictures\a.jpg.
inline constexpr MessageText kCannotCreateAlbum{"Unable to create your Picture Album.",
                                                "Unable to create your Picture Album.    "};
inline constexpr MessageText kCannotCreateScreensaver{"Unable to create your Screensaver.",
                                                      "Unable to create your Screensaver.    "};
// Returned when the password record comes back empty or password.ini cannot be written; the
// container has not been started then.
inline constexpr MessageText kPasswordNotRecorded{
    "Unable to create your Picture Album.<p>Its password could not be recorded.",
    "Unable to create your Picture Album.   \nIts password could not be recorded.    "};
// Returned when the password step answers DriveRemoved. The staged project and album.ini have been
// written by then, but an existing album at the output path is untouched.
inline constexpr MessageText kDriveRemoved{
    "Unable to create your Picture Album.<p>The drive was removed.",
    "Unable to create your Picture Album.   \nThe drive was removed.    "};
inline constexpr MessageText kCannotZip{"Unable to create your Zip File.",
                                        "Unable to create your Zip File.    "};

} // namespace albummessages
