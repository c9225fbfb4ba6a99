#pragma once

#include "ChooserDialogs.h"

// "Share Pictures": albums and screensavers, or mosaics. It only hands back
// the choice; the picture browser opens the tool.
class CSharePicturesDlg : public DescribedChooserDialog {
    Q_OBJECT
public:
    enum { IDD = 275 };
    static constexpr int IDC_ALBUMS = host::ui::IDOK;
    static constexpr int IDC_MOSAICS = 1285;
    static constexpr int IDC_ALBUMS_TEXT = 1286;
    static constexpr int IDC_MOSAICS_TEXT = 1287;

    // choice: 1 Albums, 2 Mosaics, 0 closed without a choice.
    explicit CSharePicturesDlg(QWidget* parent = nullptr);
};
