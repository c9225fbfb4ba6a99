/*
 * Lets the user pick one of five turns or flips from a drop-down list. The caller's choice
 * preselects an entry, OK writes the selected index back to choice, and Cancel leaves -1 there, so
 * one field carries the value both ways.
 */
#include "CRotatePictureOptionsDlg.h"

#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QComboBox>
#include <QPushButton>

using host::ui::placeControl;

CRotatePictureOptionsDlg::CRotatePictureOptionsDlg(QWidget* parent)
    : PictureOptionDialog(parent), choiceList_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Rotate Picture Options"));
    setTemplateSize(186, 46);
    setFixedSize(size());
    placeControl(choiceList_, IDC_CHOICE, 7, 7, 115, 14);
    addEndButton(QStringLiteral("OK"), host::ui::IDOK, 129, 7);
    addEndButton(QStringLiteral("Cancel"), host::ui::IDCANCEL, 129, 24);
}

bool CRotatePictureOptionsDlg::OnInitDialog() {
    choiceList_->clear();
    // A text's position is the value that choice gets, so reordering the texts would change what
    // callers receive: picking the third gives 2.
    choiceList_->addItems(
        {QStringLiteral("Rotate Picture 90 degrees"), QStringLiteral("Rotate Picture 180 degrees"),
         QStringLiteral("Rotate Picture 270 degrees"), QStringLiteral("Flip Picture Horizontal"),
         QStringLiteral("Flip Picture Vertical")});
    choiceList_->setCurrentIndex(choice);
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CRotatePictureOptionsDlg::OnOK() {
    choice = choiceList_->currentIndex();
    EndDialog(host::ui::IDOK);
}

void CRotatePictureOptionsDlg::OnCancel() {
    choice = -1;
    EndDialog(host::ui::IDCANCEL);
}
