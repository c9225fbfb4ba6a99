#pragma once

#include "PictureOptionDialog.h"

#include <QImage>

// Shows a square of the picture around a point at twice its size: at most
// 256 picture pixels a side, fewer near an edge. Closed with Esc or the
// close box.
class CMagnifyPictureAreaDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    explicit CMagnifyPictureAreaDlg(QWidget* parent = nullptr);

    // In: the picture's size and the point. After opening: the square's
    // corner and its side (in both sizes).
    int pictureHeight = 256;
    int pictureWidth = 256;
    int x = 0;
    int y = 0;

    // The magnified square as drawn (null before the first paint or when
    // nothing could be drawn).
    const QImage& magnified() const { return magnified_; }
    static constexpr QPoint kDrawnAt{32, 32};

protected:
    bool OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RenderSquare();

    QImage magnified_;
    bool rendered_ = false;
};
