#include "CScreensaverPreviewWnd.h"

#include "CWebBrowser2.h"
#include "PageGuard.h"
#include "PlayerFolders.h"
#include "ProgramIcon.h"

#include <QGuiApplication>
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
    QWindow* foreign = nullptr;
    if (parent != 0 && QGuiApplication::platformName() == QLatin1String("xcb"))
        foreign = QWindow::fromWinId(WId(parent));
    if (foreign) {
        winId();
        windowHandle()->setParent(foreign);
        setGeometry(QRect(QPoint(0, 0), foreign->size()));
        // The preview lives until the display settings take its parent away.
        connect(foreign, &QWindow::visibleChanged, this, [](bool visible) {
            if (!visible)
                QCoreApplication::quit();
        });
    } else {
        resize(152, 112);
    }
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
    versionName_ = WindowsVersionName();
    firstPaint_ = false;
    page_ = new CPreviewPageDlg(this);
    page_->CreateModeless();
    page_->setGeometry(rect());
    page_->browser()->setGeometry(rect());
    page_->browser()->Navigate(SystemFolder(versionName_) + QStringLiteral("logo.htm"));
}

void CScreensaverPreviewWnd::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (page_) {
        page_->setGeometry(rect());
        page_->browser()->setGeometry(rect());
    }
}
