/*
 * Routes a button's click to the virtual OnOK or OnCancel by its id, so a derived dialog's
 * override runs.
 */
#include "PictureOptionDialog.h"

#include "ui/DialogControls.h"

#include <QPushButton>

void PictureOptionDialog::connectEnd(QPushButton* button, int id) {
    if (id == host::ui::IDOK)
        connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
    else if (id == host::ui::IDCANCEL)
        connect(button, &QPushButton::clicked, this, [this] { OnCancel(); });
}
