#include "CSharePicturesDlg.h"

#include "CaptionText.h"
#include "ui/DialogControls.h"

#include <QLabel>
#include <QPushButton>

using host::ui::placeControl;

CSharePicturesDlg::CSharePicturesDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent),
      firstText_(QStringLiteral("Create and share multimedia picture albums and screensavers.")),
      secondText_(QStringLiteral("Create and share picture mosaics and dvd slide shows.")) {
    setWindowTitle(QStringLiteral("Share Pictures"));
    setTemplateSize(330, 48);
    setFixedSize(size());
    auto* albums =
        placeControl(new QPushButton(QStringLiteral("Albums"), this), IDC_ALBUMS, 7, 7, 50, 14);
    auto* mosaics =
        placeControl(new QPushButton(QStringLiteral("Mosaics"), this), IDC_MOSAICS, 7, 27, 50, 14);
    albums->setDefault(true);
    placeControl(BlueCaptionText(this, firstText_), IDC_ALBUMS_TEXT, 63, 9, 260, 10);
    placeControl(BlueCaptionText(this, secondText_), IDC_MOSAICS_TEXT, 63, 29, 260, 10);
    connect(albums, &QPushButton::clicked, this, [this] { Choose(1); });
    connect(mosaics, &QPushButton::clicked, this, [this] { Choose(2); });
}

bool CSharePicturesDlg::OnInitDialog() {
    control(IDC_ALBUMS)->setEnabled(firstChoiceEnabled != 0);
    control(IDC_MOSAICS)->setEnabled(secondChoiceEnabled != 0);
    return true;
}

void CSharePicturesDlg::Choose(int chosen) {
    // Enter reaches Albums even when it is disabled.
    if ((chosen == 1 && !firstChoiceEnabled) || (chosen == 2 && !secondChoiceEnabled))
        return;
    choice = chosen;
    EndDialog(host::ui::IDOK);
}

void CSharePicturesDlg::OnCancel() {
    choice = 0;
    EndDialog(host::ui::IDCANCEL);
}
