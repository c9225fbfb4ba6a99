#include "PageProgress.h"

namespace host::web {

using Action = PageProgress::Action;

Action PageProgress::askedForToldPage() {
    if (stage_ == Stage::Prepared) {
        stage_ = Stage::Idle;
        return Action::Flip;
    }
    // Still drawing: it changes places once it has.
    stage_ = Stage::Awaited;
    return Action::None;
}

void PageProgress::askedForOtherPage() {
    stage_ = Stage::Loading;
    nextWait();
}

void PageProgress::refused() {
    // The page in front stays; a page told in advance goes on getting ready.
    if (stage_ == Stage::Loading)
        stage_ = Stage::Idle;
    else if (stage_ == Stage::Awaited)
        stage_ = Stage::Preparing;
}

void PageProgress::preparing() {
    stage_ = Stage::Preparing;
    nextWait();
}

Action PageProgress::prepared(bool ok) {
    if (ok)
        return Action::AwaitDrawn;
    if (stage_ == Stage::Awaited) {
        // What was asked for could not be prepared: it loads as any page.
        stage_ = Stage::Idle;
        return Action::LoadAsOther;
    }
    if (stage_ == Stage::Preparing || stage_ == Stage::Prepared)
        stage_ = Stage::Idle;
    return Action::None;
}

Action PageProgress::loadReported(bool ok) {
    // Only a page not told in advance is loaded: the others are made ready.
    if (stage_ != Stage::Loading)
        return Action::None;
    if (ok)
        return Action::AwaitDrawn;
    // The engine's error page, as a single view shows it.
    stage_ = Stage::Idle;
    return Action::FlipFailedLoad;
}

Action PageProgress::frameReported(int wait, Sight sight) {
    if (wait != wait_)
        return Action::None;
    if (!seen_) {
        if (sight == Sight::NoPicture || sight == Sight::Shown)
            return drawn(wait);
        if (sight == Sight::Bare)
            return Action::LookAgain;
        seen_ = true;
        framesSinceSeen_ = 0;
    }
    if (framesSinceSeen_++ < kFramesAfterSeen)
        return Action::WaitAFrame;
    return drawn(wait);
}

Action PageProgress::timedOut(int wait) {
    return drawn(wait);
}

Action PageProgress::drawn(int wait) {
    if (wait != wait_)
        return Action::None;
    // The frames and the timer of this wait end it once.
    nextWait();
    switch (stage_) {
    case Stage::Preparing:
        stage_ = Stage::Prepared;
        return Action::None;
    case Stage::Awaited:
        stage_ = Stage::Idle;
        return Action::FlipToldPage;
    case Stage::Loading:
        stage_ = Stage::Idle;
        return Action::Flip;
    case Stage::Idle:
    case Stage::Prepared:
        return Action::None;
    }
    return Action::None;
}

void PageProgress::nextWait() {
    ++wait_;
    seen_ = false;
    framesSinceSeen_ = 0;
}

} // namespace host::web
