/*
 * Lets the user pick a picture number from a combo box and echoes the pick in a small browser
 * page. `number` carries data both ways: OnInitDialog reads it as the count for filling the list,
 * then turns it into the current choice, which later selections overwrite. The first display and
 * each selection change both go through WritePreviewPage, which writes the page file before
 * navigating to it.
 */
#include "CPictureNavigationDlg.h"

#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "SmallDialogPages.h"
#include "ui/DialogControls.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

using host::ui::placeControl;

CPictureNavigationDlg::CPictureNavigationDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), list_(new QComboBox(this)),
      browser_(new CWebBrowser2(this)) {
    setWindowTitle(QStringLiteral("Picture Navigation"));
    setTemplateSize(201, 101);
    setFixedSize(size());
    placeControl(list_, IDC_PICTURES, 7, 7, 187, 12);
    placeControl(browser_, IDC_EXPLORER, 7, 25, 187, 48);
    const auto [ok, close] =
        host::ui::placeButtonRow(this, 80,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 144}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(list_, &QComboBox::currentIndexChanged, this, [this] { OnSelchangePictures(); });
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::PictureNavigation, url))
            *cancel = true;
    });
}

bool CPictureNavigationDlg::OnInitDialog() {
    {
        // Filling and selecting the list is not a choice of the user's.
        const QSignalBlocker blocker(list_);
        // With signals on, the first addItem would select entry 0 and run OnSelchangePictures,
        // which would set `number` to 1 and end the loop below after one picture.
        list_->clear();
        for (int picture = 1; picture <= number; ++picture)
            list_->addItem(QStringLiteral("Picture %1").arg(picture));
        // From here on `number` is the choice; the count is gone, so this must follow the loop.
        number = 1;
        list_->setCurrentIndex(0);
    }
    WritePreviewPage();
    return true;
}

void CPictureNavigationDlg::OnSelchangePictures() {
    // List positions start at 0, so position 4 gives picture 5.
    number = list_->currentIndex() + 1;
    WritePreviewPage();
}

void CPictureNavigationDlg::WritePreviewPage() {
    const QString page = CAppFolders().GetWorkFolder() + kHelpPageName;
    WriteGeneratedPage(page, PictureNavigationPreviewPage(number))
        .ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
}

void CPictureNavigationDlg::OnCancel() {
    number = 1;
    EndDialog(host::ui::IDCANCEL);
}
