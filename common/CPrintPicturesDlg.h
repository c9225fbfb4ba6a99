#pragma once

#include "ChooserDialogs.h"

// "Print Pictures": the selected picture alone, or all of the folder as
// proof sheets. It only hands back the choice; the caller prints.
class CPrintPicturesDlg : public DescribedChooserDialog {
    Q_OBJECT
public:
    enum { IDD = 277 };
    static constexpr int IDC_PRINT_ONE = host::ui::IDOK;
    static constexpr int IDC_PRINT_ALL = 1288;
    static constexpr int IDC_PRINT_ONE_TEXT = 1289;
    static constexpr int IDC_PRINT_ALL_TEXT = 1290;

    // choice: 1 Print One, 2 Print All, 0 closed without a choice.
    explicit CPrintPicturesDlg(QWidget* parent = nullptr);
};
