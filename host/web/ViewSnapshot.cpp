#include "ViewSnapshot.h"

#include <QChildEvent>
#include <QEvent>

namespace host::web {

namespace {

// How long the view must have stood still before its picture is taken: it
// settles for a while after it changed (a reveal's end, a page drawn).
constexpr int kStillMilliseconds = 200;

// A view that keeps changing now and then (an animated picture) is not
// grabbed over and over: after this many pictures it is grabbed when asked.
constexpr int kMostTakenAhead = 3;

} // namespace

ViewSnapshot::ViewSnapshot(QObject* parent) : QObject(parent) {
    still_.setSingleShot(true);
    still_.setInterval(kStillMilliseconds);
    connect(&still_, &QTimer::timeout, this, &ViewSnapshot::takeAhead);
}

void ViewSnapshot::watch(QWidget* view) {
    if (view_ == view)
        return;
    if (view_)
        follow(view_, false);
    view_ = view;
    takenAhead_ = 0;
    if (view_)
        follow(view_, true);
    changed();
}

void ViewSnapshot::follow(QObject* object, bool on) {
    if (on)
        object->installEventFilter(this);
    else
        object->removeEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType())
            follow(child, on);
    }
}

void ViewSnapshot::setWanted(bool wanted) {
    wanted_ = wanted;
    if (!wanted_)
        still_.stop();
    else if (!ready_ && !still_.isActive())
        still_.start();
}

QPixmap ViewSnapshot::picture() {
    if (ready_)
        return picture_;
    return view_ ? grabView() : QPixmap();
}

QPixmap ViewSnapshot::grabView() {
    // The grab has the view paint itself, which is no change of it.
    grabbing_ = true;
    const QPixmap taken = view_->grab();
    grabbing_ = false;
    return taken;
}

void ViewSnapshot::changed() {
    ready_ = false;
    picture_ = QPixmap();
    if (wanted_)
        still_.start();
}

void ViewSnapshot::takeAhead() {
    if (!wanted_ || ready_ || !view_ || !view_->isVisible() || takenAhead_ >= kMostTakenAhead)
        return;
    picture_ = grabView();
    ready_ = !picture_.isNull();
    ++takenAhead_;
}

bool ViewSnapshot::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            follow(child, true);
        changed();
        break;
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
        // The grab has the view paint itself into the picture.
        if (!grabbing_)
            changed();
        break;
    case QEvent::ChildRemoved:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        changed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace host::web
