#include "CEditPictureDlg.h"

#include "CExtendedPictureInfoDlg.h"
#include "DataExchange.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "PathParts.h"
#include "files/Files.h"
#include "gfx/Bitmap.h"
#include "gfx/Graphics.h"
#include "gfx/PictureFile.h"
#include "ui/DialogControls.h"
#include "ui/UpDownControl.h"
#include "ui/WindowEvents.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

using host::ui::placeControl;
using namespace host::gfx;

namespace {

using Dlg = CEditPictureDlg;

// A push button of the window: its id, its text, its place in dialog units
// and what it runs.
struct ButtonRow {
    int id;
    const char* text;
    int x, y, width, height;
    void (Dlg::*handler)();
};

// The left column's ten operations, 16 units apart, then the four buttons
// below the value boxes and "+" at the picture frame's corner.
const ButtonRow kButtons[] = {
    {Dlg::IDC_ROTATE, "Rotate", 7, 7, 68, 14, &Dlg::OnRotate},
    {Dlg::IDC_RESIZE, "Resize", 7, 23, 68, 14, &Dlg::OnResize},
    {Dlg::IDC_CROP, "Crop", 7, 39, 68, 14, &Dlg::OnCrop},
    {Dlg::IDC_FIX_RED_EYE, "Fix Red Eye", 7, 55, 68, 14, &Dlg::OnFixRedEye},
    {Dlg::IDC_SHARPEN, "Sharpen", 7, 71, 68, 14, &Dlg::OnSharpen},
    {Dlg::IDC_SMOOTH, "Smooth", 7, 87, 68, 14, &Dlg::OnSmooth},
    {Dlg::IDC_ADD_TEXT, "Add Text", 7, 103, 68, 14, &Dlg::OnAddText},
    {Dlg::IDC_ADD_WATERMARK, "Add Watermark", 7, 119, 68, 14, &Dlg::OnAddWatermark},
    {Dlg::IDC_BLACK_AND_WHITE, "Black and White", 7, 135, 68, 14, &Dlg::OnBlackAndWhite},
    {Dlg::IDC_CREATE_PANORAMA, "Create Panorama", 7, 151, 68, 14, &Dlg::OnCreatePanorama},
    {Dlg::IDC_PRINT, "Print", 7, 373, 68, 14, &Dlg::OnPrint},
    {Dlg::IDC_UNDO, "Undo", 7, 389, 68, 14, &Dlg::OnUndo},
    {Dlg::IDC_OPEN, "Open", 7, 405, 68, 14, &Dlg::OnOpen},
    {Dlg::IDC_SAVE, "Save", 7, 421, 68, 14, nullptr},
    {Dlg::IDC_VIEW_OPTIONS, "+", 88, 13, 15, 14, &Dlg::OnViewOptions},
};

// What cannot be done without a picture to work on.
const int kNeedAPicture[] = {
    Dlg::IDC_CROP,     Dlg::IDC_ROTATE, Dlg::IDC_RESIZE, Dlg::IDC_BLACK_AND_WHITE,
    Dlg::IDC_ADD_TEXT, Dlg::IDC_SAVE,   Dlg::IDC_PRINT,  Dlg::IDC_VIEW_OPTIONS};

// The three group boxes of the value boxes.
struct GroupRow {
    const char* title;
    int y, height;
};
const GroupRow kGroups[] = {
    {"Adjust Contrast", 169, 39},
    {"Adjust Brightness", 212, 39},
    {"Adjust Saturation", 255, 114},
};

// The part of the window the picture is drawn in, frame included.
const QRect kPictureArea(QPoint(206, 24), QPoint(941, 682));

// The keys the window takes wherever the focus is.
struct KeyRow {
    int key;
    void (Dlg::*command)();
};
const KeyRow kKeys[] = {
    {Qt::Key_F5, &Dlg::ShowExtendedPictureInfo},
    {Qt::Key_F6, &Dlg::SetAsWallpaper},
};

} // namespace

// A value box: its edit and spin, where they sit, its range and label.
struct CEditPictureDlg::ValueBoxRow {
    ValueBox box;
    int editId, spinId;
    int y;             // of the edit, in dialog units
    const char* label; // above the box, for the colour boxes
    int lower, upper;
};

const CEditPictureDlg::ValueBoxRow CEditPictureDlg::kValueBoxes[kValueBoxCount] = {
    {ValueBox::Brightness, IDC_BRIGHTNESS, IDC_BRIGHTNESS_SPIN, 228, nullptr, -255, 255},
    {ValueBox::Contrast, IDC_CONTRAST, IDC_CONTRAST_SPIN, 185, nullptr, -100, 100},
    {ValueBox::Blue, IDC_BLUE, IDC_BLUE_SPIN, 345, "Blue -------------------", -255, 255},
    {ValueBox::Green, IDC_GREEN, IDC_GREEN_SPIN, 312, "Green ----------------", -255, 255},
    {ValueBox::Red, IDC_RED, IDC_RED_SPIN, 279, "Red --------------------", -255, 255},
};

CEditPictureDlg::CEditPictureDlg(QWidget* parent) : host::ui::Dialog(parent) {
    setWindowTitle(QStringLiteral("Edit Picture"));
    setTemplateSize(637, 442);
    setFixedSize(size());
    // The template's own face: its narrow column of buttons was laid out for it.
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    CreateControls();
    // The function keys are taken wherever the focus is in the window.
    host::ui::filterWindowEvents(this, this);
}

CEditPictureDlg::~CEditPictureDlg() = default;

void CEditPictureDlg::CreateControls() {
    auto* frame = new QGroupBox(this);
    frame->setGeometry(host::ui::dialogUnitsToPixels(81, 3, 549, 432));
    frame->lower();
    for (const GroupRow& group : kGroups) {
        auto* box = new QGroupBox(QString::fromLatin1(group.title), this);
        box->setGeometry(host::ui::dialogUnitsToPixels(7, group.y, 68, group.height));
        box->lower();
    }
    for (const ButtonRow& row : kButtons) {
        auto* button = placeControl(new QPushButton(QString::fromLatin1(row.text), this), row.id,
                                    row.x, row.y, row.width, row.height);
        button->setAutoDefault(false);
        if (row.id == IDC_SAVE) {
            button->setDefault(true);
            connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
        } else {
            connect(button, &QPushButton::clicked, this, [this, row] { (this->*row.handler)(); });
        }
    }
    for (const ValueBoxRow& row : kValueBoxes) {
        if (row.label)
            placeControl(new QLabel(QString::fromLatin1(row.label), this), -1, 14, row.y - 11, 58,
                         8);
        auto* edit = placeControl(new QLineEdit(this), row.editId, 51, row.y, 20, 14);
        auto* spin = placeControl(new host::ui::UpDownControl(Qt::Horizontal, this), row.spinId, 14,
                                  row.y - 2, 31, 19);
        spin->SetBuddy(edit);
        edits_[size_t(row.box)] = edit;
        spins_[size_t(row.box)] = spin;
        const ValueBox box = row.box;
        // Only the user's typing and spinning change the picture: the
        // window's own updates of the texts (after Undo) never do.
        connect(edit, &QLineEdit::textEdited, this, [this, box] { OnValueChange(box); });
        connect(spin, &host::ui::UpDownControl::positionChanged, this,
                [this, box] { OnValueChange(box); });
    }
}

bool CEditPictureDlg::OnInitDialog() {
    for (const ValueBoxRow& row : kValueBoxes) {
        spins_[size_t(row.box)]->SetRange(row.lower, row.upper);
        spins_[size_t(row.box)]->SetPos(0);
    }
    paths_.temp = TempPathFor(paths_.workingCopy);
    const QSize picture =
        paths_.workingCopy.isEmpty() ? QSize() : host::gfx::pictureSize(paths_.workingCopy);
    if (picture.width() >= 1 && picture.height() >= 1) {
        RedrawPictureArea();
        UpdateCaptionInfo();
        if (paths_.workingCopy.size() > 4 &&
            paths_.workingCopy.right(4).toLower() != QLatin1String(".jpg"))
            control(IDC_ROTATE)->setEnabled(false);
    } else {
        DisableWithoutPicture();
    }
    ready_ = true;
    ShowValues();
    return true;
}

void CEditPictureDlg::DisableWithoutPicture() {
    for (int id : kNeedAPicture)
        control(id)->setEnabled(false);
}

void CEditPictureDlg::ShowValues() {
    for (const ValueBoxRow& row : kValueBoxes)
        edits_[size_t(row.box)]->setText(QString::number(values_[size_t(row.box)]));
}

bool CEditPictureDlg::ReadBoxes() {
    for (const ValueBoxRow& row : kValueBoxes) {
        if (!ExchangeInteger(edits_[size_t(row.box)], row.lower, row.upper,
                             &values_[size_t(row.box)]))
            return false;
    }
    return true;
}

void CEditPictureDlg::UpdateCaptionInfo() {
    const QSize picture = host::gfx::pictureSize(paths_.workingCopy);
    pictureWidth_ = std::max(0, picture.width());
    pictureHeight_ = std::max(0, picture.height());
    const host::Result<host::files::FileInfo> info = host::files::fileInfo(paths_.workingCopy);
    const qint64 bytes = info ? info->size : qint64(0);
    setWindowTitle(EditCaptionText(paths_.workingCopy, picture, bytes));
}

void CEditPictureDlg::RedrawPictureArea() {
    displayStale_ = true;
    update(kPictureArea);
    if (isVisible())
        repaint(kPictureArea);
}

QImage CEditPictureDlg::RenderDisplay() {
    const QSize picture = host::gfx::pictureSize(paths_.workingCopy);
    display_ = FitIntoDisplayBox(picture);
    if (display_.width < 1 || display_.height < 1)
        return QImage();
    // Only shown: a scaled decode that still covers the box is enough.
    const Bitmap decoded = Bitmap::fromImage(host::gfx::loadPictureForDisplay(
        paths_.workingCopy, QSize(display_.width, display_.height)));
    Bitmap shown(display_.width, display_.height, PixelFormat::Argb32);
    {
        Graphics surface(shown);
        if (surface.drawImage(decoded, QRectF(0, 0, display_.width, display_.height)) !=
            GraphicsStatus::Ok)
            return QImage();
    }
    return CachedBitmap(shown).image();
}

void CEditPictureDlg::ReleaseDisplay() {
    shown_ = QImage();
    displayStale_ = true;
}

void CEditPictureDlg::paintEvent(QPaintEvent* event) {
    host::ui::Dialog::paintEvent(event);
    if (displayStale_) {
        shown_ = RenderDisplay();
        displayStale_ = false;
    }
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(QPoint(display_.x, display_.y), shown_);
}

void CEditPictureDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint());
    host::ui::Dialog::mousePressEvent(event);
}

void CEditPictureDlg::OnLButtonDown(QPoint click) {
    const std::optional<QPoint> pixel =
        PicturePixelAt(click, display_, QSize(pictureWidth_, pictureHeight_));
    if (!pixel)
        return;
    if (magnifyMode_) {
        magnifyMode_ = false;
        MagnifyAt(*pixel);
    }
    if (redEyeMode_) {
        redEyeMode_ = false;
        FixRedEyeAt(*pixel);
    }
}

bool CEditPictureDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        if (PreTranslateMessage(static_cast<QKeyEvent*>(event)))
            return true;
    }
    return host::ui::Dialog::eventFilter(watched, event);
}

bool CEditPictureDlg::PreTranslateMessage(QKeyEvent* key) {
    for (const KeyRow& row : kKeys) {
        if (key->key() == row.key) {
            (this->*row.command)();
            return true;
        }
    }
    return false;
}

void CEditPictureDlg::ShowExtendedPictureInfo() {
    // The page watches the original, so it closes when that picture's drive
    // goes, but reads the working copy, which holds what the user sees.
    CExtendedPictureInfoDlg info(this);
    info.SetPicturePath(paths_.picture);
    info.SetWorkingCopyPath(paths_.workingCopy);
    info.DoModal();
}

bool CEditPictureDlg::OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) {
    if (broadcast.event != host::ui::DBT_DEVICEREMOVECOMPLETE)
        return false;
    if (host::files::opensForReading(paths_.picture))
        return true;
    const QString name = GetFileNamePart(paths_.picture);
    const QString after = QStringLiteral(" is no longer available.<p>Save your changes now under a "
                                         "new filename.");
    ReportMessage(HtmlEscape(name) + after, name + after);
    control(IDC_UNDO)->setEnabled(false);
    control(IDC_OPEN)->setEnabled(false);
    originalGone = 1;
    // Declining the new name ends the editor without a save: the caller must
    // not copy anything over the original that has gone.
    if (!SaveAs())
        EndEditor(host::ui::IDCANCEL);
    return true;
}
