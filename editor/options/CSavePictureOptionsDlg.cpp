/*
 * Offers to save over the original file or under a new name and hands the answer back through
 * ChoiceDialog's choice. A set pictureGone blocks the first answer twice, at the button and in
 * OnOK.
 */
#include "CSavePictureOptionsDlg.h"

#include "CaptionText.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QLabel>

using host::ui::placeControl;

CSavePictureOptionsDlg::CSavePictureOptionsDlg(QWidget* parent)
    : ChoiceDialog(parent, RemovalTest::File) {
    setWindowTitle(QStringLiteral("Save Picture Options"));
    setTemplateSize(236, 46);
    setFixedSize(size());
    addChoiceButton(QStringLiteral("Save"), IDC_SAVE, Save, 7, 7, 50, 14);
    addChoiceButton(QStringLiteral("Save As"), IDC_SAVE_AS, SaveAs, 7, 25, 50, 14);
}

bool CSavePictureOptionsDlg::OnInitDialog() {
    // The texts are placed here, not in the constructor, because the caller can still replace them
    // after construction.
    placeControl(BlueCaptionText(this, saveText), IDC_SAVE_TEXT, 63, 7, 166, 14);
    placeControl(BlueCaptionText(this, saveAsText), IDC_SAVE_AS_TEXT, 63, 25, 166, 14);
    control(IDC_SAVE)->setEnabled(pictureGone == 0);
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CSavePictureOptionsDlg::OnOK() {
    if (!pictureGone)
        Choose(Save);
}
