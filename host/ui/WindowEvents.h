#pragma once

class QObject;
class QWidget;

namespace host::ui {

// Lets `filter` see the events of every widget of `window` before the widget
// itself does: those it has now and those it gets later (a page view makes
// widgets of its own for each page). This is how a window takes its keys
// before the control that has the focus, without watching the whole program.
void filterWindowEvents(QWidget* window, QObject* filter);

} // namespace host::ui
