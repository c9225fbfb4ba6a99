/*
 * Adapts a WebView to the PageView interface and decides which kind of page view a window
 * receives. Calls go straight down to the WebView, and its signals come back up as the adapter's
 * own. createPageView asks a process-wide factory first, so a factory has to be set before the
 * views it should affect are created.
 */
#include "PageView.h"

#include "WebView.h"

#include <QVBoxLayout>
#include <QWebEnginePage>

namespace host::web {

namespace {

// The engine's view inside a page view: it fills it and takes its focus.
class EnginePageView : public PageView {
public:
    explicit EnginePageView(QWidget* parent) : PageView(parent), view_(new WebView(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view_);
        setFocusProxy(view_);
        // Signal to signal within one thread is a direct call, so a slot of the owner writes
        // *cancel before the WebView's emit returns. A queued connection would deliver the pointer
        // too late.
        connect(view_, &WebView::navigationRequested, this, &PageView::navigationRequested);
        connect(view_, &WebView::loadingStarted, this, &PageView::loadingStarted);
        connect(view_, &WebView::loadingFinished, this, &PageView::loadingFinished);
        connect(view_, &WebView::printingFinished, this, &PageView::printingFinished);
        connect(view_, &WebView::preparedPageReady, this, &PageView::preparedPageReady);
        connect(view_, &WebView::pagePainted, this, &PageView::pagePainted);
    }

    void navigate(const QString& address) override { view_->navigate(address); }
    bool isBusy() const override { return view_->isBusy(); }
    QString location() const override { return view_->location(); }
    PrintStart printWithPrompt() override { return view_->printWithPrompt(); }
    bool printing() const override { return view_->printing(); }
    void setPageBackground(const QColor& colour) override { view_->setPageBackground(colour); }
    void setPlaysTransitions(bool plays) override { view_->setPlaysTransitions(plays); }
    void preparePage(const QUrl& address, const QByteArray& html) override {
        view_->preparePage(address, html);
    }
    bool preparing() const override { return view_->preparing(); }
    void awaitPaint(int token, int frames) override { view_->awaitPaint(token, frames); }

private:
    WebView* view_;
};

// Built on the first call, so it can be set even during static initialization. The reference lets
// setter and creator share one object.
PageViewFactory& chosenFactory() {
    static PageViewFactory factory;
    return factory;
}

} // namespace

PageView* createPageView(QWidget* parent) {
    if (const PageViewFactory& factory = chosenFactory())
        return factory(parent);
    return new EnginePageView(parent);
}

void setPageViewFactory(PageViewFactory factory) {
    chosenFactory() = std::move(factory);
}

} // namespace host::web
