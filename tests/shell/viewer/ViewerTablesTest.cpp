/*
 * Checks two decision tables of the viewer by calling them directly, with no window: the enabling
 * of the button row by picture count, index and row state, and the command a key press gives. Both
 * tables are walked case by case under a SCOPED_TRACE, so a failure names its inputs and the
 * remaining cases still run.
 */
#include "ViewerButtonStates.h"
#include "ViewerKeys.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One letter per button in creation order (Find, Resize, Slide Show, Help,
// First, Last, Next, Previous, Minimize, Exit): E enabled, D disabled, - kept.
std::string letters(const ViewerButtonStates& states) {
    std::string text;
    // The letters follow the iteration order of the states, so reordering the buttons breaks every
    // expected string below.
    for (Enabling e : states)
        text += e == Enabling::Enable ? 'E' : e == Enabling::Disable ? 'D' : '-';
    return text;
}

// With 12 pictures at index 0, First and Previous are off while Last and Next are on; at index 11
// it is the other way round. A hidden row keeps Resize and Slide Show as they were, except with no
// pictures, when both are disabled either way.
TEST(ViewerButtonStates, EnablingByCountIndexAndRow) {
    struct Case {
        int count, index;
        bool rowHidden;
        const char* expected;
    } cases[] = {
        //                 FRSHFLNPME
        {0, 0, false, "EDDEDDDDEE"},
        {0, 0, true, "EDDEDDDDEE"},
        {1, 0, false, "EEDEDDDDEE"},
        {1, 0, true, "E--EDDDDEE"},
        {12, 0, false, "EEEEDEEDEE"},
        {12, 11, false, "EEEEEDDEEE"},
        {12, 5, false, "EEEEEEEEEE"},
        {12, 5, true, "E--EEEEEEE"},
        {2, 1, false, "EEEEEDDEEE"},
        // After the last picture was deleted the index is -1: nothing is at an end.
        {3, -1, false, "EEEEEEEEEE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.index << " " << c.rowHidden);
        EXPECT_EQ(letters(ButtonStatesFor(c.count, c.index, c.rowHidden)), c.expected);
    }
}

TEST(ViewerKeys, ArrowsActOnlyWhenTheirPictureExists) {
    // The first flag lets Right and Up act, the second Left and Down; the third marks a running
    // slide show.
    const KeyState middle{true, true, false};
    const KeyState first{true, false, false};
    const KeyState last{false, true, false};
    struct Case {
        int key;
        KeyState state;
        std::optional<ViewerCommand> command;
    } cases[] = {
        {Qt::Key_Right, middle, ViewerCommand::Next},    {Qt::Key_Right, last, std::nullopt},
        {Qt::Key_Left, middle, ViewerCommand::Previous}, {Qt::Key_Left, first, std::nullopt},
        {Qt::Key_Down, middle, ViewerCommand::First},    {Qt::Key_Down, first, std::nullopt},
        {Qt::Key_Up, first, ViewerCommand::Last},        {Qt::Key_Up, last, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const KeyDecision decision = DecideViewerKey(c.key, Qt::NoModifier, c.state);
        EXPECT_EQ(decision.command, c.command);
        // A key the table does not act on goes on to the control with the focus.
        EXPECT_EQ(decision.consumed, c.command.has_value());
    }
}

TEST(ViewerKeys, FunctionKeysAndTheWindowMenu) {
    const KeyState idle;
    EXPECT_EQ(DecideViewerKey(Qt::Key_F7, Qt::NoModifier, idle).command,
              ViewerCommand::FindPictures);
    EXPECT_EQ(DecideViewerKey(Qt::Key_F8, Qt::ShiftModifier, idle).command,
              ViewerCommand::JumpToPicture);
    EXPECT_EQ(DecideViewerKey(Qt::Key_Space, Qt::AltModifier, idle).command,
              ViewerCommand::WindowMenu);
    // Space needs Alt to open the window menu; alone it passes through.
    EXPECT_FALSE(DecideViewerKey(Qt::Key_Space, Qt::NoModifier, idle).consumed);
    // Alt+F4 belongs to the desktop.
    EXPECT_FALSE(DecideViewerKey(Qt::Key_F4, Qt::AltModifier, idle).consumed);
    EXPECT_FALSE(DecideViewerKey(Qt::Key_A, Qt::NoModifier, idle).consumed);
}

TEST(ViewerKeys, SlideShowTakesOnlyEscAndSwallowsTheRest) {
    // Both direction flags are set, so Right would act if the show did not come first. Here a key
    // is consumed without giving a command, unlike in the idle table.
    const KeyState running{true, true, true};
    EXPECT_EQ(DecideViewerKey(Qt::Key_Escape, Qt::NoModifier, running).command,
              ViewerCommand::StopSlideShow);
    for (int key : {int(Qt::Key_Right), int(Qt::Key_F7), int(Qt::Key_F2), int(Qt::Key_A)}) {
        const KeyDecision decision = DecideViewerKey(key, Qt::NoModifier, running);
        EXPECT_TRUE(decision.consumed) << key;
        EXPECT_FALSE(decision.command.has_value()) << key;
    }
}

} // namespace
