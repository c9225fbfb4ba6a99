/*
 * Covers the screen with one picture, decoded and scaled on a pool thread and kept for later
 * paints. Each paint works out the target rectangle, reuses scaled_ if it was made for that
 * rectangle, and otherwise starts or awaits a decode. A paint that runs out of time schedules
 * another, so the picture appears once the decode is ready. Keys and clicks end in OnCancel, which
 * drops the image.
 */
#include "CFullScreenPictureDlg.h"

#include "ScreenFit.h"
#include "gfx/PictureFile.h"
#include "gfx/Resampler.h"
#include "system/System.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <memory>

namespace {

// How long a paint waits for the picture before it goes on without it, and
// how soon it looks again.
constexpr std::chrono::milliseconds kLongestPaintWait(250);
constexpr std::chrono::milliseconds kRepaintWhileDecoding(40);

} // namespace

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
    // A paint matches scaled_ by rectangle alone, so without this reset another picture fitted to
    // the same rectangle would be drawn from the old image.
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
        // Decoded on another thread, so that a picture slow to decode never
        // holds up the window: a key still closes it meanwhile.
        if (!decoding_.valid() || decodingRect_ != target) {
            // The pool's task must be copyable and a promise is not, hence the shared pointer. It
            // also keeps the promise alive if the window goes first.
            auto promise = std::make_shared<std::promise<QImage>>();
            decoding_ = promise->get_future().share();
            decodingRect_ = target;
            // Path and size are captured by value and no member is touched, so the task can
            // outlive the window or a change of target.
            QThreadPool::globalInstance()->start(
                [promise, path = drawnPath_, size = target.size()] {
                    const QImage decoded = host::gfx::loadPictureForDisplay(path, size);
                    // The decoder only gets near the size; the rest is high-quality bicubic.
                    promise->set_value(decoded.isNull() || decoded.size() == size
                                           ? decoded
                                           : host::gfx::resizeBicubic(decoded, size));
                });
        }
        // A quick decode is drawn in this same paint; a slow one blocks the window for at most 250
        // ms, then leaves it 40 ms to handle input before the next try.
        if (decoding_.wait_for(kLongestPaintWait) != std::future_status::ready) {
            QTimer::singleShot(kRepaintWhileDecoding, this, [this] { update(); });
            return;
        }
        const QImage decoded = decoding_.get();
        // Cleared even when the decode failed, so a later paint starts a new one instead of
        // reading the same null image again.
        decoding_ = {};
        if (decoded.isNull())
            return;
        scaled_ = decoded;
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
