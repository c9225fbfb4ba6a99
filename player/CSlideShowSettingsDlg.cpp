/*
 * Gives the shared settings dialog in SlideShowSettingsBase the player's layout and control
 * numbers, and overrides the two points where the player differs: the seconds to open with and the
 * path of the preview page.
 */
#include "CSlideShowSettingsDlg.h"

#include "MessagePages.h"
#include "PlayerFolders.h"
#include "WindowsVersionName.h"

CSlideShowSettingsDlg::CSlideShowSettingsDlg(QWidget* parent)
    : SlideShowSettingsBase({.templateWidth = 304,
                             .browserWidth = 290,
                             .secondsId = IDC_SECONDS,
                             .spinId = IDC_SPIN,
                             .spinX = 99,
                             .closeX = 247,
                             .pageOwner = PageOwner::PlayerSlideShowSettings,
                             .removalTest = RemovalTest::None},
                            parent) {}

// Stores the version name that PreviewPagePath turns into the system folder in screensaver mode,
// so this has to run first. An album opens with 3.
int CSlideShowSettingsDlg::OpeningSeconds() {
    versionName = WindowsVersionName();
    return screensaverMode ? ReadScreensaverSeconds(versionName) : 3;
}

QString CSlideShowSettingsDlg::PreviewPagePath() const {
    return PageFolder(screensaverMode != 0, versionName) + kHelpPageName;
}
