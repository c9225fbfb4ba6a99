#pragma once

#include "SlideShowSettingsBase.h"

// The player's Slide Show Settings: the seconds each page stays, 3 to 60.
// In screensaver mode it starts from screensaver.ini and writes its preview
// into the system folder. The player watches no drives.
class CSlideShowSettingsDlg : public SlideShowSettingsBase {
    Q_OBJECT
public:
    enum { IDD = 134 };
    static constexpr int IDC_SECONDS = 1024;
    static constexpr int IDC_SPIN = 1032;

    explicit CSlideShowSettingsDlg(QWidget* parent = nullptr);

    int screensaverMode = 0;
    QString versionName;

protected:
    int OpeningSeconds() override;
    QString PreviewPagePath() const override;
};
