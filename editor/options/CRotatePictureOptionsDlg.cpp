#include "CRotatePictureOptionsDlg.h"

#include "ui/DialogControls.h"

#include <QComboBox>
#include <QPushButton>

using host::ui::placeControl;

CRotatePictureOptionsDlg::CRotatePictureOptionsDlg(QWidget* parent)
    : PictureOptionDialog(parent), choiceList_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("Rotate Picture Options"));
    setTemplateSize(186, 46);
    setFixedSize(size());
    placeControl(choiceList_, IDC_CHOICE, 7, 7, 115, 14);
    auto* ok =
        placeControl(new QPushButton(QStringLiteral("OK"), this), host::ui::IDOK, 129, 7, 50, 14);
    ok->setDefault(true);
    auto* cancel = placeControl(new QPushButton(QStringLiteral("Cancel"), this), host::ui::IDCANCEL,
                                129, 24, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CRotatePictureOptionsDlg::OnInitDialog() {
    choiceList_->clear();
    choiceList_->addItems(
        {QStringLiteral("Rotate Picture 90 degrees"), QStringLiteral("Rotate Picture 180 degrees"),
         QStringLiteral("Rotate Picture 270 degrees"), QStringLiteral("Flip Picture Horizontal"),
         QStringLiteral("Flip Picture Vertical")});
    choiceList_->setCurrentIndex(choice);
    return true;
}

void CRotatePictureOptionsDlg::OnOK() {
    choice = choiceList_->currentIndex();
    EndDialog(host::ui::IDOK);
}

void CRotatePictureOptionsDlg::OnCancel() {
    choice = -1;
    EndDialog(host::ui::IDCANCEL);
}
