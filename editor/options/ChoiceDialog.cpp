/*
 * Turns a button press into a stored number and a dialog result. Each button captures its own
 * value and passes it to Choose, which stores it before ending the dialog, so the caller finds it
 * ready.
 */
#include "ChoiceDialog.h"

#include "ui/DialogControls.h"

#include <QPushButton>

ChoiceDialog::ChoiceDialog(QWidget* parent, RemovalTest test) : PictureOptionDialog(parent, test) {}

QPushButton* ChoiceDialog::addChoiceButton(const QString& text, int id, int value, int x, int y,
                                           int width, int height) {
    auto* button = host::ui::placeControl(new QPushButton(text, this), id, x, y, width, height);
    button->setDefault(value == 1);
    connect(button, &QPushButton::clicked, this, [this, value] { Choose(value); });
    return button;
}

void ChoiceDialog::Choose(int value) {
    choice = value;
    EndDialog(value == 0 ? host::ui::IDCANCEL : host::ui::IDOK);
}
