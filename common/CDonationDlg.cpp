/*
 * Fills a fixed-size window with a page view and, on opening, generates the page as a file in the
 * work folder and shows it from there.
 */
#include "CDonationDlg.h"

#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "SmallDialogPages.h"
#include "ui/DialogControls.h"

using host::ui::placeControl;

CDonationDlg::CDonationDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::None, parent), browser_(new CWebBrowser2(this)) {
    setWindowTitle(QStringLiteral("Orvane 2005"));
    setTemplateSize(613, 386);
    setFixedSize(size());
    placeControl(browser_, IDC_EXPLORER, 7, 7, 599, 372);
}

QString CDonationDlg::PagePath() const {
    return CAppFolders().GetWorkFolder() + QStringLiteral("register.htm");
}

bool CDonationDlg::WriteDonationPage() {
    return WriteGeneratedPage(PagePath(), DonationPage()).ok();
}

bool CDonationDlg::OnInitDialog() {
    // After a failed write nothing is loaded, so an older register.htm is not shown.
    if (WriteDonationPage())
        browser_->Navigate(PagePath());
    return true;
}
