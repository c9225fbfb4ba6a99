#pragma once

#include "PictureOptionDialog.h"

class QPushButton;

// The base of the editor's dialogs that offer a few buttons and hand back
// which one was pressed: 1 and 2 end with IDOK, 0 (Close, Esc, the close
// box) with IDCANCEL.
class ChoiceDialog : public PictureOptionDialog {
    Q_OBJECT
public:
    int choice = 0;

protected:
    ChoiceDialog(QWidget* parent, RemovalTest test);

    // A button at a place in dialog units that ends the dialog with this
    // choice; choice 1 is the default button.
    QPushButton* addChoiceButton(const QString& text, int id, int value, int x, int y, int width,
                                 int height);
    void OnOK() override { Choose(1); }
    void OnCancel() override { Choose(0); }
    void Choose(int value);
};
