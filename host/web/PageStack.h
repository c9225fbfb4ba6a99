#pragma once

#include "PageProgress.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QStackedLayout;

namespace host::web {

class TransitionOverlay;
class PageView;
class ViewSnapshot;

// A page view that can get its next page ready while the present one shows.
// Until it is told what comes next it is one page view and nothing more. From
// then on a second view lies beneath the first: a page asked for is loaded
// there, and the two change places only once the new page has drawn its
// pictures, so the old page stays until the new one can be seen: the view
// looks at the page beneath until its largest picture shows, for a few
// seconds at most. A page
// told in advance (prepare) is loaded there at once; when the program then
// asks for that page with those bytes, the views change places without a
// load. A page not told in advance loads in a third view, one that has
// shown no page yet, and the view that was getting a page ready gives way
// to it. A page's reveal transition plays over the old page as before.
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
    // The page that a navigation to `address` will most likely show next,
    // as the program writes it there.
    void prepare(const QString& address, const QString& pageText);

    // What every view paints where a page paints nothing.
    void setBackgroundColour(const QColor& colour);

Q_SIGNALS:
    void navigationRequested(const QString& address, bool* cancel);
    void loadingStarted();
    void loadingFinished(bool ok);
    void printingFinished(bool ok);

private:
    PageView* makeView();
    void connectView(PageView* view);
    void keepSpareView();
    void takeSpareView();
    void retire(PageView* view);
    void startPreparing();
    void onBackLoaded(bool ok);
    void awaitDrawn();
    void onPaintReport(int wait, const QRect& picture, const QColor& behind);
    void onPrepared(bool ok);
    // Does what the view beneath's progress says comes next.
    void apply(PageProgress::Action action);
    void flip();
    void beginTransition(const QByteArray& pageBytes);
    void endTransition();
    void wantFrontPictureAhead();

    QStackedLayout* layout_ = nullptr;
    PageView* front_ = nullptr;
    PageView* back_ = nullptr;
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

    // The page told in advance, and where it stands in the back view.
    QString wantedAddress_;
    QByteArray wantedBytes_;
    QString preparedAddress_;
    QByteArray preparedBytes_;

    QString frontLocation_; // a prepared page's address once it shows

    QPointer<TransitionOverlay> overlay_;
    // The page in front as it shows, taken before the key when the page
    // prepared next enters with a transition.
    ViewSnapshot* frontPicture_ = nullptr;
};

} // namespace host::web
