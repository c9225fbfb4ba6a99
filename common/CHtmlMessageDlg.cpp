#include "CHtmlMessageDlg.h"

#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "system/System.h"
#include "ui/WindowEvents.h"

#include <QApplication>
#include <QEvent>

CHtmlMessageDlg::CHtmlMessageDlg(QWidget* parent) : host::ui::Dialog(parent) {
    setObjectName(QString::number(IDD));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setTemplateSize(367, 215);
    const host::system::Screen screen = host::system::screen();
    boxX = screen.width / 2 - 150;
    boxY = screen.height / 2 - 100;
}

CHtmlMessageDlg::~CHtmlMessageDlg() = default;

void CHtmlMessageDlg::CenterOnScreen(int width, int height) {
    const host::system::Screen screen = host::system::screen();
    boxX = width < screen.width ? (screen.width - width) / 2 : 0;
    boxY = height < screen.height ? (screen.height - height) / 2 : 0;
}

void CHtmlMessageDlg::PlaceBottomLeft(int, int) {
    boxX = 6;
    boxY = host::system::screen().height - boxHeight - 38;
    frameEnd_ = boxY + boxHeight;
}

void CHtmlMessageDlg::moveEvent(QMoveEvent* event) {
    host::ui::Dialog::moveEvent(event);
    KeepFrameAbove();
}

void CHtmlMessageDlg::KeepFrameAbove() {
    // The size is the page's, and a window manager adds its frame around
    // it: a title bar pushes the page down over what lies below the box.
    if (!frameEnd_ || !isVisible())
        return;
    const QRect frame = frameGeometry();
    if (frame.y() + frame.height() > *frameEnd_)
        move(frame.x(), *frameEnd_ - frame.height());
}

bool CHtmlMessageDlg::WriteMessagePage(const QString& messageHtml) {
    CAppFolders folders;
    const QString path = folders.GetWorkFolder() + kMessagePageName;
    if (!WriteGeneratedPage(path, MessagePageText(messageHtml)).ok())
        return false;
    pageFile_ = path;
    return true;
}

bool CHtmlMessageDlg::OnInitDialog() {
    host::ui::Dialog::OnInitDialog();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, backgroundColour());
    colours.setColor(QPalette::WindowText, textColour());
    setPalette(colours);
    setAutoFillBackground(true);
    if (!browser_) {
        browser_ = new CWebBrowser2(this);
        browser_->setObjectName(QString::number(IDC_BROWSER));
        browser_->setGeometry(host::ui::dialogUnitsToPixels(0, 7, 367, 208));
        connect(browser_, &CWebBrowser2::BeforeNavigate2, this,
                &CHtmlMessageDlg::OnBeforeNavigate2);
        // The page view's own widgets (its focus proxy among them) come and go
        // with its pages, so keys are caught for every widget of the window
        // before any of them sees one.
        host::ui::filterWindowEvents(this, this);
    }
    setWindowTitle(caption_);
    ApplyPlacement();
    browser_->setFocus();
    if (!pageFile_.isEmpty())
        browser_->Navigate(pageFile_);
    return true;
}

void CHtmlMessageDlg::ApplyPlacement() {
    // The size is the client area's: the window manager adds its frame around
    // the page rather than over it.
    move(boxX, boxY);
    resize(boxWidth, boxHeight);
    browser_->setGeometry(0, 0, boxWidth, boxHeight);
    raise();
}

void CHtmlMessageDlg::OnBeforeNavigate2(const QString& url, bool* cancel) {
    if (PageGuardCancels(PageOwner::HtmlMessageBox, url))
        *cancel = true;
}

bool CHtmlMessageDlg::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
        if (watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
            // An accepted override keeps an application-wide shortcut from
            // firing on a key this box swallows.
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return host::ui::Dialog::eventFilter(watched, event);
}
