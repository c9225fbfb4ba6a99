#pragma once

class QObject;

namespace host::web {

// Whether an object is the web engine's own: the engine's classes (the
// scheduler that runs its work on the user-interface thread among them) and
// everything inside a page view, which draws the page. A loop that holds the
// program's timers lets these through, so the engine goes on starting its
// renderer and drawing its pages meanwhile.
bool isEngineObject(const QObject* object);

} // namespace host::web
