/*
 * Sets up the shared SlideShowSettingsBase dialog with this variant's sizes, control ids, page
 * owner and removal test, and supplies the path of its preview page.
 */
#include "CSlideShowSettingsDlg.h"

#include "CAppFolders.h"
#include "MessagePages.h"

CSlideShowSettingsDlg::CSlideShowSettingsDlg(QWidget* parent)
    : SlideShowSettingsBase({.templateWidth = 295,
                             .browserWidth = 281,
                             .secondsId = IDC_SECONDS,
                             .spinId = IDC_SPIN,
                             .spinX = 95,
                             .closeX = 238,
                             .pageOwner = PageOwner::SlideShowSettings,
                             .removalTest = RemovalTest::Root},
                            parent) {}

// CPictureNavigationDlg writes its preview to this same path, so a page left here may be replaced.
QString CSlideShowSettingsDlg::PreviewPagePath() const {
    return CAppFolders().GetWorkFolder() + kHelpPageName;
}
