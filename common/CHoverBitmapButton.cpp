#include "CHoverBitmapButton.h"

#include <QFile>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

CHoverBitmapButton::CHoverBitmapButton(QWidget* parent) : QAbstractButton(parent) {
    // Moves arrive without a button held, so the face can follow the cursor.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    disabled_ = !isEnabled();
}

bool CHoverBitmapButton::LoadBitmaps(int normal, int highlighted, int pressed, int disabled) {
    auto name = [](int id) { return id == 0 ? QString() : QString::number(id); };
    return LoadBitmaps(name(normal), name(highlighted), name(pressed), name(disabled));
}

bool CHoverBitmapButton::LoadBitmaps(const QString& normal, const QString& highlighted,
                                     const QString& pressed, const QString& disabled) {
    for (QPixmap& face : faces_)
        face = QPixmap();
    const QString names[4] = {normal, highlighted, pressed, disabled};
    bool loaded = !normal.isEmpty();
    for (int i = 0; loaded && i < 4; ++i) {
        if (names[i].isEmpty())
            continue;
        faces_[i] = LoadResourceBitmap(names[i]);
        loaded = !faces_[i].isNull();
    }
    redraw();
    return loaded;
}

CHoverBitmapButton::Face CHoverBitmapButton::currentFace() const {
    if (!isEnabled())
        return Face::Disabled;
    if (pressed_)
        return Face::Pressed;
    if (highlighted_)
        return Face::Highlighted;
    return Face::Normal;
}

bool CHoverBitmapButton::windowMinimized() const {
    return window()->isMinimized();
}

void CHoverBitmapButton::paintEvent(QPaintEvent*) {
    if (hiddenFlag_ || windowMinimized())
        return;
    disabled_ = !isEnabled();
    const QPixmap& face = faces_[int(currentFace())];
    // A missing face draws nothing: what was there stays until the parent repaints.
    if (face.isNull())
        return;
    QPainter painter(this);
    painter.drawPixmap(QPoint(0, 0), face);
}

void CHoverBitmapButton::cursorInside(bool leftButtonDown) {
    if (tracking_)
        return;
    tracking_ = true;
    pressed_ = leftButtonDown;
    highlighted_ = true;
    redraw();
}

void CHoverBitmapButton::cursorOutside() {
    pressed_ = false;
    highlighted_ = false;
    redraw();
    tracking_ = false;
}

void CHoverBitmapButton::mouseMoveEvent(QMouseEvent* event) {
    if (windowMinimized())
        return;
    if (rect().contains(event->position().toPoint()))
        cursorInside(event->buttons() & Qt::LeftButton);
    else
        cursorOutside();
}

void CHoverBitmapButton::leaveEvent(QEvent* event) {
    if (!windowMinimized() && (tracking_ || pressed_))
        cursorOutside();
    QAbstractButton::leaveEvent(event);
}

void CHoverBitmapButton::leftButtonDown() {
    pressed_ = true;
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason); // the focus handler redraws
        return;
    }
    redraw();
}

void CHoverBitmapButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    leftButtonDown();
}

void CHoverBitmapButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like the first, so its
    // release clicks again: a double click gives two clicks.
    mousePressEvent(event);
}

void CHoverBitmapButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The toolkit delivers the release to the button that took the press
    // wherever the cursor is; a release outside belongs to what is under the
    // cursor, so it is no click.
    if (!rect().contains(event->position().toPoint())) {
        cursorOutside();
        return;
    }
    if (resetOnClick_) {
        // The window goes away under the cursor: nothing may look pressed or
        // highlighted when it comes back, not even through the focus it regains.
        ignoreNextFocus_ = true;
        tracking_ = false;
        highlighted_ = false;
        pressed_ = false;
    } else {
        pressed_ = false;
        if (hasFocus())
            redraw();
        else
            setFocus(Qt::MouseFocusReason);
    }
    Q_EMIT clicked(false);
}

void CHoverBitmapButton::focusInEvent(QFocusEvent* event) {
    if (ignoreNextFocus_) {
        ignoreNextFocus_ = false;
        return;
    }
    focus_ = true;
    highlighted_ = true;
    QAbstractButton::focusInEvent(event);
    redraw();
}

void CHoverBitmapButton::focusOutEvent(QFocusEvent* event) {
    if (windowMinimized())
        return;
    focus_ = false;
    highlighted_ = false;
    QAbstractButton::focusOutEvent(event);
    redraw();
}

void CHoverBitmapButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        disabled_ = !isEnabled();
    QAbstractButton::changeEvent(event);
}

bool CHoverBitmapButton::event(QEvent* event) {
    // A face has no text for a screen reader to say: the button is known by
    // the words its tool tip shows, unless its owner named it otherwise.
    if (event->type() == QEvent::ToolTipChange) {
        if (accessibleName().isEmpty() || accessibleName() == nameFromToolTip_)
            setAccessibleName(toolTip());
        nameFromToolTip_ = toolTip();
    }
    return QAbstractButton::event(event);
}

void CHoverBitmapButton::showEvent(QShowEvent* event) {
    window()->installEventFilter(this);
    QAbstractButton::showEvent(event);
}

bool CHoverBitmapButton::eventFilter(QObject* watched, QEvent* event) {
    // On X the restored window is exposed before it stops reporting itself
    // minimised, so the first paint after a restore draws nothing.
    if (watched == window() && event->type() == QEvent::WindowStateChange && !windowMinimized())
        redraw();
    return QAbstractButton::eventFilter(watched, event);
}

QPixmap LoadResourceBitmap(int id) {
    return LoadResourceBitmap(QString::number(id));
}

QPixmap LoadResourceBitmap(const QString& name) {
    const QString path = QStringLiteral(":/bitmaps/%1.svg").arg(name);
    if (!QFile::exists(path))
        return QPixmap();
    QSvgRenderer renderer(path);
    const QSize size = renderer.defaultSize();
    if (!renderer.isValid() || size.isEmpty())
        return QPixmap();
    // Drawn at the screen's pixel density, so faces stay sharp on dense screens
    // while keeping their size in the program's pixels.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}
