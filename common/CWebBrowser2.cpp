/*
 * Puts a stack of page views into a plain widget and gives it a browser control's calls and
 * events. Calls are handed on to the stack, and the stack's signals come back out as the widget's
 * own, so owners need not know the stack.
 */
#include "CWebBrowser2.h"

#include "web/PageStack.h"
#include "web/PageView.h"

#include <QVBoxLayout>

CWebBrowser2::CWebBrowser2(QWidget* parent)
    : QWidget(parent), pages_(new host::web::PageStack(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);
    // Focus given to this widget goes on to the stack, so keys reach the page.
    setFocusProxy(pages_);
    using host::web::PageStack;
    connect(pages_, &PageStack::navigationRequested, this, &CWebBrowser2::BeforeNavigate2);
    connect(pages_, &PageStack::loadingStarted, this, &CWebBrowser2::DownloadBegin);
    // One finished load gives two events in a fixed order: DownloadComplete, which comes after a
    // failure too, then NavigateComplete with the outcome.
    connect(pages_, &PageStack::loadingFinished, this, [this](bool ok) {
        Q_EMIT DownloadComplete();
        Q_EMIT NavigateComplete(ok);
    });
    connect(pages_, &PageStack::printingFinished, this, &CWebBrowser2::PrintComplete);
}

// Asked of the stack on each call because the front view can change; a kept pointer may be that of
// a view no longer shown.
host::web::PageView* CWebBrowser2::view() const {
    return pages_->front();
}

void CWebBrowser2::PrepareNext(const QString& url, const QStringList& pageTexts) {
    pages_->prepare(url, pageTexts);
}

CWebBrowser2::~CWebBrowser2() = default;

void CWebBrowser2::SetBackgroundColor(const QColor& colour) {
    pages_->setBackgroundColour(colour);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
    // Without this a child widget does not paint its Window colour, and the palette change would
    // not show.
    setAutoFillBackground(true);
}

void CWebBrowser2::Navigate(const QString& url) {
    pages_->navigate(url);
}

bool CWebBrowser2::GetBusy() const {
    return pages_->isBusy();
}

// The pair 6 and 1 is the one accepted. Every start result except Busy counts as true, a cancelled
// prompt included.
bool CWebBrowser2::ExecWB(int command, int option) {
    if (command != OLECMDID_PRINT || option != OLECMDEXECOPT_PROMPTUSER)
        return false;
    return view()->printWithPrompt() != host::web::PrintStart::Busy;
}

QString CWebBrowser2::LocationURL() const {
    return pages_->location();
}
