/*
 * Brings button clicks and Enter onto one path: Choose asks offers() and, if the choice is
 * available, stores its number and ends with IDOK. The described variant adds two rows of button
 * and text, and applies the caller's flags both to the buttons and in offers().
 */
#include "ChooserDialogs.h"

#include "CaptionText.h"
#include "ui/DialogControls.h"

#include <QLabel>
#include <QPushButton>

using host::ui::placeControl;

ChooserDialog::ChooserDialog(QWidget* parent) : CWatchingDialog(RemovalTest::Root, parent) {}

void ChooserDialog::Choose(int chosen) {
    // Enter arrives here through OnOK even while the first button is disabled. A refused choice
    // leaves the dialog open.
    if (!offers(chosen))
        return;
    choice = chosen;
    EndDialog(host::ui::IDOK);
}

void ChooserDialog::OnCancel() {
    choice = 0;
    EndDialog(host::ui::IDCANCEL);
}

DescribedChooserDialog::DescribedChooserDialog(QWidget* parent, const QString& caption,
                                               const Way& first, const Way& second)
    : ChooserDialog(parent), firstId_(first.id), secondId_(second.id) {
    setWindowTitle(caption);
    setTemplateSize(330, 48);
    setFixedSize(size());
    int y = 7;
    int chosen = 1;
    // The first way gets number 1 at height 7, the second number 2 at height 27. The click handler
    // captures the number by value, so each button keeps its own while the loop counts on.
    for (const Way& way : {first, second}) {
        auto* button = placeControl(new QPushButton(way.button, this), way.id, 7, y, 50, 14);
        button->setDefault(chosen == 1);
        placeControl(BlueCaptionText(this, way.description), way.descriptionId, 63, y + 2, 260, 10);
        connect(button, &QPushButton::clicked, this, [this, chosen] { Choose(chosen); });
        y += 20;
        ++chosen;
    }
}

// The flags reach the buttons here, so the caller sets them before the dialog is initialised.
bool DescribedChooserDialog::OnInitDialog() {
    control(firstId_)->setEnabled(firstChoiceEnabled != 0);
    control(secondId_)->setEnabled(secondChoiceEnabled != 0);
    return true;
}

// Every number other than 1 is answered with the second flag.
bool DescribedChooserDialog::offers(int chosen) const {
    return chosen == 1 ? firstChoiceEnabled != 0 : secondChoiceEnabled != 0;
}
