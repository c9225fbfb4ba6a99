#pragma once

#include "RemovableMedia.h"

class CWebBrowser2;

// The page inviting the user to donate to the program's development. Its
// forms go to the payment service through the page view, so the page is not
// guarded, and drives coming and going do not concern it.
class CDonationDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 252 };
    static constexpr int IDC_EXPLORER = 1001;

    explicit CDonationDlg(QWidget* parent = nullptr);

    // Writes register.htm into the work folder; false when it cannot be written.
    bool WriteDonationPage();

    bool OnVolumeBroadcast(const host::ui::VolumeBroadcast&) override { return true; }

    CWebBrowser2* browser() const { return browser_; }

protected:
    bool OnInitDialog() override;

private:
    QString PagePath() const;

    CWebBrowser2* browser_;
};
