#pragma once

#include "CPictureBrowserDlg.h"
#include "Enabling.h"

// The buttons that need a picture; they are enabled and disabled together.
// Edit has a rule of its own, Share, Manage, "?" and "$" are always enabled.
inline constexpr int kPictureButtons[] = {
    CPictureBrowserDlg::IDC_VIEW,    CPictureBrowserDlg::IDC_PRINT, CPictureBrowserDlg::IDC_KEYWORD,
    CPictureBrowserDlg::IDC_UPLOAD,  CPictureBrowserDlg::IDC_EMAIL, CPictureBrowserDlg::IDC_DELETE,
    CPictureBrowserDlg::IDC_MAGNIFY, CPictureBrowserDlg::IDC_COPY,  CPictureBrowserDlg::IDC_RENAME,
};

// What the window has to act on after its list was filled or emptied.
enum class BrowserShows {
    NoFolder,     // an empty collection: nothing to choose either
    NoPicture,    // a folder without a matching picture
    FirstPicture, // the list's first row
};

struct BrowserButtonStates {
    int currentRow; // -1 for none
    Enabling folderBox;
    Enabling pictureButtons;
    // With a picture shown, Edit's own rule decides afterwards.
    Enabling edit;
};

BrowserButtonStates ButtonStatesFor(BrowserShows shows);
