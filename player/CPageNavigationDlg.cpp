/*
 * Lists the album's pages and shows a generated preview page for the entry picked. Initialisation
 * uses up the page count in page to fill the list and then sets it to 1, so a caller must set the
 * count again before each run. After that, each new selection updates page first and then the
 * preview, which is built from it.
 */
#include "CPageNavigationDlg.h"

#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "PlayerFolders.h"
#include "PlayerPages.h"
#include "WindowsVersionName.h"
#include "ui/DialogControls.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalBlocker>

using host::ui::placeControl;

CPageNavigationDlg::CPageNavigationDlg(QWidget* parent)
    : host::ui::Dialog(parent), list_(new QComboBox(this)), browser_(new CWebBrowser2(this)) {
    setWindowTitle(QStringLiteral("Page Navigation"));
    setTemplateSize(189, 103);
    setFixedSize(size());
    placeControl(list_, IDC_PAGES, 7, 7, 175, 12);
    placeControl(browser_, IDC_EXPLORER, 7, 25, 175, 50);
    const auto [ok, close] =
        host::ui::placeButtonRow(this, 82,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 132}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(list_, &QComboBox::currentIndexChanged, this, [this] {
        page = list_->currentIndex() + 1;
        WritePreviewPage();
    });
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::PageNavigation, url))
            *cancel = true;
    });
}

bool CPageNavigationDlg::OnInitDialog() {
    versionName = WindowsVersionName();
    {
        // The first item added becomes current. Unblocked, that would run the handler, set page to
        // 1 and end the loop below after one entry.
        const QSignalBlocker blocker(list_);
        list_->clear();
        for (int n = 1; n <= page; ++n)
            list_->addItem(QStringLiteral("Page %1").arg(n));
        page = 1;
        list_->setCurrentIndex(0);
    }
    WritePreviewPage();
    return true;
}

// Every preview overwrites the same file, so the write must come before Navigate, which loads the
// new content.
void CPageNavigationDlg::WritePreviewPage() {
    const QString file = PageFolder(screensaverMode != 0, versionName) + kHelpPageName;
    WriteGeneratedPage(file, PageNavigationPreviewPage(page)).ignore(host::Because::PageOnlyShown);
    browser_->Navigate(file);
}

// Drops the picked number, so only the dialog's result tells Close from OK on page 1.
void CPageNavigationDlg::OnCancel() {
    page = 1;
    EndDialog(host::ui::IDCANCEL);
}
