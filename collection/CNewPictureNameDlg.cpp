/*
 * Runs a modal prompt for one name. The text goes from name_ into the edit box when the dialog
 * opens and back into name_ on OK, where CheckNewName decides whether the dialog may close. The
 * caption is applied only while the dialog opens, so SetTitle has to be called before DoModal.
 */
#include "CNewPictureNameDlg.h"

#include "HtmlMessage.h"
#include "NameRules.h"
#include "ui/DialogControls.h"

#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

constexpr int kEditLimit = 300;

} // namespace

CNewPictureNameDlg::CNewPictureNameDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::File, parent), nameEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("New Picture Name"));
    setTemplateSize(186, 48);
    setFixedSize(size());
    placeControl(nameEdit_, IDC_NAME, 7, 7, 172, 14);
    nameEdit_->setMaxLength(kEditLimit);
    const auto [ok, cancel] =
        host::ui::placeButtonRow(this, 27,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Cancel"), host::ui::IDCANCEL, 129}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CNewPictureNameDlg::SetWatchedFolder(const QString& folder) {
    CWatchingDialog::SetWatchedFolder(folder);
    rootMode_ = 1;
    setRemovalTest(RemovalTest::FirstThree);
}

void CNewPictureNameDlg::SetPicturePath(const QString& path) {
    picturePath_ = path;
}

bool CNewPictureNameDlg::OnInitDialog() {
    if (!title_.isEmpty())
        setWindowTitle(title_);
    nameEdit_->setText(name_);
    return true;
}

void CNewPictureNameDlg::OnOK() {
    name_ = nameEdit_->text();
    // CheckNewName gets name_ by address, so the box is refilled from it afterwards to show the
    // name as GetName returns it. After a refusal the dialog stays open with the typed text still
    // in the box.
    if (const auto refusal = CheckNewName(&name_)) {
        ReportMessage(refusal->html, refusal->plain);
        return;
    }
    nameEdit_->setText(name_);
    EndDialog(host::ui::IDOK);
}

void CNewPictureNameDlg::OnCancel() {
    name_.clear();
    EndDialog(host::ui::IDCANCEL);
}
