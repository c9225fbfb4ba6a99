/*
 * Offers the magnifier, the full screen view or closing, and leaves the answer in ChoiceDialog's
 * choice. OnOK is not overridden, so the base's version applies and Enter picks the magnifier,
 * whose value is 1.
 */
#include "CViewOptionsDlg.h"

#include "ui/TextFitting.h"

// No picture is watched: a volume removal is answered and the dialog stays.
CViewOptionsDlg::CViewOptionsDlg(QWidget* parent) : ChoiceDialog(parent, RemovalTest::None) {
    setWindowTitle(QStringLiteral("View Options"));
    setTemplateSize(236, 26);
    setFixedSize(size());
    addChoiceButton(QStringLiteral("Magnify Picture Area"), IDC_MAGNIFY, MagnifyPictureArea, 7, 6,
                    84, 14);
    addChoiceButton(QStringLiteral("Full Screen View"), IDC_FULL_SCREEN, FullScreenView, 97, 6, 74,
                    14);
    addChoiceButton(QStringLiteral("Close"), IDC_CLOSE, Closed, 177, 6, 52, 14);
}

bool CViewOptionsDlg::OnInitDialog() {
    host::ui::fitControlsToTheirTexts(this);
    return true;
}
