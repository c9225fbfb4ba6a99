#pragma once

class QPoint;
class QWidget;

// The window menu of a caption-less window, which the desktop shows none
// for: "&About Orvane" alone. Its command id, and the range of ids the
// windows take for it.
inline constexpr int kAboutBoxCommand = 16;
inline bool IsAboutBoxCommand(int commandId) {
    return (commandId & 0xFFF0) == kAboutBoxCommand;
}

// Shows the menu at the point; the command id chosen, 0 when none was.
int RunWindowMenu(QWidget* owner, const QPoint& globalPosition);
