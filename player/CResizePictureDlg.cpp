/*
 * Offers thirty zoom steps in a list and shows a generated preview for the one picked. A new
 * selection runs ReadZoom, which turns the list's index into zoom, and then WritePreviewPage,
 * which builds its page from zoom. The caller finds the outcome in zoom and the dialog's result.
 */
#include "CResizePictureDlg.h"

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

CResizePictureDlg::CResizePictureDlg(QWidget* parent)
    : host::ui::Dialog(parent), list_(new QComboBox(this)), browser_(new CWebBrowser2(this)) {
    setWindowTitle(QStringLiteral("Resize Picture"));
    setTemplateSize(238, 81);
    setFixedSize(size());
    placeControl(list_, IDC_SIZES, 7, 7, 224, 12);
    placeControl(browser_, IDC_EXPLORER, 7, 24, 224, 32);
    const auto [ok, restore, close] =
        host::ui::placeButtonRow(this, 61,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Restore"), IDC_RESTORE, 94},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 181}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    // Ends the dialog directly, because OnOK would read the list again and overwrite the 100.
    connect(restore, &QPushButton::clicked, this, [this] {
        zoom = 100;
        EndDialog(host::ui::IDOK);
    });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(list_, &QComboBox::currentIndexChanged, this, [this] {
        ReadZoom();
        WritePreviewPage();
    });
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::PlayerResizePicture, url))
            *cancel = true;
    });
}

bool CResizePictureDlg::OnInitDialog() {
    versionName = WindowsVersionName();
    {
        // The first item added becomes current; unblocked, that would run ReadZoom and turn the
        // incoming zoom into 10.
        const QSignalBlocker blocker(list_);
        list_->clear();
        for (int k = 0; k < 30; ++k)
            list_->addItem(QStringLiteral("%1%").arg((k + 1) * 10));
        // A zoom of 150 selects index 14, while 155 or 310 falls back to index 9, the 100% entry.
        const bool listed = zoom % 10 == 0 && zoom >= 10 && zoom <= 300;
        list_->setCurrentIndex(listed ? zoom / 10 - 1 : 9);
    }
    WritePreviewPage();
    return true;
}

// Index 14 gives 150, and -1, meaning no selection, gives 100.
void CResizePictureDlg::ReadZoom() {
    const int k = list_->currentIndex();
    zoom = k < 0 ? 100 : (k + 1) * 10;
}

void CResizePictureDlg::WritePreviewPage() {
    const QString page = PageFolder(screensaverMode != 0, versionName) + kHelpPageName;
    WriteGeneratedPage(page, ResizePreviewPage(zoom)).ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
}

// Reads the list again because the selection made at initialisation is blocked from updating zoom.
void CResizePictureDlg::OnOK() {
    ReadZoom();
    EndDialog(host::ui::IDOK);
}

void CResizePictureDlg::OnCancel() {
    zoom = 100;
    EndDialog(host::ui::IDCANCEL);
}
