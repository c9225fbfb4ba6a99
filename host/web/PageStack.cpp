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
#include <algorithm>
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

// A page that has changed places, or loaded in front, reaches the screen
// within a few frames.
constexpr int kOnScreenMilliseconds = 300;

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
    // Every view stays visible so that the ones beneath draw their pages
    // too; the one in front covers them.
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
        if (view == front_) {
            frontLocation_.clear();
            frontPage_ = {}; // it leaves the page it was shown from
        }
        for (auto held = held_.begin(); held != held_.end(); ++held) {
            if (held->view == view) {
                held->page = {};
                break;
            }
        }
        if (view == front_ || (view == back_ && progress_.pending()))
            Q_EMIT loadingStarted();
    });
    connect(view, &PageView::loadingFinished, this, [this, view](bool ok) {
        if (view == front_) {
            Q_EMIT loadingFinished(ok);
            // The pages told, and the spare, wait until this one is on the
            // screen, so that they take nothing from it.
            if (stacked_) {
                QTimer::singleShot(kOnScreenMilliseconds, this, [this] { startPreparing(); });
                keepSpareView();
            }
        } else if (view == back_)
            onBackLoaded(ok);
    });
    connect(view, &PageView::preparedPageReady, this, [this, view](bool ok) {
        if (view == back_)
            onPrepared(ok);
    });
    connect(
        view, &PageView::pagePainted, this,
        [this, view](int token, const QRect& picture, const QColor& behind, PictureShown shown) {
            if (view == back_)
                onPaintReport(token, picture, behind, shown);
        });
    connect(view, &PageView::printingFinished, this, &PageStack::printingFinished);
}

void PageStack::setBackgroundColour(const QColor& colour) {
    background_ = colour;
    hasBackground_ = true;
    std::vector<PageView*> views{front_, back_, spare_};
    for (const Held& held : held_)
        views.push_back(held.view);
    for (PageView* view : views) {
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
    if (!stacked_) {
        front_->navigate(address);
        return;
    }
    const QByteArray bytes = pageBytesAt(address);
    const Page page{address, withoutCarriageReturns(bytes)};
    for (size_t i = 0; i < held_.size(); ++i) {
        if (held_[i].page == page) {
            showHeld(i, address, bytes);
            return;
        }
    }
    const bool told = back_ && !prepared_.address.isEmpty() && page == prepared_;
    if (told) {
        if (!beginShowing(address, bytes))
            return;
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
    prepared_ = {};
    progress_.askedForOtherPage();
    pendingAddress_ = address;
    loadingPage_ = page;
    beginTransition(bytes);
    back_->navigate(address);
}

bool PageStack::beginShowing(const QString& address, const QByteArray& bytes) {
    // A page shown from a view beneath is asked for as a navigation would
    // be, and may be refused as one.
    bool cancel = false;
    Q_EMIT navigationRequested(address, &cancel);
    if (cancel)
        return false;
    Q_EMIT loadingStarted();
    beginTransition(bytes);
    return true;
}

void PageStack::showHeld(size_t index, const QString& address, const QByteArray& bytes) {
    if (!beginShowing(address, bytes))
        return;
    progress_.askedForHeldPage();
    const Held shown = held_[index];
    held_.erase(held_.begin() + std::ptrdiff_t(index));
    PageView* left = bringToFront(shown.view);
    holdLeftPage(left, std::exchange(frontPage_, shown.page));
    frontLocation_ = address;
    wantFrontPictureAhead();
    Q_EMIT loadingFinished(true);
    startPreparing();
    keepSpareView();
}

void PageStack::holdLeftPage(PageView* left, const Page& page) {
    // The page left waits drawn beneath until the pages told next leave it
    // out; of the others, those no longer told go (the program tells the
    // pages that follow this one only after it).
    held_.push_back({left, page});
    letGoOfUntold(left);
}

void PageStack::onDrawnBeneath() {
    // Drawn, it waits beneath while the next told page gets ready.
    const Page ready = std::exchange(prepared_, {});
    progress_.setAside();
    held_.push_back({std::exchange(back_, nullptr), ready});
    startPreparing();
}

void PageStack::prepare(const QString& address, const QStringList& pageTexts) {
    if (!stacked_) {
        stacked_ = true;
        front_->setPlaysTransitions(false);
        // The first page still loading, the spare waits for it to show.
        if (!front_->isBusy())
            keepSpareView();
    }
    told_.clear();
    for (const QString& text : pageTexts)
        told_.push_back({address, withoutCarriageReturns(text.toUtf8())});
    startPreparing();
    letGoOfUntold();
    wantFrontPictureAhead();
}

bool PageStack::toldPagesReady() const {
    return std::all_of(told_.begin(), told_.end(),
                       [this](const Page& page) { return page == frontPage_ || isHeld(page); });
}

bool PageStack::isHeld(const Page& page) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&page](const Held& held) { return held.page == page; });
}

bool PageStack::isTold(const Page& page) const {
    return std::find(told_.begin(), told_.end(), page) != told_.end();
}

const PageStack::Page* PageStack::nextToPrepare() const {
    for (const Page& page : told_) {
        if (page == frontPage_)
            continue;
        if (back_ && progress_.stage() != PageProgress::Stage::Idle && page == prepared_)
            continue;
        if (!isHeld(page))
            return &page;
    }
    return nullptr;
}

PageView* PageStack::freeView() {
    // A view whose page is no longer told is taken in place of a new one.
    for (auto held = held_.begin(); held != held_.end(); ++held) {
        if (!isTold(held->page)) {
            PageView* view = held->view;
            held_.erase(held);
            return view;
        }
    }
    PageView* view = makeView();
    view->setPlaysTransitions(false);
    layout_->addWidget(view);
    layout_->setCurrentWidget(front_);
    return view;
}

void PageStack::letGoOfUntold(const PageView* kept) {
    for (auto held = held_.begin(); held != held_.end();) {
        if (held->view == kept || isTold(held->page)) {
            ++held;
            continue;
        }
        retire(held->view);
        held = held_.erase(held);
    }
}

void PageStack::keepSpareView() {
    // Done once the page that now shows is on the screen, so that it takes
    // nothing from that page.
    QTimer::singleShot(kOnScreenMilliseconds, this, [this] {
        for (PageView* view : std::exchange(retired_, {}))
            delete view;
        if (spare_ || !stacked_)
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
    if (!spare_) {
        // Several pages asked for in a row: the view beneath goes on.
        if (!back_)
            back_ = freeView();
        return;
    }
    // What the view beneath holds or is getting ready is not what comes next;
    // its work ends with it.
    if (back_)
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
    if (progress_.pending() || front_->isBusy() || (back_ && back_->preparing()))
        return;
    const Page* next = nextToPrepare();
    if (!next)
        return;
    // A page told that is still drawing: the next one follows once it has.
    if (back_ && progress_.stage() == PageProgress::Stage::Preparing && isTold(prepared_))
        return;
    if (!back_)
        back_ = freeView();
    prepared_ = *next;
    progress_.preparing();
    back_->preparePage(urlForWindowsPath(prepared_.address), prepared_.bytes);
    wantFrontPictureAhead();
}

void PageStack::onPrepared(bool ok) {
    if (!progress_.pending() && !isTold(prepared_)) {
        // Told of other pages meanwhile: this one is not waited for.
        prepared_ = {};
        apply(progress_.prepared(false));
        startPreparing();
        return;
    }
    if (!ok)
        prepared_ = {};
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

void PageStack::onPaintReport(int wait, const QRect& picture, const QColor& behind,
                              PictureShown shown) {
    PageProgress::Sight sight = PageProgress::Sight::NoPicture;
    if (!picture.isEmpty() && progress_.looksForPicture(wait)) {
        sight =
            shown == PictureShown::Shown ? PageProgress::Sight::Shown : PageProgress::Sight::Bare;
        if (shown == PictureShown::Untold) {
            // The engine reports its frame before a large picture in it has
            // been decoded, and may show the part of it that the file had
            // brought when it was first drawn: where the engine tells
            // nothing, what the view shows tells, and the rest may follow a
            // few frames later.
            const QColor colour = behind.isValid() ? behind
                                  : hasBackground_ ? background_
                                                   : QColor(Qt::white);
            const QImage frame = back_->grab(picture).toImage();
            if (pictureDrawn(frame, QRect(QPoint(), picture.size()), colour))
                sight = PageProgress::Sight::Drawn;
        }
    }
    apply(progress_.frameReported(wait, sight));
}

void PageStack::apply(PageProgress::Action action) {
    using Action = PageProgress::Action;
    switch (action) {
    case Action::None:
        if (progress_.stage() == PageProgress::Stage::Prepared)
            onDrawnBeneath();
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
        if (action == Action::FlipFailedLoad)
            frontPage_ = {}; // the engine's error page
        Q_EMIT loadingFinished(action != Action::FlipFailedLoad);
        startPreparing();
        keepSpareView();
        return;
    }
}

PageView* PageStack::bringToFront(PageView* view) {
    const bool hadFocus = front_->hasFocus() || (focusWidget() && isAncestorOf(focusWidget()));
    layout_->setCurrentWidget(view);
    PageView* left = std::exchange(front_, view);
    setFocusProxy(front_);
    if (hadFocus)
        front_->setFocus();
    frontLocation_.clear();
    if (overlay_) {
        overlay_->raise();
        overlay_->start();
    }
    return left;
}

void PageStack::flip() {
    const Page shown = prepared_.address.isEmpty() ? loadingPage_ : prepared_;
    PageView* left = bringToFront(std::exchange(back_, nullptr));
    holdLeftPage(left, std::exchange(frontPage_, shown));
    prepared_ = {};
    loadingPage_ = {};
    progress_.flipped();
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
    if (!stacked_)
        return;
    frontPicture_->watch(front_);
    const bool toldEntersWithTransition =
        std::any_of(told_.begin(), told_.end(),
                    [](const Page& page) { return parsePageEnter(page.bytes).has_value(); });
    frontPicture_->setWanted(!overlay_ && toldEntersWithTransition);
}

} // namespace host::web
