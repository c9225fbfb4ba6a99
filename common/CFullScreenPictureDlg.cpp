#include "CFullScreenPictureDlg.h"

#include "ScreenFit.h"
#include "gfx/PictureFile.h"
#include "gfx/Resampler.h"
#include "system/System.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CFullScreenPictureDlg::CFullScreenPictureDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::File, parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setTemplateSize(210, 126);
}

bool CFullScreenPictureDlg::OnInitDialog() {
    const host::system::Screen screen = host::system::screen();
    screenWidth = screen.width;
    screenHeight = screen.height;
    setGeometry(0, 0, screenWidth, screenHeight);
    scaled_ = QImage();
    scaledRect_ = QRect();
    return true;
}

QRect CFullScreenPictureDlg::PictureRect() {
    const QSize screen(screenWidth, screenHeight);
    const QSize fitted = FitInsideScreen(host::gfx::pictureSize(drawnPath_), screen);
    width = fitted.width();
    height = fitted.height();
    if (fitted.isEmpty())
        return QRect();
    return CentreOnScreen(fitted, screen);
}

void CFullScreenPictureDlg::paintEvent(QPaintEvent* event) {
    CWatchingDialog::paintEvent(event);
    const QRect target = PictureRect();
    if (target.isEmpty())
        return;
    if (scaled_.isNull() || scaledRect_ != target) {
        const QImage decoded = host::gfx::loadPictureForDisplay(drawnPath_, target.size());
        if (decoded.isNull())
            return;
        // The decoder only gets near the size; the rest is high-quality bicubic.
        scaled_ = decoded.size() == target.size()
                      ? decoded
                      : host::gfx::resizeBicubic(decoded, target.size());
        scaledRect_ = target;
    }
    QPainter painter(this);
    painter.drawImage(target.topLeft(), scaled_);
}

void CFullScreenPictureDlg::keyPressEvent(QKeyEvent*) {
    OnCancel();
}

void CFullScreenPictureDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        OnCancel();
}

void CFullScreenPictureDlg::OnCancel() {
    scaled_ = QImage();
    scaledRect_ = QRect();
    EndDialog(host::ui::IDCANCEL);
}
