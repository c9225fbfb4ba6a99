/*
 * Asks for the album's password and hands it back in the password field. OnOK ends the dialog only
 * with an entry that is neither blank nor longer than maxLength; otherwise it shows a message and
 * stays open. The caller reads password after DoModal has returned IDOK.
 */
#include "CAlbumPasswordDlg.h"

#include "HtmlMessage.h"
#include "PlayerMessages.h"
#include "ui/DialogControls.h"
#include "ui/TypedTextLimit.h"

#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

CAlbumPasswordDlg::CAlbumPasswordDlg(QWidget* parent)
    : host::ui::Dialog(parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Enter Password"));
    setTemplateSize(194, 53);
    setFixedSize(size());
    placeControl(edit_, IDC_PASSWORD, 7, 9, 180, 14);
    edit_->setEchoMode(QLineEdit::Password);
    host::ui::limitTypedText(edit_, maxLength);
    const auto [ok, close] =
        host::ui::placeButtonRow(this, 32,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 137}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CAlbumPasswordDlg::OnOK() {
    const QString text = edit_->text();
    // Trimming serves this test alone: an entry of spaces is refused, but spaces around a real
    // password are kept.
    if (text.trimmed().isEmpty()) {
        ReportMessage(playermessages::kEnterPassword);
        password.clear();
        edit_->clear();
        return;
    }
    if (text.size() > maxLength) {
        ReportMessage(playermessages::kPasswordTooLong);
        return;
    }
    password = text;
    EndDialog(host::ui::IDOK);
}

void CAlbumPasswordDlg::OnCancel() {
    // Clears the field so that an earlier entry cannot outlive a cancelled dialog.
    password.clear();
    EndDialog(host::ui::IDCANCEL);
}
