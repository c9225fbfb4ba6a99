#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEngineView>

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
    bool isBusy() const { return navigating_ || loading_; }
    // The page shown, in the form navigations are reported in.
    QString location() const;

    enum class PrintOutcome { Printed, Cancelled, Failed };
    // Prints the page shown after the user chose a printer. Waits until the
    // page has gone to the printer.
    PrintOutcome printWithPrompt();

    // A reveal transition is on its way (waiting for its page, or playing).
    bool transitionRunning() const { return !overlay_.isNull(); }

Q_SIGNALS:
    // A navigation is about to happen (a link, a form, a script, a refresh,
    // the program's own navigate); *cancel = true keeps the current page.
    // Local files come as Windows paths, "javascript:" links as their href.
    void navigationRequested(const QString& address, bool* cancel);
    void loadingStarted();
    void loadingFinished(bool ok);
    void transitionFinished();

private:
    friend class WebPage;
    bool acceptNavigation(const QUrl& url, bool isMainFrame);
    void followJavaScriptLink(const QString& href);
    void prepareTransition(const QUrl& url);
    void endTransition();
    void onLoadFinished(bool ok);

    WebPage* page_ = nullptr;
    QPointer<TransitionOverlay> overlay_;
    QUrl reportedRedirect_; // loaded in place of a reported navigation
    bool navigating_ = false;
    bool loading_ = false;
    bool printing_ = false;
};

} // namespace host::web
