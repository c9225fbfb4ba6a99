#include "PictureOptionDialog.h"

#include "ui/DialogControls.h"

#include <QPushButton>

QPushButton* PictureOptionDialog::addEndButton(const QString& text, int id, int x, int y,
                                               int width) {
    auto* button = host::ui::placeControl(new QPushButton(text, this), id, x, y, width, 14);
    button->setDefault(id == host::ui::IDOK);
    if (id == host::ui::IDOK)
        connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
    else
        connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
    return button;
}
