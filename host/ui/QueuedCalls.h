#pragma once

#include <QObject>
#include <functional>

namespace host::ui {

// Runs a call on the user-interface thread once the current event is done,
// as a posted message would, unless the context object has gone by then.
// While a long loop holds the queued calls (QueuedCallHold), they wait, in
// order, until the last hold ends: a loop that keeps the screen painted runs
// no command of the program in its middle.
void queueCall(QObject* context, std::function<void()> call);

class QueuedCallHold {
public:
    QueuedCallHold();
    ~QueuedCallHold();
    QueuedCallHold(const QueuedCallHold&) = delete;
    QueuedCallHold& operator=(const QueuedCallHold&) = delete;
};

} // namespace host::ui
