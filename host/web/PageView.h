#pragma once

#include "PageScripts.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>

namespace host::web {

enum class PrintStart { Started, Cancelled, Busy };

// What a window shows its pages in. The program gets the browser engine's
// view; a process that wants no engine (the window tests) chooses a stand-in
// once, through setPageViewFactory, and every window then gets that.
class PageView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Shows the page at a Windows path (or any other URL text).
    virtual void navigate(const QString& address) = 0;
    // True from a navigation's start until its page has loaded.
    virtual bool isBusy() const = 0;
    // The page shown, in the form navigations are reported in.
    virtual QString location() const = 0;
    // Prints the page shown after the user chose a printer; the printing
    // ends with printingFinished, after the call.
    virtual PrintStart printWithPrompt() = 0;
    // From a printing's start until printingFinished.
    virtual bool printing() const { return false; }
    // What shows before the first page has painted and wherever a page paints
    // nothing.
    virtual void setPageBackground(const QColor& colour) = 0;

    // What a view needs when another stands in front of it while it gets the
    // next page ready (PageStack).
    // Off for the view beneath: its owner plays the page's transition over
    // what the user sees.
    virtual void setPlaysTransitions(bool plays) = 0;
    // Loads a page from bytes, as if from the address, without reporting it
    // to the owner; ends with preparedPageReady.
    virtual void preparePage(const QUrl& address, const QByteArray& html) = 0;
    virtual bool preparing() const = 0;
    // Ends with pagePainted(token, picture, behind, shown) once the page
    // shown has drawn a frame with its pictures, as far as the engine knows:
    // picture is the largest one in sight (empty when none), behind the
    // colour it lies on (invalid: the page's background), shown what the
    // engine tells of it (PictureShown). A large picture may still be on its
    // way to the screen; where the engine tells nothing, the owner can look
    // at the view. The report comes with the animation frame `frames` frames
    // from now (one or more).
    virtual void awaitPaint(int token, int frames) = 0;

Q_SIGNALS:
    // A navigation is about to happen; *cancel = true keeps the current page.
    // Local files come as Windows paths, "javascript:" links as their href.
    void navigationRequested(const QString& address, bool* cancel);
    void loadingStarted();
    void loadingFinished(bool ok);
    void printingFinished(bool ok);
    void preparedPageReady(bool ok);
    void pagePainted(int token, const QRect& picture, const QColor& behind, PictureShown shown);
};

using PageViewFactory = std::function<PageView*(QWidget* parent)>;

// A new page view of the kind chosen for this process.
PageView* createPageView(QWidget* parent);
// Chooses the kind of page view createPageView makes; an empty factory
// brings back the engine's.
void setPageViewFactory(PageViewFactory factory);

} // namespace host::web
