#include "CScreensaverPreviewWnd.h"

#include "CWebBrowser2.h"
#include "PageGuard.h"
#include "PlayerFolders.h"
#include "ProgramIcon.h"
#include "SystemFolder.h"
#include "WindowsVersionName.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWindow>

CPreviewPageDlg::CPreviewPageDlg(QWidget* parent)
    : host::ui::Dialog(parent), browser_(new CWebBrowser2(this)) {
    setWindowFlags(Qt::Widget);
    browser_->setObjectName(QString::number(IDC_EXPLORER));
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::ScreensaverPreview, url))
            *cancel = true;
    });
}

CScreensaverPreviewWnd::CScreensaverPreviewWnd() {
    setWindowIcon(ProgramIcon());
    setWindowTitle(QStringLiteral("Preview"));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

CScreensaverPreviewWnd::~CScreensaverPreviewWnd() = default;

bool CScreensaverPreviewWnd::Create(quint64 parent) {
    if (parent != 0 && parent_.adopt(this, parent)) {
        embedded_ = true;
        // The preview lives as long as the window it was put into.
        connect(&parent_, &host::ui::ForeignParent::gone, this, [] { QCoreApplication::exit(0); });
        return true;
    }
    resize(152, 112);
    show();
    connect(windowHandle(), &QWindow::visibleChanged, this, [](bool visible) {
        if (!visible)
            QCoreApplication::quit();
    });
    return true;
}

void CScreensaverPreviewWnd::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!firstPaint_)
        return;
    firstPaint_ = false;
    // Children are made after the paint, not inside it.
    QTimer::singleShot(0, this, [this] {
        versionName_ = WindowsVersionName();
        page_ = new CPreviewPageDlg(this);
        page_->setGeometry(rect());
        page_->browser()->setGeometry(rect());
        page_->CreateModeless();
        page_->browser()->Navigate(SystemFolderFor(versionName_) + QStringLiteral("logo.htm"));
    });
}

void CScreensaverPreviewWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (page_) {
        page_->setGeometry(rect());
        page_->browser()->setGeometry(rect());
    }
}
