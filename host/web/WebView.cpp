#include "WebView.h"

#include "DriveUrls.h"
#include "PageScripts.h"
#include "RevealTransition.h"
#include "TransitionOverlay.h"
#include "WebProfile.h"
#include "files/Files.h"
#include "ui/PrintDialog.h"

#include <QChildEvent>
#include <QEvent>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

namespace host::web {

namespace {

// A page's head is at its start; this much holds it for any page the
// program writes.
constexpr qint64 kPageHeadBytes = 64 * 1024;

// A transition waits this long for its page before it gives up.
constexpr int kTransitionWaitMilliseconds = 15000;

// A first page whose frame the engine never reports (one loaded while its
// window is hidden, say) is uncovered after this long anyway.
constexpr int kCoverWaitMilliseconds = 5000;

// The report that the first page has drawn; the owners' reports have tokens
// of 0 and up.
constexpr int kFirstPageToken = -1;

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
        const QStringView linkReport(kJavaScriptLinkReport);
        if (message.startsWith(linkReport)) {
            view_->followJavaScriptLink(message.mid(linkReport.size()));
        } else if (message.startsWith(QStringView(kPaintedReport))) {
            const PaintReport report =
                parsePaintReport(QStringView(message).mid(QStringView(kPaintedReport).size()));
            Q_EMIT view_->pagePainted(report.token, report.picture, report.behind, report.shown);
        } else if (message == QStringView(kPrintReport)) {
            // Queued, so that the page's call has returned before the dialog opens.
            QTimer::singleShot(0, view_, [view = view_] { view->printWithPrompt(); });
        }
    }

private:
    WebView* view_;
};

WebView::WebView(QWidget* parent) : QWebEngineView(parent), page_(new WebPage(this)) {
    setPage(page_);
    cover_ = new QWidget(this);
    cover_->setObjectName(QStringLiteral("firstPageCover"));
    cover_->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover_->setAutoFillBackground(true);
    setPageBackground(page_->backgroundColor());
    // Any report of a drawn frame, the owner's included, means the engine's
    // surface holds a page; connected first, so that an owner that looks at
    // the view then sees the page.
    connect(this, &WebView::pagePainted, this, &WebView::uncover);
    // The pages suppress their context menu themselves; the view offers none
    // of its own either.
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(page_, &QWebEnginePage::loadingChanged, this, &WebView::onLoadingChanged);
    connect(page_, &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool ok) { finishPrinting(ok); });
    connect(this, &QWebEngineView::printFinished, this, &WebView::finishPrinting);
    connect(page_, &QWebEnginePage::loadFinished, this, &WebView::onPreparedLoaded);
}

WebView::~WebView() {
    // The page goes first, so that a printing still under way never renders
    // into the printer held below.
    delete page_;
}

void WebView::setPageBackground(const QColor& colour) {
    page_->setBackgroundColor(colour);
    if (cover_) {
        QPalette colours = cover_->palette();
        colours.setColor(QPalette::Window, colour);
        cover_->setPalette(colours);
    }
}

bool WebView::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Resize:
        if (cover_)
            cover_->setGeometry(rect());
        break;
    case QEvent::ChildAdded:
        // The engine's surface is a child that comes with the first page;
        // the cover lies over it, a transition over both. The page is a
        // child too, added before the members here are made.
        if (!static_cast<QChildEvent*>(event)->child()->isWidgetType())
            break;
        if (cover_)
            cover_->raise();
        if (overlay_)
            overlay_->raise();
        break;
    default:
        break;
    }
    return QWebEngineView::event(event);
}

void WebView::uncoverWhenPainted() {
    if (!cover_)
        return;
    // A first page's transition has asked for its frame already.
    if (!overlay_)
        awaitPaint(kFirstPageToken, 2);
    QTimer::singleShot(kCoverWaitMilliseconds, this, &WebView::uncover);
}

void WebView::uncover() {
    if (cover_) {
        cover_->hide();
        cover_->deleteLater();
        cover_.clear();
    }
}

void WebView::navigate(const QString& address) {
    const QUrl url = urlForWindowsPath(address);
    if (!url.isValid() || url.isEmpty())
        return;
    navigating_ = true;
    load(url);
}

QString WebView::location() const {
    return windowsPathForUrl(url());
}

void WebView::preparePage(const QUrl& address, const QByteArray& html) {
    preparing_ = true;
    page_->setContent(html, QStringLiteral("text/html;charset=utf-8"), address);
}

void WebView::onPreparedLoaded(bool ok) {
    if (!preparing_)
        return;
    preparing_ = false;
    if (!ok)
        uncover();
    else if (cover_)
        // The owner asks for the page's frames itself before it shows it.
        QTimer::singleShot(kCoverWaitMilliseconds, this, &WebView::uncover);
    Q_EMIT preparedPageReady(ok);
}

void WebView::awaitPaint(int token, int frames) {
    page_->runJavaScript(paintReportScript(token, frames), QWebEngineScript::ApplicationWorld);
}

bool WebView::acceptNavigation(const QUrl& url, bool isMainFrame) {
    // A page being prepared is the view's own business until it is asked for.
    if (preparing_)
        return true;
    if (isMainFrame && !reportedRedirect_.isEmpty() && url == reportedRedirect_) {
        reportedRedirect_.clear();
    } else {
        bool cancel = false;
        Q_EMIT navigationRequested(windowsPathForUrl(url), &cancel);
        if (cancel) {
            if (isMainFrame)
                navigating_ = false;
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
    if (isMainFrame) {
        prepareTransition(url);
        beginLoad(url);
    }
    return true;
}

void WebView::beginLoad(const QUrl& url) {
    // A page that replaces one still loading ends that one's load first, so
    // every begun load is reported ended once.
    if (!loadingUrl_.isEmpty())
        endLoad(false);
    loadingUrl_ = url;
    Q_EMIT loadingStarted();
}

void WebView::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    // The engine also starts and stops loads for the navigations that were
    // cancelled before they began; only the accepted one is reported.
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus || loadingUrl_.isEmpty() ||
        info.url() != loadingUrl_)
        return;
    endLoad(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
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
    if (!playsTransitions_)
        return;
    std::optional<PageEnterTransition> transition;
    for (const QString& path : servedPathsForUrl(url)) {
        if (const Result<QByteArray> head = files::readFile(path, kPageHeadBytes)) {
            transition = parsePageEnter(*head);
            break;
        }
    }
    if (!transition) {
        endTransition();
        return;
    }
    // What shows now, a transition still playing included, is what the new
    // page is revealed over. Before its first page the view shows its
    // background; a grab then gets the engine's surface, which is white
    // until the engine draws its first frame.
    QPixmap previous;
    if (hasShownPage_) {
        previous = grab();
    } else {
        previous = QPixmap(size());
        previous.fill(page_->backgroundColor());
    }
    endTransition();
    overlay_ = new TransitionOverlay(this, previous, *transition);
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

void WebView::startTransitionWhenPainted() {
    // A later page is revealed over the frame the view still holds of the
    // page before; the first has none, and its reveal would show the
    // engine's white until the page has drawn. The owners' reports have
    // tokens of 0 and up.
    disconnect(firstPaint_);
    firstPaint_ = connect(this, &WebView::pagePainted, this,
                          [this, waiting = QPointer<TransitionOverlay>(overlay_)](
                              int token, const QRect&, const QColor&) {
                              if (token != kFirstPageToken)
                                  return;
                              disconnect(firstPaint_);
                              if (waiting)
                                  waiting->start();
                          });
    awaitPaint(kFirstPageToken, 2);
}

void WebView::endTransition() {
    if (overlay_) {
        overlay_->dismiss();
        overlay_->deleteLater();
        overlay_.clear();
    }
}

void WebView::endLoad(bool ok) {
    loadingUrl_.clear();
    navigating_ = false;
    const bool firstPage = !hasShownPage_;
    if (ok) {
        pageShown();
        hasShownPage_ = true;
    }
    if (overlay_ && !overlay_->started()) {
        if (!ok)
            endTransition();
        else if (firstPage)
            startTransitionWhenPainted();
        else
            overlay_->start();
    }
    if (!ok)
        uncover(); // what the engine shows of a failed load is all there is
    else
        uncoverWhenPainted();
    Q_EMIT loadingFinished(ok);
}

WebView::PrintStart WebView::printWithPrompt() {
    if (printer_)
        return PrintStart::Busy;
    std::unique_ptr<QPrinter> printer = ui::pickPrinter(window());
    if (!printer)
        return PrintStart::Cancelled;
    printer_ = std::move(printer);
    if (printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
        // A PDF keeps the page's text and drawing as they are, where a
        // printer gets the page as pictures.
        page_->printToPdf(printer_->outputFileName(), printer_->pageLayout());
    } else {
        print(printer_.get());
    }
    return PrintStart::Started;
}

void WebView::finishPrinting(bool ok) {
    if (!printer_)
        return;
    printer_.reset();
    Q_EMIT printingFinished(ok);
}

} // namespace host::web
