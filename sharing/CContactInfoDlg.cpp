/*
 * Lets the user edit one contact's name and e-mail address. The caller's strings go from the
 * members into the boxes when the window opens, and Save copies the boxes back and checks them. A
 * refusal shows its message and keeps the window open, while accepted fields end the dialog with
 * IDOK. Callers read the getters after the dialog has ended.
 */
#include "CContactInfoDlg.h"

#include "EmailRules.h"
#include "HtmlMessage.h"
#include "ui/DialogControls.h"
#include "ui/TypedTextLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

CContactInfoDlg::CContactInfoDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::File, parent), emailEdit_(new QLineEdit(this)),
      nameEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Contact Information"));
    setTemplateSize(206, 66);
    setFixedSize(size());
    placeControl(new QLabel(QStringLiteral("Name:"), this), -1, 7, 10, 30, 8);
    placeControl(nameEdit_, IDC_NAME, 40, 7, 159, 14);
    placeControl(new QLabel(QStringLiteral("Email:"), this), -1, 7, 28, 30, 8);
    placeControl(emailEdit_, IDC_EMAIL, 40, 25, 159, 14);
    // A contact read from contacts.ini is shown whole and refused at Save.
    host::ui::limitTypedText(nameEdit_, kLongestContactField);
    host::ui::limitTypedText(emailEdit_, kLongestContactField);
    // The buttons come back in the order of the list, so Save must stay its first entry.
    const auto [save, close] =
        host::ui::placeButtonRow(this, 45,
                                 {{QStringLiteral("Save"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 149}});
    // The keys move down the window as it reads, whatever order the members keep.
    setTabOrder(nameEdit_, emailEdit_);
    setTabOrder(emailEdit_, save);
    setTabOrder(save, close);
    connect(save, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CContactInfoDlg::ControlsToMembers() {
    name_ = nameEdit_->text();
    email_ = emailEdit_->text();
}

void CContactInfoDlg::MembersToControls() {
    nameEdit_->setText(name_);
    emailEdit_->setText(email_);
}

bool CContactInfoDlg::OnInitDialog() {
    MembersToControls();
    return true;
}

void CContactInfoDlg::OnOK() {
    ControlsToMembers();
    // The check reads the members, so they must be filled first. After a refusal they keep the
    // refused text until the next Save or Close.
    if (const auto refusal = CheckContactFields(name_, email_)) {
        ReportMessage(*refusal);
        return;
    }
    MembersToControls();
    EndDialog(host::ui::IDOK);
}

void CContactInfoDlg::OnCancel() {
    // Clearing both means that a caller who reads the getters after Close gets empty strings, not
    // the old contact or a refused entry.
    name_.clear();
    email_.clear();
    EndDialog(host::ui::IDCANCEL);
}
