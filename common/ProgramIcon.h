#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

// The program icon (resource 128), drawn for this program as
// resources/icons/128.svg.
inline constexpr int IDR_MAINFRAME = 128;

// An icon of the program's resources by its id, rendered at this size; a
// null pixmap when there is none.
QPixmap LoadResourceIcon(int id, QSize size);
// The program icon at the sizes window managers ask for.
QIcon ProgramIcon();
