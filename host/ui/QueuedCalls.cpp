/*
 * Delivers calls through the event loop and sets them aside while a hold is active. Whether a call
 * runs or waits is decided on delivery, in runOrWait, not when it is queued. The shared count and
 * list have no lock, so all use belongs on one thread.
 */
#include "QueuedCalls.h"

#include <QPointer>
#include <vector>

namespace host::ui {

namespace {

struct WaitingCall {
    QPointer<QObject> context;
    std::function<void()> call;
};

// A count rather than a flag, because holds may nest.
int& holds() {
    static int count = 0;
    return count;
}

std::vector<WaitingCall>& waiting() {
    static std::vector<WaitingCall> calls;
    return calls;
}

void post(const QPointer<QObject>& context, std::function<void()> call);

void runOrWait(const QPointer<QObject>& context, const std::function<void()>& call) {
    if (!context)
        return;
    if (holds() > 0) {
        waiting().push_back({context, call});
        return;
    }
    call();
}

void post(const QPointer<QObject>& context, std::function<void()> call) {
    QMetaObject::invokeMethod(
        context.data(), [context, call = std::move(call)] { runOrWait(context, call); },
        Qt::QueuedConnection);
}

} // namespace

void queueCall(QObject* context, std::function<void()> call) {
    if (context)
        post(context, std::move(call));
}

QueuedCallHold::QueuedCallHold() {
    ++holds();
}

QueuedCallHold::~QueuedCallHold() {
    if (--holds() > 0)
        return;
    // The list is emptied before posting. The calls go through the event loop again, so none runs
    // inside this destructor, and a new hold can still catch them.
    std::vector<WaitingCall> calls = std::move(waiting());
    waiting().clear();
    for (WaitingCall& waitingCall : calls) {
        if (waitingCall.context)
            post(waitingCall.context, std::move(waitingCall.call));
    }
}

} // namespace host::ui
