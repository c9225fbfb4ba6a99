/*
 * Offers a run of whole numbers as a list and turns the chosen entry back into a strength. The
 * hint, the limits and the preset must be set before OnInitDialog, which builds the caption and
 * the list from them.
 */
#include "CFilterStrengthDlg.h"

#include "CaptionText.h"
#include "OptionRules.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using host::ui::placeControl;

CFilterStrengthDlg::CFilterStrengthDlg(QWidget* parent)
    : PictureOptionDialog(parent), strengthList_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Filter Strength"));
    setTemplateSize(186, 46);
    setFixedSize(size());
    strengthList_->setMaxVisibleItems(12);
    placeControl(strengthList_, IDC_STRENGTH, 7, 26, 115, 14);
    addEndButton(QStringLiteral("OK"), host::ui::IDOK, 129, 26);
    // Qt also emits this signal for changes made by code, so `selected` follows the filling and
    // the preset in OnInitDialog too.
    connect(strengthList_, &QComboBox::currentIndexChanged, this,
            [this](int index) { selected = index; });
}

bool CFilterStrengthDlg::OnInitDialog() {
    QLabel* text = placeControl(BlueCaptionText(this, hint), IDC_HINT, 7, 6, 172, 14);
    text->setAlignment(Qt::AlignCenter);
    strengthList_->clear();
    // Entry k reads minimum + k: 9 to 50 gives 42 entries, and entry 5 reads 14.
    for (int value = minimum; value <= maximum; ++value)
        strengthList_->addItem(QString::number(value));
    strengthList_->setCurrentIndex(FilterStrengthEntry(minimum, maximum, strength));
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CFilterStrengthDlg::TakeStrength() {
    strength = FilterStrengthOf(minimum, strengthList_->currentIndex());
}

void CFilterStrengthDlg::OnOK() {
    TakeStrength();
    EndDialog(host::ui::IDOK);
}

void CFilterStrengthDlg::OnCancel() {
    TakeStrength();
    EndDialog(host::ui::IDCANCEL);
}
