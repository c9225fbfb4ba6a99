#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <optional>

class QWidget;
class QWindow;

namespace host::ui {

// Whether windows of this display can live inside another program's window
// (X11 can; a Wayland compositor or the offscreen display cannot).
bool canEmbedInForeignWindows();

// The size of another program's window; nothing when the display cannot
// embed or the handle names no window.
std::optional<QSize> foreignWindowSize(quint64 handle);

// The native windows inside `window` (none when unknown), and the place of
// a window inside the one that holds it.
QList<quint64> nativeChildrenOf(quint64 window);
std::optional<QRect> nativeGeometryOf(quint64 window);

// Tells when a native window no longer exists, destroyed by another
// program, say. A toolkit keeps its own window's state when a program of
// the desktop destroys the window behind it, so a window of this program's
// own may need watching too.
class NativeWindowWatch : public QObject {
    Q_OBJECT
public:
    explicit NativeWindowWatch(QObject* owner = nullptr);
    // Watches this window (instead of any watched before); false, watching
    // nothing, where the display cannot tell or the handle names no window.
    bool watch(quint64 handle);

signals:
    void gone();

private:
    void check();

    quint64 handle_ = 0;
    QTimer poll_;
};

// Puts a widget inside another program's window as a native child that fills
// it, follows its size, and tells when that window goes away.
class ForeignParent : public QObject {
    Q_OBJECT
public:
    explicit ForeignParent(QObject* owner = nullptr);
    ~ForeignParent() override;

    // Makes `child` a child of the window `handle`, filling it, and shows it;
    // false (and nothing changed) when the display cannot embed or the handle
    // names no window.
    bool adopt(QWidget* child, quint64 handle);
    bool isGone() const { return gone_; }

signals:
    // The foreign window no longer exists; neither does the child's window.
    void gone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void check();

    QPointer<QWidget> child_;
    QWindow* foreign_ = nullptr;
    quint64 handle_ = 0;
    QSize size_;
    QTimer poll_;
    bool gone_ = false;
};

} // namespace host::ui
