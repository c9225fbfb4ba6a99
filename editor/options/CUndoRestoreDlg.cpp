/*
 * Offers to undo the last edit, restore the picture or close, with the answer left in
 * ChoiceDialog's choice. A zero undoAvailable disables the undo button when the dialog opens and
 * also makes OnOK do nothing, so the dialog stays open.
 */
#include "CUndoRestoreDlg.h"

#include "ui/TextFitting.h"

CUndoRestoreDlg::CUndoRestoreDlg(QWidget* parent) : ChoiceDialog(parent, RemovalTest::File) {
    setWindowTitle(QStringLiteral("Undo/Restore"));
    setTemplateSize(206, 26);
    setFixedSize(size());
    addChoiceButton(QStringLiteral("Undo Last Edit"), IDC_UNDO, UndoLastEdit, 7, 6, 60, 14);
    addChoiceButton(QStringLiteral("Restore Picture"), IDC_RESTORE, RestorePicture, 73, 6, 60, 14);
    addChoiceButton(QStringLiteral("Close"), IDC_CLOSE, Closed, 139, 6, 60, 14);
}

bool CUndoRestoreDlg::OnInitDialog() {
    control(IDC_UNDO)->setEnabled(undoAvailable != 0);
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CUndoRestoreDlg::OnOK() {
    // Enter reaches OK too; a disabled Undo Last Edit stays out of its reach.
    if (undoAvailable)
        Choose(UndoLastEdit);
}
