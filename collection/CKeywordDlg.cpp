/*
 * Lets the user edit one keyword and tells the caller whether it changed. The setters have to be
 * called before the dialog opens, because OnInitDialog copies their values into the caption and
 * the edit box. OnOK cleans the typed text, checks it, and ends the dialog only when CheckKeyword
 * has no refusal; storing the result is left to the caller.
 */
#include "CKeywordDlg.h"

#include "HtmlMessage.h"
#include "NameRules.h"
#include "ShownNames.h"
#include "StorableNames.h"
#include "ui/DialogControls.h"
#include "ui/TypedTextLimit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

constexpr int kEditLimit = 100;

} // namespace

CKeywordDlg::CKeywordDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::File, parent), keywordEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Keyword"));
    setTemplateSize(210, 48);
    setFixedSize(size());
    placeControl(new QLabel(QStringLiteral("Keyword:"), this), -1, 7, 9, 38, 9);
    placeControl(keywordEdit_, IDC_KEYWORD, 46, 7, 157, 14);
    // A keyword read from keywords.ini is shown whole, and OK refuses it.
    host::ui::limitTypedText(keywordEdit_, kEditLimit);
    const auto [ok, help, close] =
        host::ui::placeButtonRow(this, 27,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Help"), IDC_HELP_BUTTON, 80},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 153}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

void CKeywordDlg::SetKeyword(const QString& keyword) {
    keyword_ = keyword;
    openingKeyword_ = keyword;
}

bool CKeywordDlg::OnInitDialog() {
    setWindowTitle(QStringLiteral("Picture: ") + ShownName(pictureName_));
    keywordEdit_->setText(keyword_);
    return true;
}

void CKeywordDlg::OnOK() {
    // A pasted line break would end the keyword's line in keywords.ini and
    // start a line of its own there.
    keyword_ = WithoutControlCharacters(keywordEdit_->text());
    // Puts the cleaned text back in the box, so that after a refusal the user sees exactly what
    // was checked.
    keywordEdit_->setText(keyword_);
    if (const auto refusal = CheckKeyword(keyword_)) {
        ReportMessage(refusal->html, refusal->plain);
        // The dialog stays open for another try, and keywordChanged is not touched.
        return;
    }
    // Compared with the keyword at opening, not with the last try: from "cat", typing "Cat" gives
    // 1, and going back to "cat" before OK gives 0.
    keywordChanged = keyword_ != openingKeyword_ ? 1 : 0;
    EndDialog(host::ui::IDOK);
}

void CKeywordDlg::OnCancel() {
    // An empty keyword after OK means removal, so the caller has to tell Close apart by the
    // dialog's result or by keywordChanged, which stays 0 here.
    keyword_.clear();
    EndDialog(host::ui::IDCANCEL);
}

void CKeywordDlg::OnHelp() {
    ShowHelpPage(QStringLiteral("Picture Keywords"),
                 {{QStringLiteral("black"),
                   QStringLiteral("By assigning keywords to your pictures you would be able to "
                                  "search your picture collection by keywords. For example, if "
                                  "you assign \"cat\" as a keyword to all your cat pictures, you "
                                  "would be able to search for cat pictures only.")},
                  {QStringLiteral("red"),
                   QStringLiteral("Tip: To remove a keyword, delete it and press the OK button.")}},
                 900, 280);
}
