/*
 * Builds the Add Watermark window, where two edits and the Resize list work on one pair of fields.
 * TakeEdits reads the edits into width and height, a Resize entry computes a new pair from the
 * original size, and ShowSize writes the pair back. OnOK reads the edits again, checks the size
 * against the maximum, and only then takes the corner and the transparency and ends the dialog.
 * Resize changes the fields at once, so they count as the user's choice only after IDOK.
 */
#include "CAddWatermarkDlg.h"

#include "DataExchange.h"
#include "HtmlMessage.h"
#include "Stamping.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

// The range the class library checks the two edits against.
constexpr int kExchangeLowest = -1;
// Wider than the sizes OK accepts: a number such as 20000 passes this check and is left for
// WatermarkSizeRefusal to judge against the picture.
constexpr int kExchangeHighest = 30000;

} // namespace

CAddWatermarkDlg::CAddWatermarkDlg(QWidget* parent)
    : PictureOptionDialog(parent),
      coordinatesBox_(new QCheckBox(QStringLiteral("&Specify coordinates instead"), this)),
      resizeList_(new QComboBox(this)), transparencyList_(new QComboBox(this)),
      locationList_(new QComboBox(this)), heightEdit_(new QLineEdit(this)),
      widthEdit_(new QLineEdit(this)),
      coordinates_(coordinatesBox_, locationList_, WatermarkLocationEntries(), WatermarkUpperLeft) {
    setWindowTitle(QStringLiteral("Add Watermark"));
    setTemplateSize(230, 142);
    setFixedSize(size());
    placeControl(new QLabel(QStringLiteral("Width (Pixels):"), this), -1, 7, 9, 60, 8);
    placeControl(widthEdit_, IDC_WIDTH, 72, 7, 40, 14);
    placeControl(new QLabel(QStringLiteral("Height (Pixels):"), this), -1, 7, 27, 60, 8);
    placeControl(heightEdit_, IDC_HEIGHT, 72, 25, 40, 14);
    placeControl(new QLabel(QStringLiteral("Resize:"), this), -1, 120, 9, 30, 8);
    placeControl(resizeList_, IDC_RESIZE, 152, 7, 70, 14);
    placeControl(new QLabel(QStringLiteral("Transparency:"), this), -1, 7, 47, 60, 8);
    placeControl(transparencyList_, IDC_TRANSPARENCY, 72, 45, 60, 14);
    placeControl(new QLabel(QStringLiteral("Location:"), this), -1, 7, 65, 60, 8);
    placeControl(locationList_, IDC_LOCATION, 72, 63, 100, 14);
    placeControl(coordinatesBox_, IDC_COORDINATES, 72, 81, 130, 10);
    placeControl(new QLabel(QStringLiteral("Tip: adjust transparency for best results"), this), -1,
                 7, 100, 216, 8);
    addEndRow(121, {{QStringLiteral("OK"), host::ui::IDOK, 119},
                    {QStringLiteral("Close"), host::ui::IDCANCEL, 173}});
    resizeList_->setMaxVisibleItems(12);
    connect(resizeList_, &QComboBox::currentIndexChanged, this,
            [this](int entry) { OnResizeChange(entry); });
    connect(coordinatesBox_, &QCheckBox::toggled, this, [this] { OnSpecifyCoordinates(); });
}

bool CAddWatermarkDlg::OnInitDialog() {
    transparencyList_->addItems(WatermarkTransparencyEntries());
    transparencyList_->setCurrentIndex(2);
    coordinates_.FillLocationList();
    // Adding entries to an empty combo box selects the first one and signals the change. ready_ is
    // still false here, so OnResizeChange ignores it; otherwise it would read the edits before
    // ShowSize has filled them.
    resizeList_->addItems(WatermarkResizeEntries());
    resizeList_->setCurrentIndex(0);
    ShowSize();
    ready_ = true;
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

// Width is read first and a failure there leaves the height unread. If only the height fails,
// width may already hold its new value.
bool CAddWatermarkDlg::TakeEdits() {
    return ExchangeInteger(widthEdit_, kExchangeLowest, kExchangeHighest, &width) &&
           ExchangeInteger(heightEdit_, kExchangeLowest, kExchangeHighest, &height);
}

void CAddWatermarkDlg::ShowSize() {
    widthEdit_->setText(QString::number(width));
    heightEdit_->setText(QString::number(height));
}

void CAddWatermarkDlg::OnResizeChange(int entry) {
    if (!ready_ || entry < 0)
        return;
    if (!TakeEdits())
        return;
    // The size is worked out from the original, not from the current fields, so choosing one entry
    // after another does not compound the scaling.
    const QSize size = WatermarkSizeForResizeEntry(QSize(originalWidth, originalHeight), entry);
    width = size.width();
    height = size.height();
    ShowSize();
}

void CAddWatermarkDlg::OnSpecifyCoordinates() {
    // The bounds are those of the edited picture, because the point lies on it, not on the
    // watermark.
    coordinates_.OnBoxToggled(this, picturePath_, QSize(maxWidth, maxHeight));
    x = coordinates_.point().x();
    y = coordinates_.point().y();
}

void CAddWatermarkDlg::OnOK() {
    if (!TakeEdits())
        return;
    const QString refusal = WatermarkSizeRefusal(QSize(width, height), QSize(maxWidth, maxHeight));
    if (!refusal.isEmpty()) {
        // The two maximum messages carry their number: one text for both forms.
        const bool minimum = refusal.startsWith(QLatin1String("Minimum"));
        ReportMessage(refusal, minimum ? refusal + QStringLiteral("    ") : refusal);
        return;
    }
    location = coordinates_.locationOr(location);
    // With no entry selected the index is -1, and transparency keeps the value it had.
    if (transparencyList_->currentIndex() >= 0)
        transparency = transparencyList_->currentIndex();
    EndDialog(host::ui::IDOK);
}
