#include "WebView.h"

#include "DriveUrls.h"
#include "PageScripts.h"
#include "RevealTransition.h"
#include "TransitionOverlay.h"
#include "WebProfile.h"
#include "files/Files.h"
#include "ui/PrintDialog.h"

#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace host::web {

namespace {

// A page's head is at its start; this much holds it for any page the
// program writes.
constexpr qint64 kPageHeadBytes = 64 * 1024;

// A transition waits this long for its page before it gives up.
constexpr int kTransitionWaitMilliseconds = 15000;

} // namespace

class WebPage : public QWebEnginePage {
public:
    explicit WebPage(WebView* view) : QWebEnginePage(programProfile(), view), view_(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return view_->acceptNavigation(url, isMainFrame);
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        const QStringView marker(kJavaScriptLinkReport);
        if (message.startsWith(marker))
            view_->followJavaScriptLink(message.mid(marker.size()));
    }

private:
    WebView* view_;
};

WebView::WebView(QWidget* parent) : QWebEngineView(parent), page_(new WebPage(this)) {
    setPage(page_);
    // The pages suppress their context menu themselves; the view offers none
    // of its own either.
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        loading_ = true;
        Q_EMIT loadingStarted();
    });
    connect(page_, &QWebEnginePage::loadFinished, this, &WebView::onLoadFinished);
    connect(page_, &QWebEnginePage::printRequested, this, [this] {
        // window.print() of the page; queued so the page's call returns first.
        QTimer::singleShot(0, this, [this] { printWithPrompt(); });
    });
}

WebView::~WebView() = default;

void WebView::navigate(const QString& address) {
    navigating_ = true;
    load(urlForWindowsPath(address));
}

QString WebView::location() const {
    return windowsPathForUrl(url());
}

bool WebView::acceptNavigation(const QUrl& url, bool isMainFrame) {
    if (isMainFrame && !reportedRedirect_.isEmpty() && url == reportedRedirect_) {
        reportedRedirect_.clear();
    } else {
        bool cancel = false;
        Q_EMIT navigationRequested(windowsPathForUrl(url), &cancel);
        if (cancel) {
            if (isMainFrame)
                navigating_ = loading_;
            return false;
        }
        if (isMainFrame) {
            if (const QUrl canonical = canonicalPageUrl(url); !canonical.isEmpty()) {
                reportedRedirect_ = canonical;
                navigating_ = true;
                QTimer::singleShot(0, this, [this, canonical] { load(canonical); });
                return false;
            }
        }
    }
    if (isMainFrame)
        prepareTransition(url);
    return true;
}

void WebView::followJavaScriptLink(const QString& href) {
    bool cancel = false;
    Q_EMIT navigationRequested(href, &cancel);
    if (cancel)
        return;
    // What follows "javascript:", decoded as the engine decodes such a URL.
    const QString code = QUrl::fromPercentEncoding(href.mid(href.indexOf(u':') + 1).toUtf8());
    page_->runJavaScript(code, QWebEngineScript::MainWorld);
}

void WebView::prepareTransition(const QUrl& url) {
    std::optional<PageEnterTransition> transition;
    for (const QString& path : servedPathsForUrl(url)) {
        QByteArray head;
        if (files::readFile(path, &head, kPageHeadBytes).ok()) {
            transition = parsePageEnter(head);
            break;
        }
    }
    if (!transition) {
        endTransition();
        return;
    }
    int effect = transition->transition;
    if (effect == kRandomRevealTransition)
        effect = int(QRandomGenerator::global()->bounded(kRevealEffectCount));
    // What shows now, a transition that is still playing included, is what
    // the new page is revealed over.
    const QPixmap previous = grab();
    endTransition();
    overlay_ =
        new TransitionOverlay(this, previous, RevealEffect(effect), int(transition->seconds * 1000),
                              QRandomGenerator::global()->generate());
    connect(overlay_, &TransitionOverlay::finished, this, [this] {
        endTransition();
        Q_EMIT transitionFinished();
    });
    QPointer<TransitionOverlay> waiting = overlay_;
    QTimer::singleShot(kTransitionWaitMilliseconds, this, [this, waiting] {
        if (waiting && waiting == overlay_ && !waiting->started())
            endTransition();
    });
}

void WebView::endTransition() {
    if (overlay_) {
        overlay_->hide();
        overlay_->deleteLater();
        overlay_.clear();
    }
}

void WebView::onLoadFinished(bool ok) {
    loading_ = false;
    navigating_ = false;
    if (overlay_ && !overlay_->started()) {
        if (ok)
            overlay_->start();
        else
            endTransition();
    }
    Q_EMIT loadingFinished(ok);
}

WebView::PrintOutcome WebView::printWithPrompt() {
    if (printing_)
        return PrintOutcome::Failed;
    const std::unique_ptr<QPrinter> printer = ui::pickPrinter(window());
    if (!printer)
        return PrintOutcome::Cancelled;

    printing_ = true;
    QPointer<WebView> self(this);
    QEventLoop loop;
    bool printed = false;
    auto done = [&](bool success) {
        printed = success;
        loop.quit();
    };
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // A PDF keeps the page's text and drawing as they are, where a
        // printer gets the page as pictures.
        connect(page_, &QWebEnginePage::pdfPrintingFinished, &loop,
                [&](const QString&, bool success) { done(success); });
        page_->printToPdf(printer->outputFileName(), printer->pageLayout());
    } else {
        connect(this, &QWebEngineView::printFinished, &loop, done);
        print(printer.get());
    }
    loop.exec();
    if (!self)
        return PrintOutcome::Failed;
    printing_ = false;
    return printed ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace host::web
