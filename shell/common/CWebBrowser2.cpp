#include "CWebBrowser2.h"

#include "web/WebView.h"

#include <QVBoxLayout>

// A first, minimal form of the page view: navigation and busy state only.
CWebBrowser2::CWebBrowser2(QWidget* parent) : QWidget(parent), view_(new host::web::WebView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
}

CWebBrowser2::~CWebBrowser2() = default;

void CWebBrowser2::Navigate(const QString& url) { view_->load(host::web::urlForWindowsPath(url)); }

bool CWebBrowser2::GetBusy() const { return false; }

bool CWebBrowser2::ExecWB(int, int) { return false; }

QString CWebBrowser2::LocationURL() const { return view_->url().toString(); }
