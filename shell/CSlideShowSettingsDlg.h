#pragma once

#include "SlideShowSettingsBase.h"

// Asks, before a slide show, how many seconds each picture stays on the
// screen (3 to 60), with the choice previewed in a small page in the work
// folder. It closes as Close when the watched folder's drive goes away.
class CSlideShowSettingsDlg : public SlideShowSettingsBase {
    Q_OBJECT
public:
    enum { IDD = 134 };
    static constexpr int IDC_SECONDS = 1025;
    static constexpr int IDC_SPIN = 1034;

    explicit CSlideShowSettingsDlg(QWidget* parent = nullptr);

protected:
    QString PreviewPagePath() const override;
};
