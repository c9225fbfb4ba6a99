#include "PageStack.h"

#include "DrawnPicture.h"
#include "DriveUrls.h"
#include "PageView.h"
#include "RevealTransition.h"
#include "TransitionOverlay.h"
#include "ViewSnapshot.h"
#include "files/Files.h"

#include <QStackedLayout>
#include <QTimer>
#include <utility>
#include <vector>

namespace host::web {

namespace {

// The program's pages are small; a page past this is never one told in
// advance, and is loaded as it is.
constexpr qint64 kComparedPageBytes = 1024 * 1024;

// A page whose picture never shows (one all of the colour it lies on, say, or
// an engine that never reports) is shown after this long anyway.
constexpr int kPaintWaitMilliseconds = 5000;

// The page has loaded, its pictures with it: the second frame from then is
// one the compositor has drawn them in, or is about to.
constexpr int kFramesAfterLoad = 2;

// A page that has changed places reaches the screen within a few frames.
constexpr int kSpareViewDelayMilliseconds = 300;

// Pages are written in text mode; what the program handed over in advance
// is the same page whichever line ends the file got.
QByteArray withoutCarriageReturns(QByteArray bytes) {
    return bytes.replace("\r\n", "\n");
}

QByteArray pageBytesAt(const QString& address) {
    for (const QString& path : servedPathsForUrl(urlForWindowsPath(address))) {
        if (Result<QByteArray> bytes = files::readFile(path, kComparedPageBytes))
            return *std::move(bytes);
    }
    return QByteArray();
}

} // namespace

PageStack::PageStack(QWidget* parent)
    : QWidget(parent), layout_(new QStackedLayout(this)), frontPicture_(new ViewSnapshot(this)) {
    // Both views stay visible so that the one beneath draws its page too;
    // the one in front covers it.
    layout_->setStackingMode(QStackedLayout::StackAll);
    front_ = makeView();
    layout_->addWidget(front_);
    setFocusProxy(front_);
}

PageStack::~PageStack() = default;

PageView* PageStack::makeView() {
    PageView* view = createPageView(this);
    if (hasBackground_) {
        view->setPageBackground(background_);
        QPalette colours = view->palette();
        colours.setColor(QPalette::Window, background_);
        view->setPalette(colours);
        view->setAutoFillBackground(true);
    }
    connectView(view);
    return view;
}

void PageStack::connectView(PageView* view) {
    connect(view, &PageView::navigationRequested, this,
            [this, view](const QString& address, bool* cancel) {
                Q_EMIT navigationRequested(address, cancel);
                // The page asked for was refused: the page in front stays.
                if (*cancel && view == back_ && progress_.pending() && !view->isBusy())
                    progress_.refused();
            });
    connect(view, &PageView::loadingStarted, this, [this, view] {
        if (view == front_)
            frontLocation_.clear();
        if (view == front_ || progress_.pending())
            Q_EMIT loadingStarted();
    });
    connect(view, &PageView::loadingFinished, this, [this, view](bool ok) {
        if (view == front_)
            Q_EMIT loadingFinished(ok);
        else
            onBackLoaded(ok);
    });
    connect(view, &PageView::preparedPageReady, this, [this, view](bool ok) {
        if (view == back_)
            onPrepared(ok);
    });
    connect(view, &PageView::pagePainted, this,
            [this, view](int token, const QRect& picture, const QColor& behind) {
                if (view == back_)
                    onPaintReport(token, picture, behind);
            });
    connect(view, &PageView::printingFinished, this, &PageStack::printingFinished);
}

void PageStack::setBackgroundColour(const QColor& colour) {
    background_ = colour;
    hasBackground_ = true;
    for (PageView* view : {front_, back_, spare_}) {
        if (!view)
            continue;
        view->setPageBackground(colour);
        QPalette colours = view->palette();
        colours.setColor(QPalette::Window, colour);
        view->setPalette(colours);
        view->setAutoFillBackground(true);
    }
}

bool PageStack::isBusy() const {
    return progress_.pending() || front_->isBusy();
}

QString PageStack::location() const {
    return frontLocation_.isEmpty() ? front_->location() : frontLocation_;
}

void PageStack::navigate(const QString& address) {
    if (!back_) {
        front_->navigate(address);
        return;
    }
    const QByteArray bytes = pageBytesAt(address);
    const bool told = !preparedAddress_.isEmpty() && preparedAddress_ == address &&
                      withoutCarriageReturns(bytes) == withoutCarriageReturns(preparedBytes_);
    if (told) {
        bool cancel = false;
        Q_EMIT navigationRequested(address, &cancel);
        if (cancel)
            return;
        Q_EMIT loadingStarted();
        beginTransition(bytes);
        pendingAddress_ = address;
        if (progress_.askedForToldPage() == PageProgress::Action::Flip) {
            flip();
            frontLocation_ = address;
            Q_EMIT loadingFinished(true);
            startPreparing();
        }
        return;
    }
    // Another page: a view beneath loads it, the page in front stays.
    takeSpareView();
    preparedAddress_.clear();
    preparedBytes_.clear();
    progress_.askedForOtherPage();
    pendingAddress_ = address;
    beginTransition(bytes);
    back_->navigate(address);
}

void PageStack::prepare(const QString& address, const QString& pageText) {
    if (!back_) {
        back_ = makeView();
        back_->setPlaysTransitions(false);
        front_->setPlaysTransitions(false);
        layout_->addWidget(back_);
        layout_->setCurrentWidget(front_);
        keepSpareView();
    }
    wantedAddress_ = address;
    wantedBytes_ = pageText.toUtf8();
    startPreparing();
}

void PageStack::keepSpareView() {
    // Done once the page that now shows is on the screen, so that it takes
    // nothing from that page.
    QTimer::singleShot(kSpareViewDelayMilliseconds, this, [this] {
        for (PageView* view : std::exchange(retired_, {}))
            delete view;
        if (spare_ || !back_)
            return;
        // Shown from the start, since a view first shown when its page is
        // asked for starts that page a good while later; a point large, as a
        // view holds what it draws at its size.
        spare_ = makeView();
        spare_->setPlaysTransitions(false);
        spare_->setGeometry(0, 0, 1, 1);
        spare_->lower();
        spare_->show();
    });
}

void PageStack::takeSpareView() {
    if (!spare_)
        return; // several pages asked for in a row: the view beneath goes on
    // What the view beneath holds or is getting ready is not what comes next;
    // its work ends with it.
    retire(back_);
    back_ = std::exchange(spare_, nullptr);
    layout_->addWidget(back_);
    layout_->setCurrentWidget(front_);
}

void PageStack::retire(PageView* view) {
    disconnect(view, nullptr, this, nullptr);
    layout_->removeWidget(view);
    // Hidden, the engine stops drawing its page at once; taking the page
    // down waits until the new one shows, as it holds up the engine a while.
    view->hide();
    if (view->printing()) {
        // Its printing goes on to the end, and is reported.
        connect(view, &PageView::printingFinished, this, [this, view](bool ok) {
            view->deleteLater();
            Q_EMIT printingFinished(ok);
        });
    } else {
        retired_.push_back(view);
    }
}

void PageStack::startPreparing() {
    if (progress_.pending() || wantedAddress_.isEmpty() || back_->preparing())
        return;
    preparedAddress_ = std::exchange(wantedAddress_, QString());
    preparedBytes_ = std::exchange(wantedBytes_, QByteArray());
    progress_.preparing();
    back_->preparePage(urlForWindowsPath(preparedAddress_), preparedBytes_);
    wantFrontPictureAhead();
}

void PageStack::onPrepared(bool ok) {
    if (!wantedAddress_.isEmpty() && !progress_.pending()) {
        startPreparing(); // told of another page meanwhile
        return;
    }
    if (!ok)
        preparedAddress_.clear();
    apply(progress_.prepared(ok));
}

void PageStack::onBackLoaded(bool ok) {
    apply(progress_.loadReported(ok));
}

void PageStack::awaitDrawn() {
    const int wait = progress_.wait();
    back_->awaitPaint(wait, kFramesAfterLoad);
    QTimer::singleShot(kPaintWaitMilliseconds, this,
                       [this, wait] { apply(progress_.timedOut(wait)); });
}

void PageStack::onPaintReport(int wait, const QRect& picture, const QColor& behind) {
    PageProgress::Sight sight = PageProgress::Sight::NoPicture;
    if (!picture.isEmpty() && progress_.looksForPicture(wait)) {
        // The engine reports its frame before a large picture in it has
        // been decoded: what the view shows tells. Seen, it may not have
        // reached the window's own frame yet: where the toolkit draws in
        // software, jumps that changed places one frame later showed the
        // bare page for a frame in 7 of 60, two frames later in 2 of 450,
        // three frames later in none of 360.
        const QColor colour = behind.isValid() ? behind
                              : hasBackground_ ? background_
                                               : QColor(Qt::white);
        const QImage frame = back_->grab(picture).toImage();
        sight = pictureDrawn(frame, QRect(QPoint(), picture.size()), colour)
                    ? PageProgress::Sight::Drawn
                    : PageProgress::Sight::Bare;
    }
    apply(progress_.frameReported(wait, sight));
}

void PageStack::apply(PageProgress::Action action) {
    using Action = PageProgress::Action;
    switch (action) {
    case Action::None:
        return;
    case Action::AwaitDrawn:
        awaitDrawn();
        return;
    case Action::LookAgain:
    case Action::WaitAFrame:
        back_->awaitPaint(progress_.wait(), 1);
        return;
    case Action::LoadAsOther:
        navigate(pendingAddress_);
        return;
    case Action::Flip:
    case Action::FlipToldPage:
    case Action::FlipFailedLoad:
        flip();
        if (action == Action::FlipToldPage)
            frontLocation_ = pendingAddress_;
        Q_EMIT loadingFinished(action != Action::FlipFailedLoad);
        startPreparing();
        keepSpareView();
        return;
    }
}

void PageStack::flip() {
    const bool hadFocus = front_->hasFocus() || (focusWidget() && isAncestorOf(focusWidget()));
    layout_->setCurrentWidget(back_);
    std::swap(front_, back_);
    setFocusProxy(front_);
    if (hadFocus)
        front_->setFocus();
    preparedAddress_.clear();
    preparedBytes_.clear();
    progress_.flipped();
    frontLocation_.clear();
    if (overlay_) {
        overlay_->raise();
        overlay_->start();
    }
    wantFrontPictureAhead();
}

void PageStack::beginTransition(const QByteArray& pageBytes) {
    const std::optional<PageEnterTransition> transition = parsePageEnter(pageBytes);
    if (!transition) {
        endTransition();
        return;
    }
    // What shows now, a transition still playing included, is what the new
    // page is revealed over.
    QPixmap previous = frontPicture_->picture();
    if (overlay_)
        previous = overlay_->shownOver(previous);
    endTransition();
    overlay_ = new TransitionOverlay(this, previous, *transition);
    connect(overlay_, &TransitionOverlay::finished, this, &PageStack::endTransition);
    wantFrontPictureAhead();
}

void PageStack::endTransition() {
    if (overlay_) {
        overlay_->dismiss();
        overlay_->deleteLater();
        overlay_.clear();
        wantFrontPictureAhead();
    }
}

void PageStack::wantFrontPictureAhead() {
    // Grabbing the engine's view takes long enough to delay the reveal's
    // first frame, so the page in front is grabbed while nothing happens to
    // it, once a page that enters with a transition is on its way. Not
    // while a reveal plays: the grab would make it stutter.
    if (!back_)
        return;
    frontPicture_->watch(front_);
    frontPicture_->setWanted(!overlay_ && !preparedAddress_.isEmpty() &&
                             parsePageEnter(preparedBytes_).has_value());
}

} // namespace host::web
