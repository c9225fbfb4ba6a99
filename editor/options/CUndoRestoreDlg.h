#pragma once

#include "ChoiceDialog.h"

// Asks whether to take back the last change or to go back to the picture
// as it was before editing.
class CUndoRestoreDlg : public ChoiceDialog {
    Q_OBJECT
public:
    static constexpr int IDC_UNDO = host::ui::IDOK;
    static constexpr int IDC_RESTORE = 1058;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;
    enum Choice { Closed = 0, UndoLastEdit = 1, RestorePicture = 2 };

    explicit CUndoRestoreDlg(QWidget* parent = nullptr);

    // In: whether there is a last change to take back.
    int undoAvailable = 1;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
