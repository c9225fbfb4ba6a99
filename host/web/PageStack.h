#pragma once

#include "PageProgress.h"
#include "PageScripts.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QStackedLayout;

namespace host::web {

class TransitionOverlay;
class PageView;
class ViewSnapshot;

// A page view that can get the pages that come next ready while the present
// one shows. Until it is told what comes next it is one page view and nothing
// more. From then on views lie beneath the first: a page asked for is loaded
// there, and the views change places only once the new page has drawn its
// pictures, so the old page stays until the new one can be seen: the view
// looks at the page beneath until its largest picture shows, for a few
// seconds at most. Pages told in advance (prepare) are made ready there, one
// after another, from the bytes told, and wait drawn beneath; when the
// program then asks for such a page with those bytes, the views change
// places without a load. The page that gives way waits beneath too while it
// is among those told, so a step back is a step as well. A page not told in
// advance loads in a view that has shown no page yet, and the views that
// were getting pages ready give way to it. A page's reveal transition plays
// over the old page as before.
class PageStack : public QWidget {
    Q_OBJECT
public:
    explicit PageStack(QWidget* parent = nullptr);
    ~PageStack() override;

    // The view the user sees.
    PageView* front() const { return front_; }

    void navigate(const QString& address);
    bool isBusy() const;
    QString location() const;
    // The pages that a navigation to `address` will most likely show next,
    // the likeliest first, as the program writes them there.
    void prepare(const QString& address, const QStringList& pageTexts);

    // Every page told in advance waits drawn beneath (or is the one in
    // front): a step to any of them shows at once.
    bool toldPagesReady() const;

    // What every view paints where a page paints nothing.
    void setBackgroundColour(const QColor& colour);

Q_SIGNALS:
    void navigationRequested(const QString& address, bool* cancel);
    void loadingStarted();
    void loadingFinished(bool ok);
    void printingFinished(bool ok);

private:
    // A page as the program writes it, line ends aside.
    struct Page {
        QString address;
        QByteArray bytes;
        bool operator==(const Page&) const = default;
    };
    // A view beneath that has drawn a page told in advance (an empty page: a
    // view free to get another ready).
    struct Held {
        PageView* view;
        Page page;
    };

    PageView* makeView();
    void connectView(PageView* view);
    void keepSpareView();
    void takeSpareView();
    void retire(PageView* view);
    bool isTold(const Page& page) const;
    bool isHeld(const Page& page) const;
    const Page* nextToPrepare() const;
    PageView* freeView();
    // Takes down the views beneath that hold no page told (but `kept`).
    void letGoOfUntold(const PageView* kept = nullptr);
    bool beginShowing(const QString& address, const QByteArray& bytes);
    void showHeld(size_t index, const QString& address, const QByteArray& bytes);
    void holdLeftPage(PageView* left, const Page& page);
    void onDrawnBeneath();
    void startPreparing();
    void onBackLoaded(bool ok);
    void awaitDrawn();
    void onPaintReport(int wait, const QRect& picture, const QColor& behind, PictureShown shown);
    void onPrepared(bool ok);
    // Does what the view beneath's progress says comes next.
    void apply(PageProgress::Action action);
    PageView* bringToFront(PageView* view);
    void flip();
    void beginTransition(const QByteArray& pageBytes);
    void endTransition();
    void wantFrontPictureAhead();

    QStackedLayout* layout_ = nullptr;
    PageView* front_ = nullptr;
    bool stacked_ = false; // told a page in advance once: views lie beneath
    // The view beneath whose page the stack waits for (one told in advance
    // or one asked for); none between a change of places and the next page
    // to get ready.
    PageView* back_ = nullptr;
    std::vector<Held> held_;
    // A view that has loaded no page yet, for the next page not told in
    // advance: the engine starts a view's first page at once, where leaving
    // a page for another takes it a good while longer.
    PageView* spare_ = nullptr;
    std::vector<PageView*> retired_; // given way, taken down once a page shows
    QColor background_;
    bool hasBackground_ = false;

    // Where the view beneath stands, and the page the program asked for.
    PageProgress progress_;
    QString pendingAddress_;
    Page loadingPage_; // a page not told in advance, as it was asked for

    std::vector<Page> told_; // the pages told in advance, the likeliest first
    // The page told in advance that the back view gets ready or has drawn
    // (no address: none).
    Page prepared_;
    Page frontPage_; // what the page in front was shown from, when known

    QString frontLocation_; // a prepared page's address once it shows

    QPointer<TransitionOverlay> overlay_;
    // The page in front as it shows, taken before the key when the page
    // prepared next enters with a transition.
    ViewSnapshot* frontPicture_ = nullptr;
};

} // namespace host::web
