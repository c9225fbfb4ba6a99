/*
 * Lets the user choose a new size and a turn for one picture, shows the choice on a generated page
 * in the embedded browser, and carries it out on OK. OnInitDialog reads the picture's size, which
 * the resize entries and the page are worked out from. Ticking a box or choosing in the resize or
 * rotate list runs ApplyOkRule and WritePreviewPage, so the OK button and the page follow the
 * controls. OnOK renders the resize first and the turn second, and FinishStep passes the path the
 * first step left to the next one.
 */
#include "CQuickResizeRotateDlg.h"

#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "EditRender.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "PathParts.h"
#include "ResizeRules.h"
#include "ShownNames.h"
#include "TemporaryCopies.h"
#include "gfx/PictureFile.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using host::ui::placeControl;

namespace {

// Callers pass the text twice because a file name has to be escaped in the HTML form but must stay
// as it is in the plain one.
void report(const QString& html, const QString& plain) {
    ReportMessage(html, plain);
}

} // namespace

CQuickResizeRotateDlg::CQuickResizeRotateDlg(QWidget* parent)
    : PictureOptionDialog(parent), qualityList_(new QComboBox(this)),
      resizeBox_(new QCheckBox(QStringLiteral("Resize Picture"), this)),
      rotateBox_(new QCheckBox(QStringLiteral("Rotate Picture"), this)),
      rotateList_(new QComboBox(this)), resizeList_(new QComboBox(this)),
      browser_(new CWebBrowser2(this)) {
    setWindowTitle(QStringLiteral("Quick Resize/Rotate Picture"));
    setTemplateSize(290, 146);
    setFixedSize(size());
    placeControl(browser_, IDC_EXPLORER, 7, 7, 276, 54);
    placeControl(new QLabel(QStringLiteral("Image Quality:"), this), -1, 7, 72, 76, 8);
    placeControl(qualityList_, IDC_QUALITY, 86, 69, 60, 14);
    placeControl(resizeBox_, IDC_RESIZE_BOX, 7, 91, 76, 10);
    placeControl(resizeList_, IDC_RESIZE_LIST, 86, 89, 60, 14);
    placeControl(rotateBox_, IDC_ROTATE_BOX, 7, 109, 76, 10);
    placeControl(rotateList_, IDC_ROTATE_LIST, 86, 107, 90, 14);
    for (QComboBox* list : {qualityList_, resizeList_, rotateList_})
        list->setMaxVisibleItems(12);
    addEndRow(127, {{QStringLiteral("OK"), host::ui::IDOK, 7},
                    {QStringLiteral("Close"), host::ui::IDCANCEL, 233}});

    connect(resizeBox_, &QCheckBox::toggled, this, [this] { OnResizeBox(); });
    connect(rotateBox_, &QCheckBox::toggled, this, [this] { OnRotateBox(); });
    connect(resizeList_, &QComboBox::currentIndexChanged, this, [this] { OnSelectResize(); });
    connect(rotateList_, &QComboBox::currentIndexChanged, this, [this] { OnSelectRotate(); });
    // This connection exists before OnInitDialog fills the list, so the filling already runs
    // OnSelectQuality. The other two lists are filled with their signals blocked.
    connect(qualityList_, &QComboBox::currentIndexChanged, this, [this] { OnSelectQuality(); });
    // The flag is only ever raised here; for an address the guard does not cancel, it keeps the
    // value the browser gave it.
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::QuickResizeRotate, url))
            *cancel = true;
    });
}

QString CQuickResizeRotateDlg::previewPagePath() const {
    return CAppFolders().GetWorkFolder() + kHelpPageName;
}

bool CQuickResizeRotateDlg::OnInitDialog() {
    qualityList_->addItems(QualityListTexts());
    qualityList_->setCurrentIndex(0);
    quality_ = 100;
    resultPath_ = TemporaryCopies::PathFor(picturePath_);
    const QString name = GetFileNamePart(picturePath_);
    const QSize size = host::gfx::pictureSize(picturePath_);
    pictureSize_ = QSize(std::max(0, size.width()), std::max(0, size.height()));
    // One side of 0 makes both 0, so the rest of the dialog sees either a full size or 0 by 0.
    // With both boxes disabled nothing can enable OK, and Close is the way out.
    if (pictureSize_.width() == 0 || pictureSize_.height() == 0) {
        pictureSize_ = QSize(0, 0);
        report(QStringLiteral("Unable to load: ") + HtmlEscape(name),
               QStringLiteral("Unable to load: ") + name);
        resizeBox_->setEnabled(false);
        rotateBox_->setEnabled(false);
    }
    newSize_ = pictureSize_;
    // The last four characters decide, in upper or lower case: "a.JPG" leaves the box as it is,
    // while "a.png" and "a.jpeg" (which ends in "jpeg") disable it. A path of four characters or
    // fewer skips the test.
    if (picturePath_.size() > 4 && picturePath_.right(4).toLower() != QLatin1String(".jpg"))
        rotateBox_->setEnabled(false);
    control(host::ui::IDOK)->setEnabled(false);
    resizeList_->hide();
    rotateList_->hide();
    setWindowTitle(QStringLiteral("Quick Resize/Rotate Picture: ") + ShownName(name));
    WritePreviewPage();
    // The lists are filled when their boxes are ticked; they are made
    // wide enough for their entries now, so the window keeps its size.
    host::ui::growControl(this, resizeList_,
                          host::ui::widthForEntries(resizeList_, PercentListTexts()));
    host::ui::growControl(this, rotateList_,
                          host::ui::widthForEntries(rotateList_, RotateListTexts()));
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CQuickResizeRotateDlg::OnResizeBox() {
    resizeOn_ = resizeBox_->isChecked();
    if (!resizeOn_) {
        resizeList_->hide();
    } else {
        // Clearing and refilling change the current index, which would run OnSelectResize on a
        // list still being filled. With the signals blocked, the page is written once, at the end
        // of this method.
        const QSignalBlocker quiet(resizeList_);
        resizeList_->clear();
        resizeList_->addItems(PercentListTexts());
        resizeList_->setCurrentIndex(0);
        resizeList_->show();
        // The list restarts at entry 0 on each tick, so a size chosen before the box was unticked
        // is dropped here too.
        newSize_ = pictureSize_;
    }
    ApplyOkRule();
    WritePreviewPage();
}

void CQuickResizeRotateDlg::OnRotateBox() {
    rotateOn_ = rotateBox_->isChecked();
    if (!rotateOn_) {
        rotateList_->hide();
    } else {
        // Blocked as in OnResizeBox. The list comes back at entry 0, which does not count as a
        // turn, so ticking the box alone does not enable OK.
        const QSignalBlocker quiet(rotateList_);
        rotateList_->clear();
        rotateList_->addItems(RotateListTexts());
        rotateList_->setCurrentIndex(0);
        rotateList_->show();
    }
    ApplyOkRule();
    WritePreviewPage();
}

void CQuickResizeRotateDlg::OnSelectResize() {
    // A list without a selection reports -1, which is read as entry 0.
    newSize_ = ResizedSize(std::max(0, resizeList_->currentIndex()), pictureSize_);
    ApplyOkRule();
    WritePreviewPage();
}

void CQuickResizeRotateDlg::OnSelectRotate() {
    ApplyOkRule();
    WritePreviewPage();
}

// No page or OK update is needed: the page is built from size and position alone, and a change of
// quality by itself is not a job for OK.
void CQuickResizeRotateDlg::OnSelectQuality() {
    quality_ = QualityOfEntry(qualityList_->currentIndex());
}

// A box counts only when it is ticked and its list is past entry 0. With resize ticked at entry 0
// and rotate ticked at entry 2, OK is enabled and OnOK performs the turn alone.
void CQuickResizeRotateDlg::ApplyOkRule() {
    const bool resize = resizeOn_ && resizeList_->currentIndex() > 0;
    const bool rotate = rotateOn_ && rotateList_->currentIndex() > 0;
    control(host::ui::IDOK)->setEnabled(resize || rotate);
}

void CQuickResizeRotateDlg::WritePreviewPage() {
    // The size is worked out from the list again, because newSize_ keeps its last value when the
    // box is unticked, while the page must then show the picture's own size.
    const QSize shown = resizeOn_
                            ? ResizedSize(std::max(0, resizeList_->currentIndex()), pictureSize_)
                            : pictureSize_;
    const QString position =
        rotateOn_ ? rotateList_->currentText() : QStringLiteral("Original Position");
    const QString page = previewPagePath();
    // The same page file is rewritten on each change, so it has to be written before the browser
    // is sent to it.
    WriteGeneratedPage(page, QuickResizePreviewPage(shown, position))
        .ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
}

// Returns false after showing a message, which makes OnOK skip what remains and end with IDCANCEL.
// On success, source names the file the next step must read: the copy, or the picture itself once
// the copy has replaced it.
bool CQuickResizeRotateDlg::FinishStep(RenderResult rendered, const QString& failure,
                                       bool overwrite, QString* source) {
    if (rendered != RenderResult::Rendered) {
        report(failure, failure + QStringLiteral("    "));
        return false;
    }
    TemporaryCopies::Record(resultPath_, picturePath_);
    *source = resultPath_;
    if (!overwrite)
        return true;
    if (!ReplacePictureWithCopy(picturePath_, resultPath_).ok()) {
        report(failure + QStringLiteral("<p>File is in use by another application."),
               failure + QStringLiteral("   \nFile is in use by another application.    "));
        return false;
    }
    *source = picturePath_;
    return true;
}

void CQuickResizeRotateDlg::OnOK() {
    // Enter reaches OK too; a disabled OK stays out of its reach.
    if (!control(host::ui::IDOK)->isEnabled())
        return;
    // The copy's name is chosen now, so a file that appeared meanwhile is not replaced.
    resultPath_ = TemporaryCopies::PathFor(picturePath_);
    // A picture that is itself one of the program's copies is replaced even when the caller set
    // overwriteOriginal to 0.
    const bool overwrite = overwriteOriginal != 0 || TemporaryCopies::IsOurs(picturePath_);
    QString source = picturePath_;
    bool done = true;
    if (resizeOn_ && resizeList_->currentIndex() > 0) {
        const QSize size = ResizedSize(resizeList_->currentIndex(), pictureSize_);
        // A copy keeps the picture's record only when it takes the picture's place.
        const CameraRecord record = overwrite ? CameraRecord::Kept : CameraRecord::Left;
        done = FinishStep(RenderScaled(picturePath_, resultPath_, size, record, quality_),
                          QStringLiteral("Unable to resize selected picture."), overwrite, &source);
    }
    // The turn reads what the resize left. Without overwriting, that is resultPath_, so
    // RenderTransformed then gets the same path to read and to write. If the resize was not
    // chosen, source is still the picture.
    if (done && rotateOn_ && rotateList_->currentIndex() > 0) {
        const long transformation = TransformationOfEntry(rotateList_->currentIndex());
        done = FinishStep(RenderTransformed(source, resultPath_, transformation),
                          QStringLiteral("Unable to rotate selected picture."), overwrite, &source);
    }
    EndDialog(done ? host::ui::IDOK : host::ui::IDCANCEL);
}
