#pragma once

namespace host::web {

// Where the page stack's view beneath stands, and what the stack does at each
// thing it is told. A plain state, apart from the views, so that its
// transitions can be tested one by one.
//
// A page waits beneath until it shows its picture: once loaded (or made
// ready from bytes told in advance) the stack looks at every frame the page
// reports until the engine tells that a frame holding its largest picture is
// in the view; for a picture the engine tells nothing of, until the picture
// is seen drawn and a few frames more; or it gives up waiting after a
// time-out. Each wait has a number; what an earlier wait reports afterwards
// is ignored.
class PageProgress {
public:
    enum class Stage {
        Idle,      // nothing beneath that the program waits for
        Preparing, // the page told in advance is loading or drawing
        Prepared,  // that page has drawn: asked for, it changes places at once
        Awaited,   // that page was asked for while still drawing
        Loading,   // a page not told in advance is loading or drawing
    };
    // What the stack does next.
    enum class Action {
        None,
        Flip,           // the page beneath changes places with the one in front
        FlipToldPage,   // so, and the page in front is the one told in advance
        FlipFailedLoad, // so, for the engine's error page
        AwaitDrawn,     // start looking at the page's frames
        LoadAsOther,    // the page told in advance could not be made: load it
        LookAgain,      // its picture is still bare: look at the next frame
        WaitAFrame,     // seen drawn: one of the frames after it
    };
    // What a reported frame showed of the page's largest picture.
    enum class Sight {
        NoPicture, // none in sight: nothing to wait for
        Bare,      // not drawn yet, or not told to be
        Drawn,     // seen drawn, perhaps only in part yet
        Shown,     // the engine tells that a frame holding it is in the view
    };

    // Page frames waited for between a picture seen drawn and the change of
    // places, where the engine tells nothing of the picture: the rest of a
    // large one may come a few frames after its first part.
    static constexpr int kFramesAfterSeen = 3;

    Stage stage() const { return stage_; }
    // A page the program asked for is still on its way.
    bool pending() const { return stage_ == Stage::Awaited || stage_ == Stage::Loading; }
    // The number of the present wait.
    int wait() const { return wait_; }
    // Whether the frames of this wait are still looked at for the picture.
    bool looksForPicture(int wait) const { return wait == wait_ && !seen_; }

    // The program asks for the page told in advance.
    Action askedForToldPage();
    // The program asks for another page, which loads beneath.
    void askedForOtherPage();
    // The page that navigation asked for was refused.
    void refused();
    // The program asks for a page that another view beneath holds drawn:
    // what was on its way beneath is asked for no longer.
    void askedForHeldPage() { refused(); }
    // A page told in advance starts loading beneath (never while one is pending).
    void preparing();
    // The page told in advance is ready to draw, or could not be made.
    Action prepared(bool ok);
    // The engine reports that the page not told in advance has loaded.
    Action loadReported(bool ok);
    // A frame of the page beneath, in the wait it was asked for.
    Action frameReported(int wait, Sight sight);
    // The wait's time is up.
    Action timedOut(int wait);
    // The views changed places: nothing beneath is waited for.
    void flipped() { stage_ = Stage::Idle; }
    // The page prepared has drawn and is kept aside: nothing beneath is
    // waited for.
    void setAside() { stage_ = Stage::Idle; }

private:
    Action drawn(int wait);
    void nextWait();

    Stage stage_ = Stage::Idle;
    int wait_ = 0;
    bool seen_ = false; // the picture of this wait has been seen drawn
    int framesSinceSeen_ = 0;
};

} // namespace host::web
