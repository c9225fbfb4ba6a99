#pragma once

#include "CPictureBrowserDlg.h"

// The buttons that need a picture; they are enabled and disabled together.
// Edit has a rule of its own, Share, Manage, "?" and "$" are always enabled.
inline constexpr int kPictureButtons[] = {
    CPictureBrowserDlg::IDC_VIEW,    CPictureBrowserDlg::IDC_PRINT, CPictureBrowserDlg::IDC_KEYWORD,
    CPictureBrowserDlg::IDC_UPLOAD,  CPictureBrowserDlg::IDC_EMAIL, CPictureBrowserDlg::IDC_DELETE,
    CPictureBrowserDlg::IDC_MAGNIFY, CPictureBrowserDlg::IDC_COPY,  CPictureBrowserDlg::IDC_RENAME,
};
