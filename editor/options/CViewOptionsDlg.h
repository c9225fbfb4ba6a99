#pragma once

#include "ChoiceDialog.h"

// Asks how to look at the picture more closely: a magnified part of it or
// the whole picture full screen.
class CViewOptionsDlg : public ChoiceDialog {
    Q_OBJECT
public:
    static constexpr int IDC_MAGNIFY = host::ui::IDOK;
    static constexpr int IDC_FULL_SCREEN = 1062;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;
    enum Choice { Closed = 0, MagnifyPictureArea = 1, FullScreenView = 2 };

    explicit CViewOptionsDlg(QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
};
