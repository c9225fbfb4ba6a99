/*
 * Shows a square of a picture at twice its size. OnInitDialog settles the square, the first paint
 * renders it into an image, and later paints only draw that image, so changing the position
 * afterwards has no effect.
 */
#include "CMagnifyPictureAreaDlg.h"

#include "OptionRules.h"
#include "gfx/Bitmap.h"
#include "gfx/Graphics.h"

#include <QGroupBox>
#include <QPainter>

using namespace host::gfx;

// No picture is watched: a volume removal is answered and the window stays.
CMagnifyPictureAreaDlg::CMagnifyPictureAreaDlg(QWidget* parent)
    : PictureOptionDialog(parent, RemovalTest::None) {
    setWindowTitle(QStringLiteral("Magnify Picture Area"));
    setTemplateSize(383, 351);
    setFixedSize(size());
    auto* group = new QGroupBox(this);
    group->setGeometry(host::ui::dialogUnitsToPixels(7, 4, 369, 340));
    group->lower();
}

bool CMagnifyPictureAreaDlg::OnInitDialog() {
    const QRect square = MagnifiedSquare(QPoint(x, y), QSize(pictureWidth, pictureHeight));
    x = square.x();
    y = square.y();
    // From here on both fields hold the square's side instead of the picture's size.
    pictureWidth = pictureHeight = square.width();
    return true;
}

void CMagnifyPictureAreaDlg::RenderSquare() {
    // Set before anything can fail, so a failed render is not tried again at each paint; the image
    // then stays null and nothing is drawn.
    rendered_ = true;
    const int side = pictureWidth;
    if (side < 1)
        return;
    const Bitmap picture = Bitmap::fromFile(picturePath_);
    Bitmap doubled(2 * side, 2 * side, PixelFormat::Argb32);
    {
        // The inner block ends the drawing surface before the finished bitmap is read below.
        Graphics surface(doubled);
        if (surface.drawImage(picture, QRectF(0, 0, 2 * side, 2 * side),
                              QRectF(x, y, side, side)) != GraphicsStatus::Ok)
            return;
    }
    magnified_ = CachedBitmap(doubled).image();
}

void CMagnifyPictureAreaDlg::paintEvent(QPaintEvent* event) {
    PictureOptionDialog::paintEvent(event);
    if (!rendered_)
        RenderSquare();
    if (magnified_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(kDrawnAt, magnified_);
}
