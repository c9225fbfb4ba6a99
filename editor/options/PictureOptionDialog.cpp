#include "PictureOptionDialog.h"

#include "ui/DialogControls.h"

#include <QPushButton>

QPushButton* PictureOptionDialog::addEndButton(const QString& text, int id, int x, int y,
                                               int width) {
    QPushButton* button = host::ui::placeButtonRow(this, y, {{text, id, x, width}})[0];
    if (id == host::ui::IDOK)
        connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
    else
        connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
    return button;
}
