/*
 * Drives a hover button with synthetic mouse, focus and enable events and checks the face it
 * chooses, its state flags, its click count and the pixels it paints. A fixture holds a parent
 * widget and the button; the tests load bitmaps by resource number, send inputs in order, then
 * read the button's getters and a grab of its picture. Events are delivered synchronously, so
 * results can be checked straight after sending, with no event loop. Further tests cover the reset
 * after a click, absent and hidden faces, failed loads, the name screen readers get and bitmap
 * size.
 */
#include "CHoverBitmapButton.h"
#include "ScreenReader.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Face = CHoverBitmapButton::Face;

// The test faces: 10 x 10 squares of one colour each.
constexpr int kNormal = 65001, kHighlighted = 65002, kPressed = 65003, kDisabled = 65004;
// Indexed by int(Face), so the order must match the values of that enum: normal, highlighted,
// pressed, disabled.
const QRgb kFaceColour[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(128, 128, 128)};

// The HoldingLeft moves differ from a plain move only in the held buttons they report, which is
// how a drag is told from hovering.
enum class Input {
    MoveInside,
    MoveInsideHoldingLeft,
    MoveOutsideHoldingLeft,
    Leave,
    Press,
    Release,
    ReleaseOutside,
    DoubleClick,
    TabIn,
    FocusOut,
    Disable,
};

// A button of 12 x 12 pixels, larger than its faces, that counts its clicks.
class HoverButtonFixture {
public:
    HoverButtonFixture() {
        // Large enough that the outside point used by send(), (30, 30) in button coordinates, is
        // (35, 35) here: off the button but still on its parent.
        parent.resize(40, 40);
        // The parent owns the button and deletes it, so the fixture needs no destructor.
        button = new CHoverBitmapButton(&parent);
        button->setGeometry(5, 5, 12, 12);
        // The lambda captures this, so a fixture must stay where it was built.
        QObject::connect(button, &QAbstractButton::clicked, [this] { ++clicks; });
    }

    // Events go straight to the button without hit testing, so it receives the outside positions
    // too, as a widget does while it holds the mouse during a drag.
    void send(Input input) {
        const QPointF inside(6, 6), outside(30, 30);
        switch (input) {
        case Input::MoveInside:
            mouse(QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
            break;
        case Input::MoveInsideHoldingLeft:
            mouse(QEvent::MouseMove, inside, Qt::NoButton, Qt::LeftButton);
            break;
        case Input::MoveOutsideHoldingLeft:
            mouse(QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
            break;
        case Input::Leave: {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(button, &leave);
            break;
        }
        case Input::Press:
            mouse(QEvent::MouseButtonPress, inside, Qt::LeftButton, Qt::LeftButton);
            break;
        case Input::Release:
            // Qt reports the held buttons as they are after the event, so a release names the left
            // button but no longer lists it as held.
            mouse(QEvent::MouseButtonRelease, inside, Qt::LeftButton, Qt::NoButton);
            break;
        case Input::ReleaseOutside:
            mouse(QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
            break;
        // Qt sends this in place of the second press, so a full double click is Press, Release,
        // DoubleClick, Release and counts two clicks.
        case Input::DoubleClick:
            mouse(QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
            break;
        case Input::TabIn: {
            // Only the event is sent; real keyboard focus does not move.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(button, &in);
            break;
        }
        case Input::FocusOut: {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(button, &out);
            break;
        }
        case Input::Disable:
            button->setEnabled(false);
            break;
        }
    }

    // The colour drawn at a point of the button, as its owner's window shows it.
    QRgb pixel(int x, int y) const { return button->grab().toImage().pixel(x, y); }

    QWidget parent;
    CHoverBitmapButton* button = nullptr;
    int clicks = 0;

private:
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton which, Qt::MouseButtons held) {
        QMouseEvent event(type, at, button->mapToGlobal(at), which, held, Qt::NoModifier);
        QApplication::sendEvent(button, &event);
    }
};

} // namespace

// Disabled wins over pressed, pressed over highlighted, and highlighted over normal. For example,
// disabling a pressed button leaves all three flags set, yet the face is Disabled.
TEST(HoverBitmapButtonTest, EventsChooseTheFaceByPriority) {
    struct Case {
        const char* what;
        std::vector<Input> inputs;
        Face face;
        // Tracking follows the mouse alone, while the highlight can also come from focus: tabbing
        // to the button highlights it with tracking still false.
        bool tracking, highlighted, pressed;
        int clicks;
    };
    using enum Input;
    const Case cases[] = {
        {"untouched", {}, Face::Normal, false, false, false, 0},
        {"hovered", {MoveInside}, Face::Highlighted, true, true, false, 0},
        {"hovered and left", {MoveInside, Leave}, Face::Normal, false, false, false, 0},
        {"entered holding the button", {MoveInsideHoldingLeft}, Face::Pressed, true, true, true, 0},
        {"pressed", {MoveInside, Press}, Face::Pressed, true, true, true, 0},
        {"clicked", {MoveInside, Press, Release}, Face::Highlighted, true, true, false, 1},
        {"pressed, dragged out, released outside",
         {MoveInside, Press, MoveOutsideHoldingLeft, ReleaseOutside},
         Face::Normal,
         false,
         false,
         false,
         0},
        {"released outside without a move first",
         {MoveInside, Press, ReleaseOutside},
         Face::Normal,
         false,
         false,
         false,
         0},
        {"dragged out and back, released inside",
         {MoveInside, Press, MoveOutsideHoldingLeft, MoveInsideHoldingLeft, Release},
         Face::Highlighted,
         true,
         true,
         false,
         1},
        {"double clicked",
         {MoveInside, Press, Release, DoubleClick, Release},
         Face::Highlighted,
         true,
         true,
         false,
         2},
        {"tabbed to", {TabIn}, Face::Highlighted, false, true, false, 0},
        {"tabbed to and away", {TabIn, FocusOut}, Face::Normal, false, false, false, 0},
        {"disabled while pressed",
         {MoveInside, Press, Disable},
         Face::Disabled,
         true,
         true,
         true,
         0},
    };
    // A new fixture for each case keeps flags and clicks from carrying over.
    for (const Case& c : cases) {
        HoverButtonFixture f;
        ASSERT_TRUE(f.button->LoadBitmaps(kNormal, kHighlighted, kPressed, kDisabled));
        for (Input input : c.inputs)
            f.send(input);
        EXPECT_EQ(f.button->currentFace(), c.face) << c.what;
        EXPECT_EQ(f.button->isTracking(), c.tracking) << c.what;
        EXPECT_EQ(f.button->isHighlighted(), c.highlighted) << c.what;
        EXPECT_EQ(f.button->isPressedFlag(), c.pressed) << c.what;
        EXPECT_EQ(f.clicks, c.clicks) << c.what;
        // Faces are drawn from the top left corner, so this pixel belongs to the face whenever one
        // is drawn.
        EXPECT_EQ(f.pixel(0, 0), kFaceColour[int(c.face)]) << c.what;
    }
}

TEST(HoverBitmapButtonTest, AResetOnClickButtonComesBackWithItsNormalFace) {
    HoverButtonFixture f;
    ASSERT_TRUE(f.button->LoadBitmaps(kNormal, kHighlighted, kPressed, kDisabled));
    f.button->SetResetOnClick(true);
    using enum Input;
    // The pointer is still inside and focus has arrived, so without the reset the button would
    // stay highlighted after the release.
    for (Input input : {MoveInside, TabIn, Press, Release})
        f.send(input);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_FALSE(f.button->isTracking());
    EXPECT_FALSE(f.button->isHighlighted());
    EXPECT_FALSE(f.button->isPressedFlag());
    EXPECT_TRUE(f.button->ignoresNextFocus());
    // The window goes away and comes back: the focus it gets back draws nothing.
    f.send(FocusOut);
    // This focus is swallowed and uses up the ignore flag, so it sets neither the highlight nor
    // the focus flag.
    f.send(TabIn);
    EXPECT_FALSE(f.button->ignoresNextFocus());
    EXPECT_FALSE(f.button->isHighlighted());
    EXPECT_FALSE(f.button->hasFocusFlag());
    EXPECT_EQ(f.button->currentFace(), Face::Normal);
    EXPECT_EQ(f.pixel(0, 0), kFaceColour[int(Face::Normal)]);
}

TEST(HoverBitmapButtonTest, MissingFacesAndTheHiddenFlagDrawNothing) {
    HoverButtonFixture f;
    // A zero for a face other than the normal one means no bitmap and does not fail the load.
    ASSERT_TRUE(f.button->LoadBitmaps(kNormal, kHighlighted, kPressed, 0));
    EXPECT_EQ(f.pixel(0, 0), kFaceColour[int(Face::Normal)]);
    // Faces are drawn unscaled from their corner; the rest of the button is left alone.
    EXPECT_NE(f.pixel(11, 11), kFaceColour[int(Face::Normal)]);
    f.button->SetHidden(true);
    EXPECT_NE(f.pixel(0, 0), kFaceColour[int(Face::Normal)]);
    // Shown again first, so that the checks below depend on the absent disabled face and not on
    // the hidden flag.
    f.button->SetHidden(false);
    f.send(Input::Disable);
    EXPECT_EQ(f.button->currentFace(), Face::Disabled);
    // The face is still Disabled, but nothing is painted for it: there is no fallback to the
    // normal bitmap.
    EXPECT_NE(f.pixel(0, 0), kFaceColour[int(Face::Normal)]);
    EXPECT_NE(f.pixel(0, 0), kFaceColour[int(Face::Disabled)]);
}

TEST(HoverBitmapButtonTest, LoadingStopsAtTheFirstFaceThatIsMissing) {
    struct Case {
        int normal, highlighted, pressed, disabled;
        bool loaded;
        // Zero stands for no normal face drawn. It cannot clash with a real colour, because qRgb
        // sets the alpha to 255.
        QRgb normalPixel;
    };
    const QRgb red = kFaceColour[0];
    // The normal face is required, so zero fails there. An unknown number for the highlighted face
    // also fails, but the normal face loaded before it stays and is drawn.
    const Case cases[] = {
        {kNormal, 0, 0, 0, true, red},
        {0, kHighlighted, kPressed, kDisabled, false, 0},
        {kNormal, 64999, kPressed, kDisabled, false, red},
    };
    for (const Case& c : cases) {
        HoverButtonFixture f;
        EXPECT_EQ(f.button->LoadBitmaps(c.normal, c.highlighted, c.pressed, c.disabled), c.loaded)
            << c.normal;
        if (c.normalPixel)
            EXPECT_EQ(f.pixel(0, 0), c.normalPixel);
        else
            EXPECT_NE(f.pixel(0, 0), red);
    }
    // Loading again first drops what the button held.
    HoverButtonFixture f;
    ASSERT_TRUE(f.button->LoadBitmaps(kNormal, kHighlighted, kPressed, kDisabled));
    // The failed reload does not bring the earlier faces back, so the red corner is gone.
    EXPECT_FALSE(f.button->LoadBitmaps(64999, 0, 0, 0));
    EXPECT_NE(f.pixel(0, 0), kFaceColour[0]);
}

// A screen reader finds the button by its tool tip's words, which it
// follows, unless the owner named it otherwise.
TEST(HoverBitmapButtonTest, ScreenReadersKnowItByItsToolTip) {
    HoverButtonFixture f;
    EXPECT_EQ(accessibleNameOf(f.button), QString());
    f.button->setToolTip(QStringLiteral("Next Picture"));
    EXPECT_EQ(accessibleNameOf(f.button), QStringLiteral("Next Picture"));
    f.button->setToolTip(QStringLiteral("Last Picture"));
    EXPECT_EQ(accessibleNameOf(f.button), QStringLiteral("Last Picture"));
    f.button->setAccessibleName(QStringLiteral("Go to the end"));
    // Changed after the owner's name is set, to show that a later tool tip does not overwrite it.
    f.button->setToolTip(QStringLiteral("First Picture"));
    EXPECT_EQ(accessibleNameOf(f.button), QStringLiteral("Go to the end"));
}

TEST(HoverBitmapButtonTest, ResourceBitmapsKeepTheirOwnSize) {
    // The size is compared in device independent units, so a bitmap's pixel ratio does not affect
    // the check.
    EXPECT_EQ(LoadResourceBitmap(kNormal).deviceIndependentSize().toSize(), QSize(10, 10));
    EXPECT_TRUE(LoadResourceBitmap(64999).isNull());
}
