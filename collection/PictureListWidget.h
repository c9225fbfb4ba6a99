#pragma once

#include <QTreeWidget>

// The browser's picture list in report view. It tells its owner about a key
// before it moves its own highlight, and about every click (any button,
// single or double) after it has updated its selection, as the list control
// the browser was written for did.
class PictureListWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit PictureListWidget(QWidget* parent = nullptr);

    // The selected row, -1 for none.
    int selectedRow() const;

Q_SIGNALS:
    void keyDown(int key);
    void clickedAnywhere();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
