/*
 * Installs a given filter on a window and its descendant widgets, and follows ChildAdded events to
 * cover widgets that join later.
 */
#include "WindowEvents.h"

#include <QChildEvent>
#include <QPointer>
#include <QWidget>

namespace host::ui {

namespace {

// Puts the filter on each widget that joins the window, with its children.
class WindowEventWatch : public QObject {
public:
    WindowEventWatch(QWidget* window, QObject* filter) : QObject(window), filter_(filter) {
        watch(window);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ChildAdded && filter_) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
                watch(child);
        }
        return false;
    }

private:
    void watch(QWidget* widget) {
        widget->installEventFilter(filter_);
        // Qt runs the filter installed last first, so this object sees ChildAdded even where
        // filter_ consumes the event.
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            child->installEventFilter(filter_);
            child->installEventFilter(this);
        }
    }

    // Becomes null when the filter is destroyed; widgets added after that are left alone.
    QPointer<QObject> filter_;
};

} // namespace

void filterWindowEvents(QWidget* window, QObject* filter) {
    new WindowEventWatch(window, filter);
}

} // namespace host::ui
