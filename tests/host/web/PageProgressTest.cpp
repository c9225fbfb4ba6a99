#include "web/PageProgress.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using host::web::PageProgress;
using Stage = PageProgress::Stage;
using Action = PageProgress::Action;
using Sight = PageProgress::Sight;

// One thing the stack tells its progress, and what it should do then.
enum class Event {
    Prepare,       // a page told in advance starts loading beneath
    Prepared,      // that page is ready to draw
    PrepareFailed, // it could not be made
    AskTold,       // the program asks for the page told in advance
    AskOther,      // the program asks for another page
    Refused,       // the page asked for is refused
    Loaded,        // the engine reports the other page loaded
    LoadFailed,
    Bare,         // a frame of the present wait shows the picture bare
    Drawn,        // ... shows it drawn, as a look at the view finds it
    Shown,        // ... comes with the engine's word that a frame holding it is in the view
    NoPicture,    // ... has no picture in sight
    Stale,        // a frame of a wait that has ended
    TimeOut,      // the present wait's time is up
    StaleTimeOut, // the time of a wait that has ended is up
};

struct Step {
    Event event;
    Action action;
    Stage stage;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

Action tell(PageProgress& progress, Event event, int earlierWait) {
    switch (event) {
    case Event::Prepare:
        progress.preparing();
        return Action::None;
    case Event::Prepared:
        return progress.prepared(true);
    case Event::PrepareFailed:
        return progress.prepared(false);
    case Event::AskTold:
        return progress.askedForToldPage();
    case Event::AskOther:
        progress.askedForOtherPage();
        return Action::None;
    case Event::Refused:
        progress.refused();
        return Action::None;
    case Event::Loaded:
        return progress.loadReported(true);
    case Event::LoadFailed:
        return progress.loadReported(false);
    case Event::Bare:
        return progress.frameReported(progress.wait(), Sight::Bare);
    case Event::Drawn:
        return progress.frameReported(progress.wait(), Sight::Drawn);
    case Event::Shown:
        return progress.frameReported(progress.wait(), Sight::Shown);
    case Event::NoPicture:
        return progress.frameReported(progress.wait(), Sight::NoPicture);
    case Event::Stale:
        return progress.frameReported(earlierWait, Sight::Drawn);
    case Event::TimeOut:
        return progress.timedOut(progress.wait());
    case Event::StaleTimeOut:
        return progress.timedOut(earlierWait);
    }
    return Action::None;
}

// The page beneath changes places only once the engine tells that its
// picture is in the view; for a picture it tells nothing of, once the picture
// is seen drawn and three frames more have been reported; or when its time
// is up. A new navigation in between starts a wait of its own, and what the
// old one reports is lost.
TEST(PageProgressTest, Transitions) {
    const Case cases[] = {
        {"a page not told in advance: load, bare frames, the engine's word, change",
         {{Event::AskOther, Action::None, Stage::Loading},
          {Event::Loaded, Action::AwaitDrawn, Stage::Loading},
          {Event::Bare, Action::LookAgain, Stage::Loading},
          {Event::Bare, Action::LookAgain, Stage::Loading},
          {Event::Shown, Action::Flip, Stage::Idle},
          {Event::StaleTimeOut, Action::None, Stage::Idle}}},
        {"a page told in advance is drawn beneath once the engine tells so",
         {{Event::Prepare, Action::None, Stage::Preparing},
          {Event::Prepared, Action::AwaitDrawn, Stage::Preparing},
          {Event::Bare, Action::LookAgain, Stage::Preparing},
          {Event::Shown, Action::None, Stage::Prepared},
          {Event::AskTold, Action::Flip, Stage::Idle}}},
        {"asked for while drawing, it changes places at the engine's word",
         {{Event::Prepare, Action::None, Stage::Preparing},
          {Event::Prepared, Action::AwaitDrawn, Stage::Preparing},
          {Event::AskTold, Action::None, Stage::Awaited},
          {Event::Shown, Action::FlipToldPage, Stage::Idle}}},
        {"the engine telling nothing: load, bare, drawn, three frames, change",
         {{Event::AskOther, Action::None, Stage::Loading},
          {Event::Loaded, Action::AwaitDrawn, Stage::Loading},
          {Event::Bare, Action::LookAgain, Stage::Loading},
          {Event::Drawn, Action::WaitAFrame, Stage::Loading},
          {Event::Bare, Action::WaitAFrame, Stage::Loading},
          {Event::Drawn, Action::WaitAFrame, Stage::Loading},
          {Event::Drawn, Action::Flip, Stage::Idle},
          {Event::StaleTimeOut, Action::None, Stage::Idle}}},
        {"a page without a picture in sight changes places at its first frame",
         {{Event::AskOther, Action::None, Stage::Loading},
          {Event::Loaded, Action::AwaitDrawn, Stage::Loading},
          {Event::NoPicture, Action::Flip, Stage::Idle}}},
        {"a picture never seen drawn: the time-out shows the page",
         {{Event::AskOther, Action::None, Stage::Loading},
          {Event::Loaded, Action::AwaitDrawn, Stage::Loading},
          {Event::Bare, Action::LookAgain, Stage::Loading},
          {Event::TimeOut, Action::Flip, Stage::Idle},
          {Event::Stale, Action::None, Stage::Idle}}},
        {"a failed load shows the engine's error page at once",
         {{Event::AskOther, Action::None, Stage::Loading},
          {Event::LoadFailed, Action::FlipFailedLoad, Stage::Idle}}},
        {"a new navigation in between: the old wait's frames and time are lost",
         {{Event::AskOther, Action::None, Stage::Loading},
          {Event::Loaded, Action::AwaitDrawn, Stage::Loading},
          {Event::AskOther, Action::None, Stage::Loading},
          {Event::Stale, Action::None, Stage::Loading},
          {Event::StaleTimeOut, Action::None, Stage::Loading},
          {Event::Loaded, Action::AwaitDrawn, Stage::Loading},
          {Event::NoPicture, Action::Flip, Stage::Idle}}},
        {"a page told in advance, drawn before it is asked for, changes places at once",
         {{Event::Prepare, Action::None, Stage::Preparing},
          {Event::Loaded, Action::None, Stage::Preparing},
          {Event::Prepared, Action::AwaitDrawn, Stage::Preparing},
          {Event::Drawn, Action::WaitAFrame, Stage::Preparing},
          {Event::Drawn, Action::WaitAFrame, Stage::Preparing},
          {Event::Drawn, Action::WaitAFrame, Stage::Preparing},
          {Event::Drawn, Action::None, Stage::Prepared},
          {Event::AskTold, Action::Flip, Stage::Idle}}},
        {"a page told in advance asked for while drawing changes places once drawn",
         {{Event::Prepare, Action::None, Stage::Preparing},
          {Event::Prepared, Action::AwaitDrawn, Stage::Preparing},
          {Event::AskTold, Action::None, Stage::Awaited},
          {Event::Bare, Action::LookAgain, Stage::Awaited},
          {Event::TimeOut, Action::FlipToldPage, Stage::Idle}}},
        {"a page told in advance that cannot be made loads as any page once asked for",
         {{Event::Prepare, Action::None, Stage::Preparing},
          {Event::AskTold, Action::None, Stage::Awaited},
          {Event::PrepareFailed, Action::LoadAsOther, Stage::Idle}}},
        {"one that cannot be made before it is asked for leaves nothing to wait for",
         {{Event::Prepare, Action::None, Stage::Preparing},
          {Event::PrepareFailed, Action::None, Stage::Idle}}},
        {"another page asked for while one is told in advance: the told one is dropped",
         {{Event::Prepare, Action::None, Stage::Preparing},
          {Event::Prepared, Action::AwaitDrawn, Stage::Preparing},
          {Event::AskOther, Action::None, Stage::Loading},
          {Event::Stale, Action::None, Stage::Loading},
          {Event::Loaded, Action::AwaitDrawn, Stage::Loading},
          {Event::TimeOut, Action::Flip, Stage::Idle}}},
        {"a refused page leaves the page in front; a told one goes on getting ready",
         {{Event::AskOther, Action::None, Stage::Loading},
          {Event::Refused, Action::None, Stage::Idle},
          {Event::Prepare, Action::None, Stage::Preparing},
          {Event::AskTold, Action::None, Stage::Awaited},
          {Event::Refused, Action::None, Stage::Preparing},
          {Event::Prepared, Action::AwaitDrawn, Stage::Preparing},
          {Event::NoPicture, Action::None, Stage::Prepared}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageProgress progress;
        int earlierWait = -1;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i));
            const int wait = progress.wait();
            EXPECT_EQ(tell(progress, step.event, earlierWait), step.action);
            EXPECT_EQ(progress.stage(), step.stage);
            if (progress.wait() != wait)
                earlierWait = wait;
        }
    }
}

} // namespace
