#pragma once

#include "PageView.h"

#include <QPointer>
#include <QPrinter>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>
#include <memory>

namespace host::web {

class TransitionOverlay;
class WebPage;

// The web-browser control the program shows its pages in. Pages name local
// files by Windows paths ("C:\Program Files\Orvane\cat.gif") and the view
// resolves them through the drive map; nothing comes from the network.
// Every navigation a page or the program asks for is reported first and may
// be cancelled; a page's Page-Enter reveal transition plays over the
// previous page.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    // Shows the page at a Windows path (or any other URL text).
    void navigate(const QString& address);
    // True from a navigation's start until its page has loaded.
    bool isBusy() const { return navigating_ || !loadingUrl_.isEmpty(); }
    // The page shown, in the form navigations are reported in.
    QString location() const;

    using PrintStart = web::PrintStart;
    // Prints the page shown after the user chose a printer. The printing
    // goes on after the call and ends with printingFinished: the engine does
    // its printing only outside a nested event loop, so none is waited in.
    PrintStart printWithPrompt();
    bool printing() const { return printer_ != nullptr; }

    // A reveal transition is on its way (waiting for its page, or playing).
    bool transitionRunning() const { return !overlay_.isNull(); }

    // Off for a view that another one stands in front of: its owner plays
    // the page's transition over what the user sees.
    void setPlaysTransitions(bool plays) { playsTransitions_ = plays; }

    // Loads a page from bytes, as if from the address, without reporting it
    // to the owner: a page the view may be asked for next. Ends with
    // preparedPageReady.
    void preparePage(const QUrl& address, const QByteArray& html);
    bool preparing() const { return preparing_; }

    // Asks the page shown to decode its pictures and draw them once; ends
    // with pagePainted(token, ...), which names the largest picture in sight
    // and the colour it lies on (see PageView). The old engine showed a page's pictures with
    // the page; this lets the owner wait for that.
    void awaitPaint(int token, int frames);

    // What shows where a page paints nothing, and before the first page has
    // drawn.
    void setPageBackground(const QColor& colour);

Q_SIGNALS:
    // A navigation is about to happen (a link, a form, a script, a refresh,
    // the program's own navigate); *cancel = true keeps the current page.
    // Local files come as Windows paths, "javascript:" links as their href.
    void navigationRequested(const QString& address, bool* cancel);
    void loadingStarted();
    void loadingFinished(bool ok);
    void transitionFinished();
    void preparedPageReady(bool ok);
    void pagePainted(int token, const QRect& picture, const QColor& behind, PictureShown shown);
    // A printing that printWithPrompt started went to the printer (ok) or failed.
    void printingFinished(bool ok);

protected:
    bool event(QEvent* event) override;

private:
    friend class WebPage;
    bool acceptNavigation(const QUrl& url, bool isMainFrame);
    void followJavaScriptLink(const QString& href);
    void prepareTransition(const QUrl& url);
    void endTransition();
    void beginLoad(const QUrl& url);
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void endLoad(bool ok);
    void startTransitionWhenPainted();
    void finishPrinting(bool ok);
    void onPreparedLoaded(bool ok);
    void uncoverWhenPainted();
    void uncover();

    WebPage* page_ = nullptr;
    QPointer<TransitionOverlay> overlay_;
    QUrl reportedRedirect_;   // loaded in place of a reported navigation
    QUrl loadingUrl_;         // the accepted main-frame navigation until it has loaded
    bool navigating_ = false; // the program's navigate, until the engine takes it up
    bool preparing_ = false;  // loading a page the owner has not asked for yet
    bool playsTransitions_ = true;
    bool hasShownPage_ = false;          // a page of its own has loaded
    QMetaObject::Connection firstPaint_; // the first page's reveal waits for its frame
    std::unique_ptr<QPrinter> printer_;  // kept until its printing has ended
    // The page's background over the engine's surface until the first page
    // has drawn: the surface is white until the engine's first frame reaches
    // it, which on a busy machine comes well after the window shows.
    QPointer<QWidget> cover_;
};

} // namespace host::web
