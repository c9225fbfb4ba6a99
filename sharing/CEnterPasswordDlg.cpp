/*
 * Asks for an album password and lets the dialog end with IDOK once the typed text passes the
 * checks. OnOK copies the box into password_ and hands it to CheckPasswordEntry, whose refusal is
 * shown while the dialog stays open for another try. Cancelling wipes both the box and password_,
 * and removal of the watched volume takes the same way out after setting a flag for the caller.
 */
#include "CEnterPasswordDlg.h"

#include "HtmlMessage.h"
#include "ui/DialogControls.h"
#include "ui/TypedTextLimit.h"

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

using host::ui::placeControl;

namespace {

constexpr int kLongestPassword = 50;

AlbumMessage withBlanks(const char* text) {
    const QString html = QString::fromLatin1(text);
    return AlbumMessage{html, html + QStringLiteral("    ")};
}

// Compares plain ASCII ranges, so an accented letter such as é is refused although Unicode counts
// it as a letter.
bool isLetterOrDigit(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

} // namespace

std::optional<PasswordRefusal> CheckPasswordEntry(const QString& password) {
    if (password.isEmpty())
        return PasswordRefusal{withBlanks("Please enter password first."), false};
    // Must follow the empty test: all_of is true for an empty text as well, which would then be
    // treated as blanks.
    if (std::all_of(password.begin(), password.end(), [](QChar c) { return c == u' '; }))
        return PasswordRefusal{withBlanks("Please enter password first."), true};
    // Exactly 50 characters pass, 51 are refused.
    if (password.size() > kLongestPassword)
        return PasswordRefusal{withBlanks("Password is too long. Max size is 50 characters."),
                               false};
    if (!std::all_of(password.begin(), password.end(), isLetterOrDigit))
        return PasswordRefusal{withBlanks("Password must include letters and numbers only."),
                               false};
    return std::nullopt;
}

CEnterPasswordDlg::CEnterPasswordDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), edit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Enter Password"));
    setTemplateSize(194, 60);
    setFixedSize(size());
    placeControl(edit_, IDC_PASSWORD, 7, 14, 180, 14);
    edit_->setEchoMode(QLineEdit::Password);
    host::ui::limitTypedText(edit_, kLongestPassword);
    const auto [ok, close] =
        host::ui::placeButtonRow(this, 39,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 137}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CEnterPasswordDlg::OnOK() {
    password_ = edit_->text();
    if (const auto refusal = CheckPasswordEntry(password_)) {
        if (refusal->emptyBox) {
            edit_->clear();
            password_.clear();
        }
        ReportMessage(refusal->message.html, refusal->message.plain);
        return;
    }
    EndDialog(host::ui::IDOK);
}

void CEnterPasswordDlg::OnCancel() {
    password_.clear();
    edit_->clear();
    EndDialog(host::ui::IDCANCEL);
}

void CEnterPasswordDlg::OnWatchedVolumeRemoved() {
    // Set before OnCancel ends the dialog, so the caller can tell removal from the user's own
    // Close.
    closedByRemoval = 1;
    OnCancel();
}
