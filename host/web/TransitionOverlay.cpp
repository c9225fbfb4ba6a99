#include "TransitionOverlay.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRandomGenerator>

namespace host::web {

namespace {

// About one frame of the screen.
constexpr int kFrameMilliseconds = 16;

RevealEffect effectOf(const PageEnterTransition& transition) {
    if (transition.transition == kRandomRevealTransition)
        return RevealEffect(QRandomGenerator::global()->bounded(kRevealEffectCount));
    return RevealEffect(transition.transition);
}

} // namespace

TransitionOverlay::TransitionOverlay(QWidget* view, const QPixmap& previousPage,
                                     const PageEnterTransition& transition)
    : TransitionOverlay(view, previousPage, effectOf(transition), int(transition.seconds * 1000),
                        QRandomGenerator::global()->generate()) {}

TransitionOverlay::TransitionOverlay(QWidget* view, const QPixmap& previousPage,
                                     RevealEffect effect, int milliseconds, quint32 seed)
    : QWidget(view), previousPage_(previousPage), transition_(effect, view->size(), seed) {
    setObjectName(QStringLiteral("transitionOverlay"));
    // Clicks and the wheel reach the new page underneath, as they did while
    // the old engine played a transition.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(view->rect());
    view->installEventFilter(this);

    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    animation_.setDuration(std::max(1, milliseconds));
    connect(&animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { showProgress(value.toDouble()); });
    connect(&animation_, &QVariantAnimation::finished, this, [this] {
        showProgress(1);
        Q_EMIT finished();
    });
    covered_ = QRegion(rect());
    showProgress(0);
    raise();
    show();
}

void TransitionOverlay::start() {
    if (started_)
        return;
    started_ = true;
    animation_.start();
    // The reveal's very start shows nothing but the old page, which is on
    // screen already: the first frame drawn is the one a frame later, so
    // the new page shows through with the window's next paint.
    animation_.setCurrentTime(std::min(kFrameMilliseconds, animation_.duration()));
}

void TransitionOverlay::showProgress(double progress) {
    const QRegion covered = transition_.covered(progress);
    const QRegion uncovered = covered_ - covered;
    covered_ = covered;
    if (covered.isEmpty())
        hide(); // an empty mask would mean no mask at all, the whole old page
    else
        setMask(covered);
    repaintBeneath(uncovered);
}

void TransitionOverlay::dismiss() {
    animation_.stop();
    hide();
    repaintBeneath(covered_);
    covered_ = QRegion();
}

void TransitionOverlay::repaintBeneath(const QRegion& region) {
    // The page shows again where the overlay gave way only when what draws
    // it repaints there: a widget the window composes from a texture, or
    // the innermost widget of the view when it draws in software, since a
    // parent's repaint leaves out what its opaque children cover.
    QWidget* view = parentWidget();
    if (region.isEmpty() || !view)
        return;
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        if (widget != this && !isAncestorOf(widget) && widget->isVisible())
            widget->update(region.translated(-widget->mapTo(view, QPoint())));
    }
}

QPixmap TransitionOverlay::shownOver(const QPixmap& page) const {
    if (covered_.isEmpty())
        return page;
    QPixmap shown = page;
    QPainter painter(&shown);
    painter.setClipRegion(covered_);
    paintPrevious(painter, covered_);
    return shown;
}

void TransitionOverlay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    paintPrevious(painter, event->region());
}

void TransitionOverlay::paintPrevious(QPainter& painter, const QRegion& region) const {
    // The first frame paints the whole view; a picture without alpha is
    // copied as it is, and only what it does not reach is filled.
    const QRect picture(QPoint(), previousPage_.deviceIndependentSize().toSize());
    const QRegion uncovered = previousPage_.hasAlphaChannel() ? region : region - picture;
    for (const QRect& part : uncovered)
        painter.fillRect(part, Qt::white);
    if (!previousPage_.hasAlphaChannel())
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(0, 0, previousPage_);
}

bool TransitionOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == parentWidget() && event->type() == QEvent::ChildAdded)
        raise(); // the view's own widgets come and go with its pages
    return QWidget::eventFilter(watched, event);
}

} // namespace host::web
