/*
 * Places a widget inside a window of another program and notices when a native window disappears,
 * using XCB where the build and the display offer it. Everything rests on geometryOf: a window
 * whose geometry cannot be read counts as gone. Both classes poll it with a timer instead of
 * receiving events. ForeignParent's adopt must succeed before its other steps have anything to
 * work on; after that check follows the size, and eventFilter puts the child back when its native
 * window is made anew.
 */
#include "ForeignWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#ifdef ORVANE_HOST_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace host::ui {

namespace {

// Often enough that the child goes with its window without a visible lag.
constexpr int kPollMilliseconds = 200;

#ifdef ORVANE_HOST_XCB
// Null on any display other than X11, and the callers test for it; this is how the functions here
// turn into "nothing" there.
xcb_connection_t* connection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The position is relative to the parent window, as X11 reports it.
struct Geometry {
    QPoint position;
    QSize size;
};

std::optional<Geometry> geometryOf(quint64 handle) {
    xcb_connection_t* c = connection();
    // X11 ids have 32 bits. Without the upper bound the cast would cut 0x100000001 down to 1 and
    // ask about a different window.
    if (!c || handle == 0 || handle > 0xFFFFFFFFu)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    xcb_get_geometry_reply_t* reply =
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(handle)), &error);
    // The caller owns both the error and the reply. The error is null on success, which free
    // accepts; a missing reply means the window could not be read.
    std::free(error);
    if (!reply)
        return std::nullopt;
    Geometry geometry{QPoint(reply->x, reply->y), QSize(reply->width, reply->height)};
    std::free(reply);
    return geometry;
}
#endif

} // namespace

bool canEmbedInForeignWindows() {
#ifdef ORVANE_HOST_XCB
    return connection() != nullptr;
#else
    return false;
#endif
}

std::optional<QSize> foreignWindowSize(quint64 handle) {
#ifdef ORVANE_HOST_XCB
    if (const auto geometry = geometryOf(handle))
        return geometry->size;
#else
    Q_UNUSED(handle);
#endif
    return std::nullopt;
}

QList<quint64> nativeChildrenOf(quint64 window) {
    QList<quint64> children;
#ifdef ORVANE_HOST_XCB
    xcb_connection_t* c = connection();
    if (!c || window == 0 || window > 0xFFFFFFFFu)
        return children;
    xcb_generic_error_t* error = nullptr;
    xcb_query_tree_reply_t* reply =
        xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(window)), &error);
    std::free(error);
    if (!reply)
        return children;
    // The ids lie inside the reply's own memory, so they are copied out before it is freed.
    const xcb_window_t* ids = xcb_query_tree_children(reply);
    for (int i = 0; i < xcb_query_tree_children_length(reply); ++i)
        children << quint64(ids[i]);
    std::free(reply);
#else
    Q_UNUSED(window);
#endif
    return children;
}

std::optional<QRect> nativeGeometryOf(quint64 window) {
#ifdef ORVANE_HOST_XCB
    if (const auto geometry = geometryOf(window))
        return QRect(geometry->position, geometry->size);
#else
    Q_UNUSED(window);
#endif
    return std::nullopt;
}

NativeWindowWatch::NativeWindowWatch(QObject* owner) : QObject(owner) {
    poll_.setInterval(kPollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &NativeWindowWatch::check);
}

bool NativeWindowWatch::watch(quint64 handle) {
    // The old watch is dropped first, so a failed call leaves nothing watched, not the earlier
    // window.
    poll_.stop();
    handle_ = 0;
    if (!foreignWindowSize(handle))
        return false;
    handle_ = handle;
    poll_.start();
    return true;
}

void NativeWindowWatch::check() {
    if (foreignWindowSize(handle_))
        return;
    // Stopped and cleared before the signal, so gone comes once per watch and a slot may start a
    // new watch from it.
    poll_.stop();
    handle_ = 0;
    emit gone();
}

ForeignParent::ForeignParent(QObject* owner) : QObject(owner) {
    poll_.setInterval(kPollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &ForeignParent::check);
}

ForeignParent::~ForeignParent() {
    poll_.stop();
    // The foreign window's stand-in owns the child's window: take the child
    // back first, or it would be deleted with it. Once the foreign window is
    // gone there is nothing to take back from, and the process is ending.
    if (gone_) {
        return;
    }
    if (child_ && child_->windowHandle() && child_->windowHandle()->parent() == foreign_) {
        child_->hide();
        child_->windowHandle()->setParent(nullptr);
    }
    delete foreign_;
}

bool ForeignParent::adopt(QWidget* child, quint64 handle) {
    // One object adopts once. The checks all come before the first field is set, so a failure
    // changes nothing.
    if (foreign_ || !canEmbedInForeignWindows())
        return false;
    const std::optional<QSize> size = foreignWindowSize(handle);
    if (!size)
        return false;
    QWindow* foreign = QWindow::fromWinId(WId(handle));
    if (!foreign)
        return false;
    foreign_ = foreign;
    handle_ = handle;
    child_ = child;
    size_ = *size;
    child->setAttribute(Qt::WA_NativeWindow);
    // Asking for the id forces the native window into being, which place needs for windowHandle.
    // The event filter goes in afterwards, so this first creation does not reach it.
    child->winId();
    child->installEventFilter(this);
    place();
    child->show();
    poll_.start();
    return true;
}

void ForeignParent::place() {
    child_->windowHandle()->setParent(foreign_);
    // The origin is the foreign window's corner, since the child has just been made its child.
    child_->setGeometry(0, 0, size_.width(), size_.height());
}

bool ForeignParent::eventFilter(QObject* watched, QEvent* event) {
    // A widget makes its native window anew when a child of it needs another
    // kind of surface (a page view does); the new one starts on the desktop.
    if (watched == child_ && event->type() == QEvent::WinIdChange && !gone_ &&
        child_->windowHandle() && child_->windowHandle()->parent() != foreign_)
        place();
    return QObject::eventFilter(watched, event);
}

void ForeignParent::check() {
    const std::optional<QSize> size = foreignWindowSize(handle_);
    if (!size) {
        poll_.stop();
        // Set before the signal, so slots see isGone as true and the destructor leaves the windows
        // alone.
        gone_ = true;
        emit gone();
        return;
    }
    // Only a changed size moves the child, so a resize shows at the next poll, up to about 200 ms
    // later. child_ turns null by itself if the widget is deleted.
    if (*size != size_ && child_) {
        size_ = *size;
        place();
    }
}

} // namespace host::ui
