/*
 * Shows a square of the picture with a soft round brush over it, and lets the user move, size and
 * colour the brush by mouse, buttons, lists and edits. The handlers change the public brush fields
 * and ask for a repaint; paintEvent does the drawing from those fields. The picture part is kept
 * in preview_ and rendered again only when the magnification changes, while the brush is drawn
 * anew at each paint. OnInitDialog fills the lists before it sets ready_, and OnOK finally turns
 * the brush position into the offset the caller reads.
 */
#include "CRedEyeRemovalDlg.h"

#include "CAppFolders.h"
#include "CaptionText.h"
#include "DataExchange.h"
#include "HtmlMessage.h"
#include "RedEye.h"
#include "WaitCursor.h"
#include "gfx/Bitmap.h"
#include "gfx/Graphics.h"
#include "options/CEnterAdjustmentDlg.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using host::ui::placeControl;
using namespace host::gfx;

namespace {

using Dlg = CRedEyeRemovalDlg;

// What the class library lets through the colour edits before the dialog
// limits the values to 0..255.
constexpr int kExchangeLowest = -1;
constexpr int kExchangeHighest = 1000;

// Everything the preview and the brush may cover, redrawn after each change.
const QRect kPreviewArea(QPoint(32, 42), QPoint(180, 180));

// Positions and widths are in the units placeControl takes, like the numbers in the constructor.
// What a button does is not stored here: the constructor finds its direction by id.
struct ButtonRow {
    int id;
    const char* text;
    int x, y, width;
};
const ButtonRow kMoveButtons[] = {
    {Dlg::IDC_MOVE_UP, "Move Up", 7, 100, 55},
    {Dlg::IDC_MOVE_DOWN, "Move Down", 66, 100, 55},
    {Dlg::IDC_MOVE_LEFT, "Move Left", 7, 117, 55},
    {Dlg::IDC_MOVE_RIGHT, "Move Right", 66, 117, 55},
};

struct ColourRow {
    const char* label;
    int id;
    int y;
};
const ColourRow kColours[] = {
    {"Red:", Dlg::IDC_RED, 68}, {"Green:", Dlg::IDC_GREEN, 84}, {"Blue:", Dlg::IDC_BLUE, 100}};

} // namespace

CRedEyeRemovalDlg::CRedEyeRemovalDlg(QWidget* parent)
    : PictureOptionDialog(parent), magnificationList_(new QComboBox(this)),
      brushSizeList_(new QComboBox(this)), redEdit_(new QLineEdit(this)),
      greenEdit_(new QLineEdit(this)), blueEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Red Eye Removal"));
    setTemplateSize(300, 160);
    setFixedSize(size());
    placeControl(new QLabel(QStringLiteral("Magnification:"), this), -1, 130, 9, 55, 8);
    placeControl(magnificationList_, IDC_MAGNIFICATION, 190, 7, 70, 14);
    placeControl(new QLabel(QStringLiteral("Brush Size:"), this), -1, 130, 27, 55, 8);
    placeControl(brushSizeList_, IDC_BRUSH_SIZE, 190, 25, 70, 14);
    brushSizeList_->setMaxVisibleItems(12);
    for (const ColourRow& row : kColours) {
        placeControl(new QLabel(QString::fromLatin1(row.label), this), -1, 130, row.y + 2, 28, 8);
        placeControl(colourEdit(row.id), row.id, 160, row.y, 30, 14);
    }
    auto* adjust = placeControl(new QPushButton(QStringLiteral("Adjust Color"), this),
                                IDC_ADJUST_COLOR, 200, 84, 60, 14);
    connect(adjust, &QPushButton::clicked, this, [this] { OnAdjustColor(); });
    // Client coordinates grow downwards, so up is -1 in y. The table is matched with kMoveButtons
    // by id; a button without an entry here would be placed but left unconnected.
    const struct {
        int id;
        int dx, dy;
    } moves[] = {{IDC_MOVE_UP, 0, -1},
                 {IDC_MOVE_DOWN, 0, 1},
                 {IDC_MOVE_LEFT, -1, 0},
                 {IDC_MOVE_RIGHT, 1, 0}};
    for (const ButtonRow& row : kMoveButtons) {
        auto* button = placeControl(new QPushButton(QString::fromLatin1(row.text), this), row.id,
                                    row.x, row.y, row.width, 14);
        // Without this, Enter typed in one of the edits could press a move button, as Qt makes
        // push buttons in a dialog auto-default.
        button->setAutoDefault(false);
        for (const auto& move : moves) {
            if (move.id == row.id)
                connect(button, &QPushButton::clicked, this,
                        [this, move] { OnMove(move.dx, move.dy); });
        }
    }
    adjust->setAutoDefault(false);
    const auto [save, close, help] = addEndRow(139, {{QStringLiteral("Save"), IDC_SAVE, 130},
                                                     {QStringLiteral("Close"), IDC_CLOSE, 184},
                                                     {QStringLiteral("Help"), IDC_HELP, 238}});
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    // Both lists are still empty here. Filling them in OnInitDialog emits these signals, which the
    // handlers ignore until ready_ is set.
    connect(magnificationList_, &QComboBox::currentIndexChanged, this,
            [this](int entry) { OnMagnificationChange(entry); });
    connect(brushSizeList_, &QComboBox::currentIndexChanged, this,
            [this](int entry) { OnBrushSizeChange(entry); });
}

// An id other than IDC_RED or IDC_GREEN gives the blue edit, so the result is never null.
QLineEdit* CRedEyeRemovalDlg::colourEdit(int id) const {
    return id == IDC_RED ? redEdit_ : id == IDC_GREEN ? greenEdit_ : blueEdit_;
}

bool CRedEyeRemovalDlg::OnInitDialog() {
    placeControl(
        BlueCaptionText(this, QStringLiteral("To change brush color adjust Red/Green/Blue")),
        IDC_HINT, 130, 44, 165, 20);
    brushSizeList_->addItems(RedEyeBrushSizeEntries());
    // Entry 0 stands for size 1, so a size is shown by the entry one below it. The fields are set
    // directly, since the handlers are still inactive, and a brushSize or magnification given by
    // the caller is replaced. The colours keep the caller's values.
    brushSizeList_->setCurrentIndex(kRedEyeBrushSize - 1);
    brushSize = kRedEyeBrushSize;
    magnificationList_->addItems(RedEyeMagnificationEntries());
    magnificationList_->setCurrentIndex(0);
    magnification = 1;
    ShowColours();
    // Set only after both lists and their fields agree; from here on a change in a list counts as
    // the user's.
    ready_ = true;
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CRedEyeRemovalDlg::ShowColours() {
    redEdit_->setText(QString::number(red));
    greenEdit_->setText(QString::number(green));
    blueEdit_->setText(QString::number(blue));
}

void CRedEyeRemovalDlg::RedrawPreview() {
    update(kPreviewArea);
}

// Reads the working copy from disk on each call, which is why paintEvent keeps the result.
QImage CRedEyeRemovalDlg::RenderPreview() const {
    const int m = RedEyeMagnification(magnification);
    const Bitmap picture = Bitmap::fromFile(workingCopyPath_);
    Bitmap shown(kRedEyeSquare * m, kRedEyeSquare * m, PixelFormat::Argb32);
    const RedEyePreviewPart part =
        RedEyePreviewPartFor(QPoint(sourceX, sourceY), picture.size(), m);
    if (!part.source.isEmpty()) {
        Graphics surface(shown);
        // The destination is given in client pixels, and the translation moves it so that the
        // preview's corner becomes 0,0 of the bitmap. When the source part is empty nothing is
        // drawn and the bitmap stays blank.
        ignore(surface.drawImage(picture,
                                 QRectF(part.destination.translated(-kRedEyePreviewCorner)),
                                 QRectF(part.source)),
               host::Because::LeftBlank);
    }
    return CachedBitmap(shown).image();
}

void CRedEyeRemovalDlg::paintEvent(QPaintEvent* event) {
    PictureOptionDialog::paintEvent(event);
    const int m = RedEyeMagnification(magnification);
    // Only the magnification is compared, so a change to the working copy or to sourceX and
    // sourceY while the dialog is open does not by itself refresh the preview.
    if (previewMagnification_ != m) {
        preview_ = RenderPreview();
        previewMagnification_ = m;
    }
    {
        // The block ends this painter before the brush surface is opened on the same widget,
        // because Qt allows only one active painter on a paint device.
        QPainter painter(this);
        painter.drawImage(kRedEyePreviewCorner, preview_);
    }
    // The test is made on the brush's corner, not its centre. Moves are not limited to the
    // preview, so the brush can leave it; it is then not drawn, and brushShown() says so.
    brushShown_ = InsideRedEyePreview(QPoint(brushX, brushY), m);
    if (!brushShown_)
        return;
    Graphics surface(static_cast<QPaintDevice*>(this));
    surface.setInterpolationMode(InterpolationMode::HighQualityBicubic);
    surface.setCompositingQuality(CompositingQuality::HighQuality);
    surface.setSmoothingMode(SmoothingMode::AntiAlias);
    // The position is the upper left corner of the disc: at 52,62 with size 12 it spans 52 to 64
    // across and 62 to 74 down.
    const QRectF disc(brushX, brushY, brushSize, brushSize);
    GraphicsPath path;
    path.addEllipse(disc);
    PathGradientBrush brush(path);
    // Same colour in the centre and at the rim, but alpha falls from 255 to 0, so the brush fades
    // out towards its edge.
    brush.setCenterColor(QColor(red, green, blue, 255));
    brush.setSurroundColor(QColor(red, green, blue, 0));
    ignore(surface.fillEllipse(brush, disc), host::Because::LeftBlank);
}

void CRedEyeRemovalDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    PictureOptionDialog::mousePressEvent(event);
}

// The clicked point becomes the brush's corner, so the disc lies to the right of it and below. The
// position is stored for a click outside the preview too, but only one inside asks for a repaint.
void CRedEyeRemovalDlg::OnLButtonDown(QPoint client) {
    brushX = client.x();
    brushY = client.y();
    if (InsideRedEyePreview(client, magnification))
        RedrawPreview();
}

void CRedEyeRemovalDlg::OnMagnificationChange(int entry) {
    if (!ready_ || entry < 0)
        return;
    WaitCursor wait;
    magnification = entry + 1;
    // The brush size is adapted to the new magnification. The list follows only if it has an entry
    // for that size, and its signal is blocked so that OnBrushSizeChange does not run for a change
    // the user did not make.
    brushSize = BrushSizeForMagnification(brushSize, magnification);
    if (brushSize >= 1 && brushSize <= brushSizeList_->count()) {
        const QSignalBlocker quiet(brushSizeList_);
        brushSizeList_->setCurrentIndex(brushSize - 1);
    }
    RedrawPreview();
}

void CRedEyeRemovalDlg::OnBrushSizeChange(int entry) {
    if (!ready_ || entry < 0)
        return;
    brushSize = entry + 1;
    RedrawPreview();
}

// The adjustment dialog asks for the step, and a step outside 1 to 10 is treated like a cancel.
// Steps are client pixels: Move Left with 5 takes brushX from 52 to 47.
void CRedEyeRemovalDlg::OnMove(int dx, int dy) {
    CEnterAdjustmentDlg adjustment(this);
    adjustment.SetPicturePath(picturePath_);
    if (adjustment.DoModal() != host::ui::IDOK || adjustment.step < 1 || adjustment.step > 10)
        return;
    brushX += dx * adjustment.step;
    brushY += dy * adjustment.step;
    RedrawPreview();
}

void CRedEyeRemovalDlg::OnAdjustColor() {
    // Reading stops at the first edit whose text is refused; the limiting, the repaint and the
    // rewriting of the edits are then skipped.
    for (const ColourRow& row : kColours) {
        int* value = row.id == IDC_RED ? &red : row.id == IDC_GREEN ? &green : &blue;
        if (!ExchangeInteger(colourEdit(row.id), kExchangeLowest, kExchangeHighest, value))
            return;
    }
    // A typed 300 passes the exchange and becomes 255 here, and -1 becomes 0. ShowColours then
    // puts the limited values back into the edits.
    red = LimitColourValue(red);
    green = LimitColourValue(green);
    blue = LimitColourValue(blue);
    RedrawPreview();
    ShowColours();
}

void CRedEyeRemovalDlg::OnOK() {
    // The conversion overwrites the client position in place, so it must run once only, just
    // before the dialog ends. brushSize is not converted and stays in client pixels, so it has to
    // be read together with magnification.
    const QPoint offset = RedEyeBrushOffset(QPoint(brushX, brushY), magnification);
    brushX = offset.x();
    brushY = offset.y();
    preview_ = QImage();
    EndDialog(host::ui::IDOK);
}

void CRedEyeRemovalDlg::OnHelp() {
    CAppFolders folders;
    ShowHelpPage(
        QStringLiteral("Red Eye Removal"),
        {{QStringLiteral("black"), RedEyeHelpText()}, {QStringLiteral("red"), RedEyeHelpTip()}},
        900, 320);
}
