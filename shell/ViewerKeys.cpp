#include "ViewerKeys.h"

namespace {

constexpr ViewerKey kKeys[] = {
    {Qt::Key_Right, false, KeyCondition::HasNext, ViewerCommand::Next},
    {Qt::Key_Left, false, KeyCondition::HasPrevious, ViewerCommand::Previous},
    {Qt::Key_Down, false, KeyCondition::HasPrevious, ViewerCommand::First},
    {Qt::Key_Up, false, KeyCondition::HasNext, ViewerCommand::Last},
    {Qt::Key_Escape, false, KeyCondition::Always, ViewerCommand::StopSlideShow},
    {Qt::Key_Insert, false, KeyCondition::Always, ViewerCommand::PasteClipboard},
    {Qt::Key_Delete, false, KeyCondition::Always, ViewerCommand::DeletePicture},
    {Qt::Key_F1, false, KeyCondition::Always, ViewerCommand::Help},
    {Qt::Key_F2, false, KeyCondition::Always, ViewerCommand::ToggleFullScreen},
    {Qt::Key_F3, false, KeyCondition::Always, ViewerCommand::OpenFiles},
    {Qt::Key_F4, false, KeyCondition::Always, ViewerCommand::EditPicture},
    {Qt::Key_F5, false, KeyCondition::Always, ViewerCommand::SetWallpaper},
    {Qt::Key_F6, false, KeyCondition::Always, ViewerCommand::SlideShow},
    {Qt::Key_F7, false, KeyCondition::Always, ViewerCommand::FindPictures},
    {Qt::Key_F8, false, KeyCondition::Always, ViewerCommand::JumpToPicture},
    // The window has no caption and so no window menu of the desktop's; Alt+Space,
    // the key that opens a window menu, opens the window's own.
    {Qt::Key_Space, true, KeyCondition::Always, ViewerCommand::WindowMenu},
};

bool holds(KeyCondition condition, const KeyState& state) {
    switch (condition) {
    case KeyCondition::Always:
        return true;
    case KeyCondition::HasNext:
        return state.hasNext;
    case KeyCondition::HasPrevious:
        return state.hasPrevious;
    }
    return false;
}

} // namespace

std::span<const ViewerKey> ViewerKeyTable() {
    return kKeys;
}

KeyDecision DecideViewerKey(int key, Qt::KeyboardModifiers modifiers, const KeyState& state) {
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    if (!alt && state.slideShowRunning) {
        if (key == Qt::Key_Escape)
            return {true, ViewerCommand::StopSlideShow};
        return {true, std::nullopt};
    }
    for (const ViewerKey& row : kKeys) {
        if (row.key == key && row.alt == alt) {
            if (!holds(row.condition, state))
                return {};
            return {true, row.command};
        }
    }
    return {};
}
