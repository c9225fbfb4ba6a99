#include "CExtendedPictureInfoDlg.h"

#include "CAppFolders.h"
#include "CExifReader.h"
#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "gfx/PictureHeader.h"
#include "ui/DialogControls.h"
#include "ui/WindowEvents.h"
#include "web/PageView.h"

#include <QChildEvent>
#include <QKeyEvent>

using host::ui::placeControl;

CExtendedPictureInfoDlg::CExtendedPictureInfoDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::File, parent), browser_(new CWebBrowser2(this)) {
    setWindowTitle(QStringLiteral("Extended Picture Info"));
    setTemplateSize(260, 215);
    setFixedSize(size());
    placeControl(browser_, IDC_EXPLORER, 0, 0, 260, 215);
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::ExtendedPictureInfo, url))
            *cancel = true;
    });
    // The window has no buttons and the page fills it, holding the focus,
    // and the page view keeps the keys it is given: Esc is taken before it,
    // in the view and in the widgets it makes for each page.
    host::ui::filterWindowEvents(browser_->view(), this);
}

bool CExtendedPictureInfoDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        OnCancel();
        return true;
    }
    return CWatchingDialog::eventFilter(watched, event);
}

QString CExtendedPictureInfoDlg::pagePath() const {
    return CAppFolders().GetWorkFolder() + kHelpPageName;
}

bool CExtendedPictureInfoDlg::OnInitDialog() {
    rows_.clear();
    if (!workingCopyPath_.isEmpty()) {
        const host::gfx::FileSource file(workingCopyPath_);
        if (file.status() == host::gfx::GraphicsStatus::Ok) {
            summary_ = ExifSummary{};
            {
                CExifReader reader(&summary_);
                reader.ReadSections(file);
                if (summary_.isExif)
                    rows_ = ExifInfoRows(summary_);
            }
            // The thumbnail lay in the reader's copy of the segment, gone with it.
            summary_.thumbnail = nullptr;
            summary_.thumbnailSize = 0;
        }
    }
    // The page is shown even when it could not be written: the view then
    // shows its own error page.
    const QString page = pagePath();
    WriteGeneratedPage(page, ExifInfoPageText(rows_)).ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
    return true;
}
