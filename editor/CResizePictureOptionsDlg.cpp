/*
 * Lets the user choose a picture's new size, as a percentage or as a typed width and height, with
 * a preview page that is rewritten at each change. The public fields carry the choice in and out,
 * and the controls are kept in step with them: TakeSides reads the two edits into height and
 * width, ShowSides writes them back, and ApplySelectionRule turns the list's entry into percent
 * and decides whether Resize is enabled. The custom box switches between the two ways and starts
 * again from the picture's own size.
 */
#include "CResizePictureOptionsDlg.h"

#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "DataExchange.h"
#include "HtmlMessage.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "ResizeOptions.h"
#include "gfx/PictureFile.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

// The range the class library checks before the dialog's own limits.
constexpr int kLargestExchanged = 100000;

void reportLimit(const QString& message) {
    ReportMessage(message, message + QStringLiteral("    "));
}

} // namespace

CResizePictureOptionsDlg::CResizePictureOptionsDlg(QWidget* parent)
    : PictureOptionDialog(parent), customBox_(new QCheckBox(this)),
      percentList_(new QComboBox(this)), browser_(new CWebBrowser2(this)),
      heightEdit_(new QLineEdit(this)), widthEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Resize Picture Options"));
    setTemplateSize(295, 114);
    setFixedSize(size());
    placeControl(browser_, IDC_EXPLORER, 7, 7, 281, 40);
    placeControl(customBox_, IDC_CUSTOM_SIZE, 7, 56, 90, 10);
    customBox_->setText(QStringLiteral("custom picture size"));
    placeControl(percentList_, IDC_PERCENT, 7, 74, 70, 14);
    percentList_->setMaxVisibleItems(12);
    placeControl(new QLabel(QStringLiteral("Picture Width:"), this), -1, 110, 57, 60, 8);
    placeControl(widthEdit_, IDC_WIDTH, 172, 55, 40, 14);
    placeControl(new QLabel(QStringLiteral("Picture Height:"), this), -1, 110, 76, 60, 8);
    placeControl(heightEdit_, IDC_HEIGHT, 172, 74, 40, 14);
    const auto [resize, restore, close] =
        addEndRow(94, {{QStringLiteral("Resize"), IDC_RESIZE, 7, 60},
                       {QStringLiteral("Restore Size"), IDC_RESTORE_SIZE, 117, 60},
                       {QStringLiteral("Close"), IDC_CLOSE, 228, 60}});

    connect(restore, &QPushButton::clicked, this, [this] { OnRestoreSize(); });
    // This signal also comes when code changes the box, which is why OnInitDialog ticks it
    // quietly: OnCustomSize would reset the sides.
    connect(customBox_, &QCheckBox::toggled, this, [this] { OnCustomSize(); });
    // Sent for a user's pick only, so code that calls setCurrentIndex has to call
    // ApplySelectionRule itself.
    connect(percentList_, &QComboBox::activated, this, [this] { OnSelectPercent(); });
    // Not sent for setText, so ShowSides can rewrite the edits from within OnChangeSide without
    // calling it again.
    connect(widthEdit_, &QLineEdit::textEdited, this, [this] { OnChangeSide(); });
    connect(heightEdit_, &QLineEdit::textEdited, this, [this] { OnChangeSide(); });
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::ResizePictureOptions, url))
            *cancel = true;
    });
}

QString CResizePictureOptionsDlg::previewPagePath() const {
    return CAppFolders().GetWorkFolder() + kHelpPageName;
}

bool CResizePictureOptionsDlg::OnInitDialog() {
    if (customSize) {
        host::ui::setCheckedQuietly(customBox_, true);
        // A custom size leaves the percentage unused; 100 is its neutral value, as in
        // OnCustomSize.
        percent = 100;
        percentList_->clear();
        percentList_->setEnabled(false);
        widthEdit_->setEnabled(true);
        heightEdit_->setEnabled(true);
    } else {
        widthEdit_->setEnabled(false);
        heightEdit_->setEnabled(false);
        FillPercentList();
        // The list starts at 1 percent, so 100 percent is at index 99.
        percentList_->setCurrentIndex(percent - 1);
        ApplySelectionRule();
    }
    if (!picturePath_.isEmpty()) {
        const QSize picture = host::gfx::pictureSize(picturePath_);
        // A picture that cannot be measured leaves the caller's sizes in place and disables both
        // buttons; the dialog still opens.
        if (picture.width() < 1 || picture.height() < 1) {
            control(IDC_RESTORE_SIZE)->setEnabled(false);
            control(IDC_RESIZE)->setEnabled(false);
        } else {
            // The measured size replaces the caller's, both in the edits and as the base of the
            // percentages.
            height = pictureHeight = picture.height();
            width = pictureWidth = picture.width();
        }
    }
    ShowSides();
    // ApplySelectionRule may already have written a page, but from the sizes known before the
    // picture was measured.
    WritePreviewPage();
    if (fileMode) {
        control(IDC_RESTORE_SIZE)->hide();
        if (percent == 100 && !customSize)
            control(IDC_RESIZE)->setEnabled(false);
    }
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CResizePictureOptionsDlg::FillPercentList() {
    percentList_->clear();
    // Here the entry is the percentage itself; in ApplySelectionRule it is the index, one lower.
    for (int entry = 1; entry <= kLargestPercent; ++entry)
        percentList_->addItem(QString::number(entry) + u'%');
}

void CResizePictureOptionsDlg::ApplySelectionRule() {
    const int entry = percentList_->currentIndex();
    // Index 49 gives 50 percent.
    percent = entry + 1;
    ResizeChoice choice;
    choice.customSize = customSize != 0;
    choice.fileMode = fileMode != 0;
    control(IDC_RESIZE)->setEnabled(ResizeAllowed(choice, entry));
    WritePreviewPage();
}

void CResizePictureOptionsDlg::OnSelectPercent() {
    ApplySelectionRule();
}

bool CResizePictureOptionsDlg::TakeSides() {
    // The height is read first, and the width is not read when that fails. This range is wider
    // than the 1 to 10000 of a custom side, which LimitCustomSide applies afterwards.
    return ExchangeInteger(heightEdit_, 0, kLargestExchanged, &height) &&
           ExchangeInteger(widthEdit_, 0, kLargestExchanged, &width);
}

void CResizePictureOptionsDlg::ShowSides() {
    widthEdit_->setText(QString::number(width));
    heightEdit_->setText(QString::number(height));
}

void CResizePictureOptionsDlg::OnCustomSize() {
    // The result can be ignored, as both sides are set from the picture just below.
    TakeSides();
    customSize = customBox_->isChecked() ? 1 : 0;
    height = pictureHeight;
    width = pictureWidth;
    percent = 100;
    ShowSides();
    if (!customSize) {
        percentList_->setEnabled(true);
        FillPercentList();
        // Index 99 is 100 percent, matching the value set above; ApplySelectionRule then decides
        // again whether Resize is enabled.
        percentList_->setCurrentIndex(99);
        ApplySelectionRule();
        widthEdit_->setEnabled(false);
        heightEdit_->setEnabled(false);
    } else {
        percentList_->clear();
        percentList_->setEnabled(false);
        widthEdit_->setEnabled(true);
        heightEdit_->setEnabled(true);
        // A custom size may be confirmed in either mode, so this lifts a block that 100 percent
        // has put on the button.
        control(IDC_RESIZE)->setEnabled(true);
    }
    WritePreviewPage();
}

void CResizePictureOptionsDlg::OnChangeSide() {
    TakeSides();
    // Each side is corrected in its field and reported separately, so two sides out of range give
    // two messages. ShowSides then puts the corrected values into the edits.
    for (int* side : {&width, &height}) {
        const LimitedValue limited = LimitCustomSide(*side);
        if (!limited.message.isEmpty())
            reportLimit(limited.message);
        *side = limited.value;
    }
    WritePreviewPage();
    ShowSides();
}

void CResizePictureOptionsDlg::WritePreviewPage() {
    ResizeChoice choice;
    choice.width = width;
    choice.height = height;
    choice.percent = percent;
    choice.customSize = customSize != 0;
    choice.fileMode = fileMode != 0;
    choice.picture = QSize(pictureWidth, pictureHeight);
    const QString page = previewPagePath();
    WriteGeneratedPage(page, ResizePreviewPage(choice)).ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
}

void CResizePictureOptionsDlg::OnOK() {
    // Enter reaches OK too; a disabled Resize stays out of its reach.
    if (!control(IDC_RESIZE)->isEnabled())
        return;
    // When a side cannot be read the dialog stays open for another try.
    if (!TakeSides())
        return;
    if (customSize) {
        // Unlike OnChangeSide, this corrects nothing: the loop works on copies, and the first side
        // out of range keeps the dialog open.
        for (int side : {width, height}) {
            const LimitedValue limited = LimitCustomSide(side);
            if (!limited.message.isEmpty()) {
                reportLimit(limited.message);
                return;
            }
        }
    } else {
        // Takes the percentage from the list once more, so that the size below belongs to the
        // entry now selected. The sides read by TakeSides are replaced by it.
        ApplySelectionRule();
        const QSize size = PercentOfPicture(percent, QSize(pictureWidth, pictureHeight));
        width = size.width();
        height = size.height();
    }
    ShowSides();
    EndDialog(host::ui::IDOK);
}

void CResizePictureOptionsDlg::OnRestoreSize() {
    // Ends with IDOK, so the caller sees a confirmed 100 percent without a custom size; width and
    // height keep their last values.
    percent = 100;
    customSize = 0;
    EndDialog(host::ui::IDOK);
}

void CResizePictureOptionsDlg::OnCancel() {
    // The fields are reset on cancelling too, so a caller that wants to keep its earlier choice
    // must look at the dialog's result before reading them.
    percent = 100;
    customSize = 0;
    EndDialog(host::ui::IDCANCEL);
}
