#pragma once

#include "ChooserDialogs.h"

// "Upload Options": the selected picture alone, or all of the folder. It
// only hands back the choice; the caller uploads.
class CUploadOptionsDlg : public ChooserDialog {
    Q_OBJECT
public:
    enum { IDD = 279 };
    static constexpr int IDC_UPLOAD_ONE = host::ui::IDOK;
    static constexpr int IDC_UPLOAD_ALL = 1291;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;

    // choice: 1 Upload One, 2 Upload All, 0 closed without a choice.
    explicit CUploadOptionsDlg(QWidget* parent = nullptr);
};
