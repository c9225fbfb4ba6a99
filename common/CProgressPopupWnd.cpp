#include "CProgressPopupWnd.h"

#include "system/System.h"
#include "ui/Dialog.h"
#include "ui/QueuedCalls.h"
#include "web/EngineObjects.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QTimerEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace {

const QString kCaptionTitle = QStringLiteral("Orvane");
const QString kCancelText = QStringLiteral(" Cancel ");
constexpr int kTextLines = 4;
constexpr int kWidth = 390;
constexpr int kMargin = 10;
// The platform's three-dimensional edge, in pixels across and down.
constexpr int kEdgeWidth = 2;
constexpr int kEdgeHeight = 2;
// The count mode does not know its total, so its bar never looks finished.
constexpr int kCountModeBarLimit = 90;

// The program's main window: the outermost window open.
QWidget* mainWindow() {
    return host::ui::Dialog::openDialogs().value(0);
}

bool isUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::NativeGesture:
    case QEvent::Gesture:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

ProgressCount::Shown ProgressCount::moveTo(int n) {
    position = n;
    Shown shown;
    shown.barPosition = n;
    if (formattedCaption) {
        shown.caption = QStringLiteral("%1 [Formatted: %2]").arg(kCaptionTitle).arg(n);
    } else if (resizedCaption) {
        shown.caption = QStringLiteral("%1 [Resized: %2]").arg(kCaptionTitle).arg(n);
    } else if (percentMode) {
        // n is measured from 0, not from the lower end of the range.
        const int percent = lower < upper ? int(qint64(n) * 100 / (qint64(upper) - lower)) : 0;
        if (percent != lastPercent) {
            shown.caption =
                QStringLiteral("%1 [Total Folders Processed %2%]").arg(kCaptionTitle).arg(percent);
            lastPercent = percent;
        }
    } else {
        shown.caption = QStringLiteral("%1 [Total Folders Count: %2]").arg(kCaptionTitle).arg(n);
        shown.barPosition = std::min(n, kCountModeBarLimit);
    }
    return shown;
}

ProgressPopupLayout LayOutProgressPopup(int messageHeight, QSize cancelTextSize) {
    ProgressPopupLayout layout;
    layout.message = QRect(kMargin, kMargin, kWidth, messageHeight);
    const int buttonWidth = cancelTextSize.width() + 4 * kEdgeWidth;
    const int buttonHeight = cancelTextSize.height() + 3 * kEdgeHeight;
    const int messageRight = kMargin + kWidth;
    const int buttonTop = kMargin + messageHeight + kMargin;
    layout.cancelButton = QRect(messageRight - buttonWidth, buttonTop, buttonWidth, buttonHeight);
    const int barRight = layout.cancelButton.x() - kMargin;
    layout.bar =
        QRect(kMargin, buttonTop + kEdgeHeight, barRight - kMargin, buttonHeight - 2 * kEdgeHeight);
    layout.client = QSize(kWidth + 2 * kMargin, buttonTop + buttonHeight + kMargin);
    return layout;
}

CProgressPopupWnd::CProgressPopupWnd(bool percentMode) : wake_(new QTimer(this)) {
    count_.percentMode = percentMode;
    wake_->setSingleShot(true);
    wake_->setTimerType(Qt::PreciseTimer);
}

CProgressPopupWnd::~CProgressPopupWnd() {
    DestroyWindow();
}

bool CProgressPopupWnd::Create(QWidget* parent, const QString& title, bool smoothBar) {
    if (window_)
        return false;
    QWidget* owner = parent ? parent->window() : mainWindow();
    // Owned, so it stays above its owner and goes with it; the object on the
    // caller's stack only watches it.
    window_ = new QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                     Qt::WindowTitleHint);
    window_->setAttribute(Qt::WA_ShowWithoutActivating);
    window_->setWindowTitle(title);
    window_->setCursor(Qt::BusyCursor);
    QPalette colours = window_->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    window_->setPalette(colours);
    window_->setAutoFillBackground(true);

    const QFont font = QApplication::font();
    message_ = new QLabel(window_);
    message_->setObjectName(QString::number(IDC_MESSAGE));
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(false);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    message_->setFont(font);
    QPalette text = message_->palette();
    text.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    message_->setPalette(text);

    bar_ = new QProgressBar(window_);
    bar_->setObjectName(QString::number(IDC_PROGRESS));
    bar_->setTextVisible(false);
    // The toolkit's bar is always continuous; a block bar has no form here.
    Q_UNUSED(smoothBar);

    cancelButton_ = new QPushButton(kCancelText, window_);
    cancelButton_->setObjectName(QString::number(IDC_CANCEL));
    cancelButton_->setFont(font);
    cancelButton_->setFocusPolicy(Qt::TabFocus);
    connect(cancelButton_, &QPushButton::clicked, this, &CProgressPopupWnd::Cancel);

    const QFontMetrics metrics(font);
    QString lines = QStringLiteral("M");
    for (int i = 1; i < kTextLines; ++i)
        lines += QStringLiteral("\nM");
    const int messageHeight =
        metrics.boundingRect(QRect(0, 0, kWidth, 0), Qt::AlignLeft, lines).height();
    const ProgressPopupLayout layout = LayOutProgressPopup(
        messageHeight, metrics.size(Qt::TextSingleLine, kCancelText + QStringLiteral("  ")));
    message_->setGeometry(layout.message);
    cancelButton_->setGeometry(layout.cancelButton);
    bar_->setGeometry(layout.bar);
    window_->setFixedSize(layout.client);
    SetRange(count_.lower, count_.upper, count_.step);

    cancelButton_->setEnabled(false);
    QRect area = owner ? owner->frameGeometry()
                       : QRect(0, 0, host::system::screen().width, host::system::screen().height);
    QRect placed(QPoint(0, 0), layout.client);
    placed.moveCenter(area.center());
    window_->move(placed.topLeft());
    window_->show();
    window_->setFocus();
    return true;
}

void CProgressPopupWnd::SetRange(int lower, int upper, int step) {
    if (!window_)
        return;
    count_.lower = lower;
    count_.upper = upper;
    count_.step = step;
    // An empty range shows an empty bar, not the toolkit's busy animation;
    // the position is kept, within the new range.
    const int position = bar_->value();
    bar_->setRange(lower, std::max(upper, lower + 1));
    bar_->setValue(std::clamp(position, lower, std::max(upper, lower)));
}

int CProgressPopupWnd::SetPos(int n) {
    if (!window_)
        return 0;
    const int previous = bar_->value();
    ShowAgain();
    const ProgressCount::Shown shown = count_.moveTo(n);
    if (shown.caption)
        window_->setWindowTitle(*shown.caption);
    // The bar keeps a position outside its range at the nearer end.
    const int top = count_.upper > count_.lower ? count_.upper : count_.lower;
    bar_->setValue(std::clamp(shown.barPosition, count_.lower, top));
    return previous;
}

void CProgressPopupWnd::StepIt() {
    if (!window_)
        return;
    ShowAgain();
    SetPos(count_.position + count_.step);
}

void CProgressPopupWnd::SetText(const QString& text) {
    if (window_)
        message_->setText(text);
}

void CProgressPopupWnd::ShowAgain() {
    if (window_->isHidden())
        window_->show();
    window_->setFocus();
}

bool CProgressPopupWnd::PeekAndPump(bool escCancels) {
    return Pump(escCancels, 0);
}

bool CProgressPopupWnd::Pump(bool escCancels, int waitMilliseconds) {
    if (cancelled_)
        return true;
    escCancels_ = escCancels;
    pumping_ = true;
    handledInPump_ = false;
    // Painting, the popup's own input and the engine's work go through; the
    // program's queued calls, timers and notifiers (the drive watch among
    // them) wait for the loop's end, so that no command runs in its middle.
    {
        const host::ui::QueuedCallHold hold;
        qApp->installEventFilter(this);
        QEventLoop::ProcessEventsFlags flags =
            QEventLoop::AllEvents | QEventLoop::ExcludeSocketNotifiers;
        if (waitMilliseconds > 0) {
            wake_->start(waitMilliseconds);
            flags |= QEventLoop::WaitForMoreEvents;
        }
        QCoreApplication::processEvents(flags);
        wake_->stop();
        qApp->removeEventFilter(this);
    }
    pumping_ = false;
    return cancelled_;
}

void CProgressPopupWnd::HoldTimer(QObject* receiver, int timerId) {
    // A timer keeps going off while it is held; it is due once.
    for (const HeldTimer& held : heldTimers_) {
        if (held.receiver == receiver && held.id == timerId)
            return;
    }
    heldTimers_.push_back({receiver, timerId});
}

void CProgressPopupWnd::ReleaseTimers() {
    for (const HeldTimer& held : std::exchange(heldTimers_, {})) {
        if (!held.receiver)
            continue;
        QMetaObject::invokeMethod(
            held.receiver.data(),
            [receiver = held.receiver, id = held.id] {
                // One stopped since it was held is no longer due.
                if (!receiver || QAbstractEventDispatcher::instance()->remainingTime(id) < 0)
                    return;
                QTimerEvent due(id);
                QCoreApplication::sendEvent(receiver.data(), &due);
            },
            Qt::QueuedConnection);
    }
}

void CProgressPopupWnd::ShowBarPosition(int position) {
    if (!window_)
        return;
    bar_->setValue(position);
    bar_->repaint();
}

void CProgressPopupWnd::Wait(int milliseconds) {
    QElapsedTimer elapsed;
    elapsed.start();
    // Held over the whole wait, the queued calls are not handed round again
    // between its pumps, which would have each pump end at once.
    const host::ui::QueuedCallHold hold;
    if (PeekAndPump(true))
        return;
    // Each pump waits for what comes (the popup's paint, Esc, the engine's
    // work), so that is handled at once rather than after a nap.
    while (true) {
        const qint64 left = milliseconds - elapsed.elapsed();
        if (left <= 0)
            return;
        if (Pump(true, int(left)))
            return;
        // A held timer of the program's stays due and ends each wait at once;
        // when nothing else came, a short nap keeps the waits from spinning.
        if (!handledInPump_)
            QThread::msleep(1);
    }
}

bool CProgressPopupWnd::DestroyWindow() {
    // The loop is over: what it held back is due.
    ReleaseTimers();
    if (!window_)
        return false;
    delete window_;
    message_ = nullptr;
    bar_ = nullptr;
    cancelButton_ = nullptr;
    return true;
}

void CProgressPopupWnd::Cancel() {
    cancelled_ = true;
    if (window_)
        window_->hide();
    if (QWidget* main = mainWindow()) {
        main->raise();
        main->activateWindow();
    }
}

bool CProgressPopupWnd::belongsToPopup(QObject* object) const {
    if (!window_)
        return false;
    if (object->isWidgetType())
        return static_cast<QWidget*>(object)->window() == window_;
    return object == window_->windowHandle();
}

bool CProgressPopupWnd::eventFilter(QObject* watched, QEvent* event) {
    if (!pumping_)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::Timer) {
        if (watched == wake_)
            return false;
        if (!belongsToPopup(watched) && !host::web::isEngineObject(watched)) {
            HoldTimer(watched, static_cast<QTimerEvent*>(event)->timerId());
            return true;
        }
    }
    handledInPump_ = true;
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        if (escCancels_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Accepting the override lets the key through to here as a key press.
            event->accept();
            if (type == QEvent::KeyPress && !cancelled_)
                Cancel();
            return true;
        }
    }
    if (isUserInput(type)) {
        if (belongsToPopup(watched))
            return false;
        if (type == QEvent::ShortcutOverride)
            event->accept();
        return true;
    }
    // The close box of another window is input too.
    if (type == QEvent::Close && event->spontaneous() && !belongsToPopup(watched)) {
        event->ignore();
        return true;
    }
    return false;
}
