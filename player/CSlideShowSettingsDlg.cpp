#include "CSlideShowSettingsDlg.h"

#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "PlayerFolders.h"
#include "SmallDialogPages.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"
#include "ui/UpDownControl.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

CSlideShowSettingsDlg::CSlideShowSettingsDlg(QWidget* parent)
    : host::ui::Dialog(parent), spin_(new host::ui::UpDownControl(Qt::Horizontal, this)),
      browser_(new CWebBrowser2(this)), secondsEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Slide Show Settings"));
    setTemplateSize(304, 85);
    setFixedSize(size());
    placeControl(browser_, IDC_EXPLORER, 7, 7, 290, 45);
    placeControl(secondsEdit_, IDC_SECONDS, 62, 65, 28, 13);
    secondsEdit_->setReadOnly(true);
    secondsEdit_->setValidator(new QIntValidator(0, 999, secondsEdit_));
    secondsEdit_->hide();
    placeControl(spin_, IDC_SPIN, 99, 64, 106, 14);
    spin_->SetBuddy(secondsEdit_);
    auto* ok =
        placeControl(new QPushButton(QStringLiteral("OK"), this), host::ui::IDOK, 7, 64, 50, 14);
    ok->setDefault(true);
    auto* close = placeControl(new QPushButton(QStringLiteral("Close"), this), host::ui::IDCANCEL,
                               247, 64, 50, 14);
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(secondsEdit_, &QLineEdit::textChanged, this, [this] { OnChangeSeconds(); });
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::PlayerSlideShowSettings, url))
            *cancel = true;
    });
}

bool CSlideShowSettingsDlg::OnInitDialog() {
    spin_->SetRange(3, 60);
    seconds = 3;
    ready_ = 1;
    versionName = WindowsVersionName();
    if (screensaverMode)
        seconds = ReadScreensaverSeconds(versionName);
    spin_->SetPos(seconds);
    WritePreviewPage();
    secondsEdit_->setText(QString::number(seconds));
    return true;
}

void CSlideShowSettingsDlg::OnChangeSeconds() {
    if (!ready_)
        return;
    const int position = spin_->GetPos();
    seconds = position == 0 ? 3 : position;
    WritePreviewPage();
}

void CSlideShowSettingsDlg::WritePreviewPage() {
    const QString page = PageFolder(screensaverMode != 0, versionName) + kHelpPageName;
    WriteGeneratedPage(page, SlideShowPreviewPage(seconds));
    browser_->Navigate(page);
}

void CSlideShowSettingsDlg::OnOK() {
    bool number = false;
    const int value = secondsEdit_->text().toInt(&number);
    if (!number || value < 3 || value > 60) {
        host::ui::messageBox(QStringLiteral("Please enter an integer between 3 and 60."),
                             QStringLiteral("Orvane"), host::ui::MessageIcon::Warning);
        return;
    }
    seconds = value;
    EndDialog(host::ui::IDOK);
}

void CSlideShowSettingsDlg::OnCancel() {
    seconds = 3;
    EndDialog(host::ui::IDCANCEL);
}
