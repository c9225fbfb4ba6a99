#pragma once

#include "RemovableMedia.h"

#include <QString>

// "Share Pictures": albums and screensavers, or mosaics. It only hands back
// the choice; the picture browser opens the tool.
class CSharePicturesDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 275 };
    static constexpr int IDC_ALBUMS = host::ui::IDOK;
    static constexpr int IDC_MOSAICS = 1285;
    static constexpr int IDC_ALBUMS_TEXT = 1286;
    static constexpr int IDC_MOSAICS_TEXT = 1287;

    explicit CSharePicturesDlg(QWidget* parent = nullptr);

    // 1 Albums, 2 Mosaics, 0 closed without a choice.
    int choice = 0;
    // Callers may turn a choice off before DoModal.
    int firstChoiceEnabled = 1;
    int secondChoiceEnabled = 1;

protected:
    bool OnInitDialog() override;
    void OnOK() override { Choose(1); }
    void OnCancel() override;

private:
    void Choose(int chosen);

    QString firstText_;
    QString secondText_;
};
