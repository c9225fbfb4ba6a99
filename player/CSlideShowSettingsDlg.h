#pragma once

#include "ui/Dialog.h"

class CWebBrowser2;
class QLineEdit;
namespace host::ui {
class UpDownControl;
}

// The player's Slide Show Settings: the seconds each page stays, 3 to 60.
// In screensaver mode it starts from screensaver.ini and writes its preview
// into the system folder.
class CSlideShowSettingsDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 134 };
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_SECONDS = 1024;
    static constexpr int IDC_SPIN = 1032;

    explicit CSlideShowSettingsDlg(QWidget* parent = nullptr);

    int seconds = 3;
    int screensaverMode = 0;
    QString versionName;

    host::ui::UpDownControl* spin() const { return spin_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnChangeSeconds();
    void WritePreviewPage();

    host::ui::UpDownControl* spin_;
    CWebBrowser2* browser_;
    QLineEdit* secondsEdit_;
    int ready_ = 0;
};
