/*
 * Steps an integer by arrow button or arrow key and lays out the two buttons. Clicks and keys both
 * end in step(), which reads the position through GetPos(), limits it to the range, writes it to
 * the buddy and only then emits positionChanged. SetPos() writes the same state but emits nothing.
 */
#include "UpDownControl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace host::ui {

UpDownControl::UpDownControl(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation), decrease_(new QToolButton(this)),
      increase_(new QToolButton(this)) {
    const bool horizontal = orientation == Qt::Horizontal;
    decrease_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    increase_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    for (QToolButton* button : {decrease_, increase_}) {
        button->setAutoRepeat(true);
        // A click on an arrow leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
    }
    connect(decrease_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(increase_, &QToolButton::clicked, this, [this] { step(+1); });
    setFocusPolicy(Qt::StrongFocus);
}

// Leaves the position as it is and accepts ends in either order, since step() sorts them and
// clamps.
void UpDownControl::SetRange(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
}

void UpDownControl::SetPos(int position) {
    position_ = position;
    if (buddy_)
        buddy_->setText(QString::number(position));
}

int UpDownControl::GetPos() const {
    if (buddy_) {
        bool ok = false;
        // Text that is no int, an empty edit included, falls back to the last position set or
        // stepped to.
        const int fromBuddy = buddy_->text().toInt(&ok);
        if (ok)
            return fromBuddy;
    }
    return position_;
}

void UpDownControl::SetBuddy(QLineEdit* buddy) {
    buddy_ = buddy;
}

void UpDownControl::step(int direction) {
    const int low = std::min(lower_, upper_);
    const int high = std::max(lower_, upper_);
    // A position outside the range (a control set to 0 below a range of 3 to
    // 60) counts as the nearest end of the range.
    const int current = std::clamp(GetPos(), low, high);
    const int next = std::clamp(current + direction, low, high);
    // Compared with the unclamped position: from 0 under a range of 3 to 60, a step of -1 gives 3
    // and is reported, while at 60 a step of +1 does nothing.
    if (next == GetPos())
        return;
    position_ = next;
    if (buddy_)
        buddy_->setText(QString::number(next));
    emit positionChanged(next);
}

void UpDownControl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Up:
        step(+1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Down:
        step(-1);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void UpDownControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (orientation_ == Qt::Horizontal) {
        // The second button takes an odd pixel: a width of 17 gives 8 and 9.
        const int half = width() / 2;
        decrease_->setGeometry(0, 0, half, height());
        increase_->setGeometry(half, 0, width() - half, height());
    } else {
        const int half = height() / 2;
        increase_->setGeometry(0, 0, width(), half);
        decrease_->setGeometry(0, half, width(), height() - half);
    }
}

} // namespace host::ui
