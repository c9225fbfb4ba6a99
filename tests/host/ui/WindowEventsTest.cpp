#include "ui/WindowEvents.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Counts the key presses it sees and keeps them from their widget.
struct KeyTaker : QObject {
    int taken = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        ++taken;
        return true;
    }
};

bool press(QWidget* widget) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &key);
    return key.isAccepted();
}

} // namespace

// The window's filter sees the keys of its widgets, those made after it was
// set up and their children included, and of no other window.
TEST(WindowEventsTest, TheWindowSeesTheKeysOfEveryWidgetItHasOrGets) {
    QWidget window;
    auto* early = new QLineEdit(&window);
    KeyTaker taker;
    host::ui::filterWindowEvents(&window, &taker);
    auto* later = new QWidget(&window);
    auto* grandchild = new QLineEdit(later);
    QWidget other;
    auto* elsewhere = new QLineEdit(&other);

    struct Case {
        QWidget* widget;
        int taken;
    };
    for (const Case& c : {Case{early, 1}, Case{later, 1}, Case{grandchild, 1}, Case{elsewhere, 0},
                          Case{&window, 1}}) {
        taker.taken = 0;
        press(c.widget);
        EXPECT_EQ(taker.taken, c.taken) << c.widget->metaObject()->className();
    }
}
