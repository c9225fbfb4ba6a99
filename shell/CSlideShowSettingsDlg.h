#pragma once

#include "RemovableMedia.h"

class CWebBrowser2;
class QLineEdit;
namespace host::ui {
class UpDownControl;
}

// Asks, before a slide show, how many seconds each picture stays on the
// screen (3 to 60), with the choice previewed in a small page.
class CSlideShowSettingsDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 134 };
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_SECONDS = 1025;
    static constexpr int IDC_SPIN = 1034;

    explicit CSlideShowSettingsDlg(QWidget* parent = nullptr);

    // After IDOK the seconds chosen (3 to 60); 3 after Close.
    int seconds = 3;

    void WritePreviewPage();

    host::ui::UpDownControl* spin() const { return spin_; }
    CWebBrowser2* browser() const { return browser_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnChangeSeconds();

    host::ui::UpDownControl* spin_;
    CWebBrowser2* browser_;
    QLineEdit* secondsEdit_;
    int ready_ = 0;
};
