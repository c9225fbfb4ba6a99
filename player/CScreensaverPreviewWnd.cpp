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
    // A window destroyed by another program is no window the preview can
    // live in, though the toolkit still holds it shown: it ends with it.
    connect(&ownWindow_, &host::ui::NativeWindowWatch::gone, this,
            [] { QCoreApplication::quit(); });
    ownWindow_.watch(winId());
    return true;
}

bool CScreensaverPreviewWnd::event(QEvent* event) {
    // The window is made anew when the page view needs another kind of
    // surface; the old one is gone then by our own hand.
    if (event->type() == QEvent::WinIdChange && !embedded_ && isVisible())
        ownWindow_.watch(winId());
    return QWidget::event(event);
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
