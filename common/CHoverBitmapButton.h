#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

// An owner-drawn push button made of four faces (normal, highlighted,
// pressed, disabled) that tracks the mouse itself, so its face changes as
// the cursor enters and leaves. Clicks reach the owner as clicked(), sent at
// once: a press inside that is released outside is no click. Screen readers
// know it by its tool tip's words.
class CHoverBitmapButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CHoverBitmapButton(QWidget* parent = nullptr);

    // Loads the four faces by bitmap resource id (0 = none); the normal face
    // is required. False at the first face that does not load; the faces
    // loaded before it stay.
    bool LoadBitmaps(int normal, int highlighted, int pressed, int disabled);
    // The same by resource name (resources/bitmaps/<name>.svg; empty = none).
    bool LoadBitmaps(const QString& normal, const QString& highlighted, const QString& pressed,
                     const QString& disabled);

    void SetLabel(const QString& label) { label_ = label; }
    QString GetLabel() const { return label_; }
    // For a button whose window goes away under the cursor (Minimize).
    void SetResetOnClick(bool reset) { resetOnClick_ = reset; }
    // While set, paint requests are not drawn (the owner hides the row).
    void SetHidden(bool hidden) { hiddenFlag_ = hidden; }

    // Which face would be drawn now.
    enum class Face { Normal, Highlighted, Pressed, Disabled };
    Face currentFace() const;
    bool isTracking() const { return tracking_; }
    bool isHighlighted() const { return highlighted_; }
    bool isPressedFlag() const { return pressed_; }
    bool hasFocusFlag() const { return focus_; }
    bool isHiddenFlag() const { return hiddenFlag_; }
    bool ignoresNextFocus() const { return ignoreNextFocus_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // Follows its window's state: a face skipped while the window was
    // minimised is drawn once the window is back.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cursorInside(bool leftButtonDown);
    void cursorOutside();
    void leftButtonDown();
    bool windowMinimized() const;
    void redraw() { update(); }

    QPixmap faces_[4];
    QString label_;
    // The accessible name the tool tip gave, while the owner gives none.
    QString nameFromToolTip_;
    bool disabled_ = false;
    bool focus_ = false;
    bool pressed_ = false;
    bool tracking_ = false;
    bool highlighted_ = false;
    bool hiddenFlag_ = false;
    bool resetOnClick_ = false;
    bool ignoreNextFocus_ = false;
};

// A bitmap of the program's resources by its id (resources/bitmaps/<id>.svg),
// rendered at its own size; a null pixmap when there is none.
QPixmap LoadResourceBitmap(int id);
QPixmap LoadResourceBitmap(const QString& name);
