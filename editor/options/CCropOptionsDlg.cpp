/*
 * Asks for a side of the picture and a number of pixels, exchanged with the caller through the two
 * public fields. The pixel field is limited while the user types, and OK reads it once more before
 * it takes the side. After Cancel only the side tells the caller to stop, since the pixel count
 * keeps what the last edit left.
 */
#include "CCropOptionsDlg.h"

#include "DataExchange.h"
#include "HtmlMessage.h"
#include "OptionRules.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

// The range the class library checks before the dialog's own limits.
constexpr int kExchangeLowest = -1;
constexpr int kExchangeHighest = 5000;

} // namespace

CCropOptionsDlg::CCropOptionsDlg(QWidget* parent)
    : PictureOptionDialog(parent), sideList_(new QComboBox(this)),
      pixelsEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Crop Picture Options"));
    setTemplateSize(186, 62);
    setFixedSize(size());
    placeControl(new QLabel(QStringLiteral("Picture Side:"), this), -1, 7, 9, 50, 8);
    placeControl(sideList_, IDC_SIDE, 62, 7, 60, 14);
    placeControl(new QLabel(QStringLiteral("Pixels:"), this), -1, 7, 28, 50, 8);
    placeControl(pixelsEdit_, IDC_PIXELS, 62, 26, 40, 14);
    addEndButton(QStringLiteral("OK"), host::ui::IDOK, 129, 7);
    addEndButton(QStringLiteral("Cancel"), host::ui::IDCANCEL, 129, 24);
    // Qt emits textEdited for the user's typing but not for setText, so the text OnChangePixels
    // writes back does not call it again.
    connect(pixelsEdit_, &QLineEdit::textEdited, this, [this] { OnChangePixels(); });
}

bool CCropOptionsDlg::OnInitDialog() {
    sideList_->clear();
    // The order is the meaning of `side`, which is a plain index into this list: 2 is Left.
    sideList_->addItems({QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"),
                         QStringLiteral("Right")});
    sideList_->setCurrentIndex(side);
    pixelsEdit_->setText(QString::number(pixels));
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CCropOptionsDlg::OnChangePixels() {
    // The result is not tested here: whatever `pixels` then holds is limited and written back, so
    // the field and the member agree after each edit.
    ExchangeInteger(pixelsEdit_, kExchangeLowest, kExchangeHighest, &pixels);
    const LimitedValue limited = LimitCropPixels(pixels);
    if (!limited.message.isEmpty())
        ReportMessage(limited.message, limited.message + QStringLiteral("    "));
    pixels = limited.value;
    pixelsEdit_->setText(QString::number(pixels));
}

void CCropOptionsDlg::OnOK() {
    // A failed exchange leaves the dialog open and `side` as it was.
    if (!ExchangeInteger(pixelsEdit_, kExchangeLowest, kExchangeHighest, &pixels))
        return;
    side = sideList_->currentIndex();
    EndDialog(host::ui::IDOK);
}

void CCropOptionsDlg::OnCancel() {
    side = -1;
    EndDialog(host::ui::IDCANCEL);
}
