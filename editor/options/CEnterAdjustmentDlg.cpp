/*
 * Asks for a step in whole pixels and stays open until a number is accepted or the dialog is
 * closed. The one field `step` carries the preset in and the answer out, with 0 standing for no
 * adjustment.
 */
#include "CEnterAdjustmentDlg.h"

#include "DataExchange.h"
#include "HtmlMessage.h"
#include "OptionRules.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

constexpr int kLargestExchanged = 1000;

} // namespace

CEnterAdjustmentDlg::CEnterAdjustmentDlg(QWidget* parent)
    : PictureOptionDialog(parent), stepEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Enter Adjustment"));
    setTemplateSize(150, 62);
    setFixedSize(size());
    auto* group = new QGroupBox(QStringLiteral("Range 1 - 10 pixels"), this);
    group->setGeometry(host::ui::dialogUnitsToPixels(7, 4, 136, 32));
    // The edit field was created before the group box, and Qt stacks later siblings on top, so the
    // box is sent to the back.
    group->lower();
    placeControl(stepEdit_, IDC_STEP, 50, 16, 40, 14);
    addEndRow(42, {{QStringLiteral("Adjust"), host::ui::IDOK, 39},
                   {QStringLiteral("Close"), host::ui::IDCANCEL, 93}});
}

bool CEnterAdjustmentDlg::OnInitDialog() {
    stepEdit_->setText(QString::number(step));
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CEnterAdjustmentDlg::OnOK() {
    if (!ExchangeInteger(stepEdit_, 0, kLargestExchanged, &step))
        return;
    // The exchange lets through up to 1000, so the narrower range is checked here. `step` already
    // holds the refused number, but the dialog does not end with it.
    const QString refusal = AdjustmentRefusal(step);
    if (!refusal.isEmpty()) {
        ReportMessage(refusal, refusal + QStringLiteral("    "));
        return;
    }
    EndDialog(host::ui::IDOK);
}

void CEnterAdjustmentDlg::OnCancel() {
    step = 0;
    EndDialog(host::ui::IDCANCEL);
}
