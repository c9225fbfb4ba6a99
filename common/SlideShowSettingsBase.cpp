/*
 * Builds the dialog and keeps three things in step: the number in a hidden edit, the seconds
 * member and the preview page. The up-down control has that edit as its buddy; once the dialog is
 * initialised, each change of the edit's text updates the seconds, rewrites the page and sends the
 * browser to it again. OK takes its number from the edit, not from the member.
 */
#include "SlideShowSettingsBase.h"

#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "SmallDialogPages.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"
#include "ui/UpDownControl.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

constexpr int kFewestSeconds = 3;
constexpr int kMostSeconds = 60;

} // namespace

SlideShowSettingsBase::SlideShowSettingsBase(const Layout& layout, QWidget* parent)
    : CWatchingDialog(layout.removalTest, parent),
      spin_(new host::ui::UpDownControl(Qt::Horizontal, this)), browser_(new CWebBrowser2(this)),
      secondsEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Slide Show Settings"));
    setTemplateSize(layout.templateWidth, 85);
    // Freezes the current size, so it has to come after setTemplateSize.
    setFixedSize(size());
    placeControl(browser_, IDC_EXPLORER, 7, 7, layout.browserWidth, 45);
    placeControl(secondsEdit_, layout.secondsId, 62, 65, 28, 13);
    secondsEdit_->setReadOnly(true);
    secondsEdit_->setAlignment(Qt::AlignCenter);
    // The validator does not hold back setText, and its 0 to 999 is wider than what OnOK accepts,
    // so the range check there is still needed.
    secondsEdit_->setValidator(new QIntValidator(0, 999, secondsEdit_));
    secondsEdit_->hide();
    placeControl(spin_, layout.spinId, layout.spinX, 64, 106, 14);
    spin_->SetBuddy(secondsEdit_);
    const auto [ok, close] =
        host::ui::placeButtonRow(this, 64,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, layout.closeX}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(secondsEdit_, &QLineEdit::textChanged, this, [this] { OnChangeSeconds(); });
    // Copied because the handler outlives the constructor call, while layout is only a reference.
    const PageOwner owner = layout.pageOwner;
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this,
            [owner](const QString& url, bool* cancel) {
                if (PageGuardCancels(owner, url))
                    *cancel = true;
            });
}

bool SlideShowSettingsBase::OnInitDialog() {
    spin_->SetRange(kFewestSeconds, kMostSeconds);
    spin_->SetPos(0);
    seconds = OpeningSeconds();
    // Up to here OnChangeSeconds returns at once, so setting the range and position cannot write a
    // page before the opening seconds are known.
    ready_ = 1;
    WritePreviewPage();
    secondsEdit_->setText(QString::number(seconds));
    return true;
}

void SlideShowSettingsBase::OnChangeSeconds() {
    if (!ready_)
        return;
    const int position = spin_->GetPos();
    // A position of 0 counts as 3, so the preview does not show 0 seconds.
    seconds = position == 0 ? kFewestSeconds : position;
    WritePreviewPage();
}

void SlideShowSettingsBase::WritePreviewPage() {
    const QString page = PreviewPagePath();
    WriteGeneratedPage(page, SlideShowPreviewPage(seconds)).ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
}

void SlideShowSettingsBase::OnOK() {
    bool number = false;
    const int value = secondsEdit_->text().toInt(&number);
    // An empty text, 2 or 61 brings the warning and leaves the dialog open; 3 and 60 pass.
    if (!number || value < kFewestSeconds || value > kMostSeconds) {
        host::ui::messageBox(QStringLiteral("Please enter an integer between %1 and %2.")
                                 .arg(kFewestSeconds)
                                 .arg(kMostSeconds),
                             QStringLiteral("Orvane"), host::ui::MessageIcon::Warning);
        return;
    }
    seconds = value;
    EndDialog(host::ui::IDOK);
}

void SlideShowSettingsBase::OnCancel() {
    seconds = kFewestSeconds;
    EndDialog(host::ui::IDCANCEL);
}
