/*
 * Asks for a pixel position and accepts it only when it lies inside the picture. The caller sets
 * the picture's size and the starting point before opening. OK takes both numbers from the edits,
 * tests them together against the size, and ends the dialog only if no refusal comes back.
 */
#include "CSpecifyCoordinatesDlg.h"

#include "DataExchange.h"
#include "HtmlMessage.h"
#include "OptionRules.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

// Only a coarse limit for typed numbers; the picture's own size is tested afterwards in OnOK.
constexpr int kLargestCoordinate = 100000;

} // namespace

CSpecifyCoordinatesDlg::CSpecifyCoordinatesDlg(QWidget* parent)
    : PictureOptionDialog(parent), xEdit_(new QLineEdit(this)), yEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Specify Coordinates"));
    setTemplateSize(200, 76);
    setFixedSize(size());
    auto* group =
        new QGroupBox(QStringLiteral("Hint: 0,0 coordinates - is the top left corner"), this);
    group->setGeometry(host::ui::dialogUnitsToPixels(7, 4, 186, 46));
    // The group box is created after the two edits and would be stacked over them, so it goes to
    // the bottom.
    group->lower();
    placeControl(new QLabel(QStringLiteral("X coordinate:"), this), -1, 15, 18, 50, 8);
    placeControl(xEdit_, IDC_X, 70, 16, 40, 14);
    placeControl(new QLabel(QStringLiteral("Y coordinate:"), this), -1, 15, 34, 50, 8);
    placeControl(yEdit_, IDC_Y, 70, 32, 40, 14);
    addEndRow(56, {{QStringLiteral("OK"), host::ui::IDOK, 89},
                   {QStringLiteral("Close"), host::ui::IDCANCEL, 143}});
}

bool CSpecifyCoordinatesDlg::OnInitDialog() {
    setWindowTitle(SpecifyCoordinatesCaption(QSize(pictureWidth, pictureHeight)));
    xEdit_->setText(QString::number(x));
    yEdit_->setText(QString::number(y));
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CSpecifyCoordinatesDlg::OnOK() {
    // X is handled first; if it fails, Y is not looked at and the dialog stays open.
    if (!ExchangeInteger(xEdit_, 0, kLargestCoordinate, &x) ||
        !ExchangeInteger(yEdit_, 0, kLargestCoordinate, &y))
        return;
    const QString refusal = CoordinatesRefusal(QPoint(x, y), QSize(pictureWidth, pictureHeight));
    if (!refusal.isEmpty()) {
        ReportMessage(refusal, refusal + QStringLiteral("    "));
        return;
    }
    EndDialog(host::ui::IDOK);
}

void CSpecifyCoordinatesDlg::OnCancel() {
    // Clears the starting point as well as numbers taken over by an OK that was then refused.
    x = y = 0;
    EndDialog(host::ui::IDCANCEL);
}
