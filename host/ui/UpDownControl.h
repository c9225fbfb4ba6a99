#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace host::ui {

// The platform's up-down control: two arrow buttons that step a position
// within a range, without wrapping. With a buddy edit it keeps the number in
// the buddy's text and reads the position back from that text, so the edit
// and the control never disagree.
class UpDownControl : public QWidget {
    Q_OBJECT
public:
    explicit UpDownControl(Qt::Orientation orientation, QWidget* parent = nullptr);

    void SetRange(int lower, int upper);
    void SetPos(int position);
    int GetPos() const;
    void SetBuddy(QLineEdit* buddy);

    // What a click on an arrow does: +1 is the right (or upper) arrow.
    void step(int direction);
    QToolButton* increaseButton() const { return increase_; }
    QToolButton* decreaseButton() const { return decrease_; }

Q_SIGNALS:
    // The position moved by an arrow or an arrow key.
    void positionChanged(int position);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Qt::Orientation orientation_;
    QToolButton* decrease_;
    QToolButton* increase_;
    QLineEdit* buddy_ = nullptr;
    int lower_ = 0;
    int upper_ = 100;
    int position_ = 0;
};

} // namespace host::ui
