/*
 * Runs a one-entry popup menu modally; dismissing it yields null, hence 0.
 */
#include "WindowMenu.h"

#include <QMenu>

int RunWindowMenu(QWidget* owner, const QPoint& globalPosition) {
    QMenu menu(owner);
    QAction* about = menu.addAction(QStringLiteral("&About Orvane"));
    return menu.exec(globalPosition) == about ? kAboutBoxCommand : 0;
}
