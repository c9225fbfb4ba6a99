#include "CWebBrowser2.h"

#include "web/PageView.h"

#include <QVBoxLayout>
#include <QWebEnginePage>

CWebBrowser2::CWebBrowser2(QWidget* parent)
    : QWidget(parent), view_(host::web::createPageView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    setFocusProxy(view_);
    connect(view_, &host::web::PageView::navigationRequested, this, &CWebBrowser2::BeforeNavigate2);
    connect(view_, &host::web::PageView::loadingStarted, this, &CWebBrowser2::DownloadBegin);
    connect(view_, &host::web::PageView::loadingFinished, this, [this](bool ok) {
        Q_EMIT DownloadComplete();
        Q_EMIT NavigateComplete(ok);
    });
    connect(view_, &host::web::PageView::printingFinished, this, &CWebBrowser2::PrintComplete);
}

CWebBrowser2::~CWebBrowser2() = default;

void CWebBrowser2::SetBackgroundColor(const QColor& colour) {
    view_->setPageBackground(colour);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
    setAutoFillBackground(true);
    view_->setPalette(colours);
    view_->setAutoFillBackground(true);
}

void CWebBrowser2::Navigate(const QString& url) {
    view_->navigate(url);
}

bool CWebBrowser2::GetBusy() const {
    return view_->isBusy();
}

bool CWebBrowser2::ExecWB(int command, int option) {
    if (command != OLECMDID_PRINT || option != OLECMDEXECOPT_PROMPTUSER)
        return false;
    return view_->printWithPrompt() != host::web::PrintStart::Busy;
}

QString CWebBrowser2::LocationURL() const {
    return view_->location();
}
