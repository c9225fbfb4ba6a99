#include "PaintedWait.h"

#include "QueuedCalls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <thread>

namespace host::ui {

namespace {

// The close box is input as well, but the loop's exclusion of input does
// not hold it back.
class CloseBoxHold final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void runWithWindowsPainted(const std::function<void()>& work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        work();
        return;
    }
    const QueuedCallHold held;
    CloseBoxHold closeBox;
    application->installEventFilter(&closeBox);
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    application->removeEventFilter(&closeBox);
}

} // namespace host::ui
