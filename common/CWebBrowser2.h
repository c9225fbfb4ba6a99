#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace host::web {
class PageStack;
class PageView;
} // namespace host::web

// The page view every window of the program shows its generated pages in.
// Owners connect to its events and apply their page guard in BeforeNavigate2.
class CWebBrowser2 : public QWidget {
    Q_OBJECT
public:
    explicit CWebBrowser2(QWidget* parent = nullptr);
    ~CWebBrowser2() override;

    // Navigates to a page by its Windows path ("C:\...\page.htm").
    void Navigate(const QString& url);
    // True while the control is still loading.
    bool GetBusy() const;
    // ExecWB with the print command and the user prompt: prints the page
    // shown once the user chose a printer. The printing goes on after the
    // call and ends with PrintComplete. False when it could not start (a
    // printing still running, a command other than printing); a cancelled
    // print dialog is no failure.
    bool ExecWB(int command, int option);

    // What the view shows before its first page has painted and wherever a
    // page paints nothing (the engine's own default is white).
    void SetBackgroundColor(const QColor& colour);

    // The URL of the page shown (Windows path form for local files).
    QString LocationURL() const;

    // The pages the next Navigate to `url` will most likely show, the
    // likeliest first, as the program writes them there: the view gets them
    // ready meanwhile, so the step to one shows at once, and from then on
    // keeps the old page in view until a new one has drawn its pictures.
    void PrepareNext(const QString& url, const QStringList& pageTexts);

    // The view the user sees (it changes after a prepared page was shown).
    host::web::PageView* view() const;

Q_SIGNALS:
    // A navigation is about to happen; set *cancel to keep the current page.
    // Local files arrive as Windows paths, a "javascript:" link as its href.
    void BeforeNavigate2(const QString& url, bool* cancel);
    void DownloadBegin();
    void DownloadComplete();
    // The page finished loading (ok false: it could not be shown).
    void NavigateComplete(bool ok);
    // A printing (ExecWB's, or the page's own print link) went to the
    // printer (ok) or failed.
    void PrintComplete(bool ok);

private:
    host::web::PageStack* pages_ = nullptr;
};

// ExecWB's print command and its prompting option.
constexpr int OLECMDID_PRINT = 6;
constexpr int OLECMDEXECOPT_PROMPTUSER = 1;
