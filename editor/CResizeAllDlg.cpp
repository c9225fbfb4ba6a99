/*
 * Resizes a whole list of pictures by one percentage at one JPEG quality. The two lists set the
 * size shown on the preview page and the quality; OK hands the chosen entry, the quality and
 * inputList to a ResizeAllRun and collects its results one at a time, stepping the popup and
 * pumping messages in between. Because pumping lets other events in, resizing_ keeps OnOK,
 * OnCancel and a drive removal from ending the dialog under the run, and driveGone_ carries the
 * removal over to the loop's end.
 */
#include "CResizeAllDlg.h"

#include "CAppFolders.h"
#include "CProgressPopupWnd.h"
#include "CWebBrowser2.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "PathParts.h"
#include "ResizeAllRun.h"
#include "WaitCursor.h"
#include "gfx/PictureFile.h"
#include "ui/DialogControls.h"
#include "ui/TextFitting.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using host::ui::placeControl;

CResizeAllDlg::CResizeAllDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), qualityList_(new QComboBox(this)),
      percentList_(new QComboBox(this)), browser_(new CWebBrowser2(this)) {
    setWindowTitle(QStringLiteral("Resize All"));
    setTemplateSize(280, 104);
    setFixedSize(size());
    placeControl(browser_, IDC_EXPLORER, 7, 7, 266, 34);
    placeControl(new QLabel(QStringLiteral("Image Quality:"), this), -1, 7, 52, 76, 8);
    placeControl(qualityList_, IDC_QUALITY, 86, 49, 60, 14);
    placeControl(new QLabel(QStringLiteral("Resize To:"), this), -1, 7, 70, 76, 8);
    placeControl(percentList_, IDC_PERCENT, 86, 67, 60, 14);
    for (QComboBox* list : {qualityList_, percentList_})
        list->setMaxVisibleItems(12);
    const auto [resize, close] =
        host::ui::placeButtonRow(this, 85,
                                 {{QStringLiteral("Resize All"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 223}});
    connect(resize, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(percentList_, &QComboBox::currentIndexChanged, this, [this] { OnSelectPercent(); });
    connect(qualityList_, &QComboBox::currentIndexChanged, this, [this] { OnSelectQuality(); });
    // The guard only ever sets the flag: a page it lets through leaves *cancel as it was.
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::ResizeAll, url))
            *cancel = true;
    });
}

QString CResizeAllDlg::previewPagePath() const {
    return CAppFolders().GetWorkFolder() + kHelpPageName;
}

bool CResizeAllDlg::OnInitDialog() {
    {
        // Adding items to an empty combo box selects the first one and signals the change.
        // Unblocked, that would run OnSelectPercent before the picture is measured.
        const QSignalBlocker quietQuality(qualityList_);
        const QSignalBlocker quietPercent(percentList_);
        qualityList_->addItems(QualityListTexts());
        qualityList_->setCurrentIndex(0);
        percentList_->addItems(PercentListTexts());
        percentList_->setCurrentIndex(0);
    }
    // Set by hand, since the blocked signals keep OnSelectQuality from running for entry 0.
    quality_ = 100;
    const QSize size = host::gfx::pictureSize(picturePath_);
    // Negative sides become 0, so the one test below covers them too.
    pictureSize_ = QSize(std::max(0, size.width()), std::max(0, size.height()));
    // The dialog stays open after this message: the picture is measured only for the preview, and
    // the run works from inputList.
    if (pictureSize_.width() == 0 || pictureSize_.height() == 0) {
        const QString name = GetFileNamePart(picturePath_);
        ReportMessage(QStringLiteral("Unable to load: ") + HtmlEscape(name),
                      QStringLiteral("Unable to load: ") + name);
    }
    newSize_ = pictureSize_;
    // Entry 0 is selected and means no resizing; OnSelectPercent enables the button for the other
    // entries.
    control(host::ui::IDOK)->setEnabled(false);
    WritePreviewPage();
    host::ui::fitControlsToTheirTexts(this);
    return true;
}

void CResizeAllDlg::OnSelectPercent() {
    // With nothing selected the index is -1; it counts as entry 0, which keeps the button
    // disabled.
    const int entry = std::max(0, percentList_->currentIndex());
    // This size feeds the preview only. The run is given the entry itself, not a size worked out
    // from this one picture.
    newSize_ = ResizedSize(entry, pictureSize_);
    WritePreviewPage();
    control(host::ui::IDOK)->setEnabled(entry != 0);
}

void CResizeAllDlg::OnSelectQuality() {
    quality_ = QualityOfEntry(qualityList_->currentIndex());
}

void CResizeAllDlg::WritePreviewPage() {
    const QString page = previewPagePath();
    WriteGeneratedPage(page, ResizeAllPreviewPage(newSize_)).ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
}

void CResizeAllDlg::OnOK() {
    // Enter reaches OK too; a disabled "Resize All" stays out of its reach,
    // and so does a second press while the loop pumps.
    if (!control(host::ui::IDOK)->isEnabled() || resizing_)
        return;
    const int entry = percentList_->currentIndex();
    stoppedEarly_ = false;
    if (entry >= 1) {
        WaitCursor wait;
        // Set before the popup exists and the first message is pumped, so a Close or a removal
        // arriving from then on finds it.
        resizing_ = true;
        ResizeAllRun run(entry, quality_, replaceOriginals != 0);
        CProgressPopupWnd popup;
        popup.SetResizedCaption(true);
        const bool shown = popup.Create(this, QStringLiteral("Orvane"), true);
        if (shown) {
            popup.SetRange(0, int(inputList.size()), 1);
            popup.SetText(QStringLiteral("Resizing all pictures. Please wait..."));
        }
        // The pictures are worked on several at once, and finished here one
        // by one in the list's order: each step, message and pump comes
        // after its picture, as in a loop over one picture at a time.
        run.Start(inputList);
        ResizeStepResult result;
        // The index serves only to tell the last picture from the others; FinishNext alone decides
        // when the loop ends.
        for (qsizetype i = 0; run.FinishNext(&result); ++i) {
            if (result == ResizeStepResult::NotReplaced) {
                ReportMessage(QStringLiteral("Unable to resize selected picture.<p>File is in use "
                                             "by another application."),
                              QStringLiteral("Unable to resize selected picture.   \nFile is in "
                                             "use by another application.    "));
            }
            bool stop = false;
            if (shown) {
                popup.StepIt();
                // Without a popup nothing is pumped here and stop stays false, so only driveGone_
                // can end the run early.
                stop = popup.PeekAndPump(true);
            }
            // Of 5 pictures, a stop at index 3 gives 4 < 5 and halts the run; at index 4 nothing
            // is left to stop, so the run counts as complete. The loop is not broken off: it goes
            // on until FinishNext returns false.
            if ((stop || driveGone_) && i + 1 < inputList.size()) {
                // The pictures in hand after this one are left as they were.
                run.Stop();
                stoppedEarly_ = true;
            }
        }
        popup.DestroyWindow();
        // Appended, so results from an earlier use of this object stay in front.
        resizedList += run.resizedList;
        failedList += run.failedList;
        // Must be cleared before the OnCancel below, which otherwise returns without closing the
        // dialog.
        resizing_ = false;
    }
    // SetFileList appends, so a list left here would be resized again with the next one.
    inputList.clear();
    // A drive that went while the loop ran ends the dialog as its removal
    // would have, now that nothing works on the pictures any more.
    if (driveGone_) {
        OnCancel();
        return;
    }
    // A run stopped by the user ends with IDOK as well; stoppedEarly() tells the caller the
    // difference.
    EndDialog(host::ui::IDOK);
}

void CResizeAllDlg::OnCancel() {
    if (resizing_)
        return;
    inputList.clear();
    EndDialog(host::ui::IDCANCEL);
}

void CResizeAllDlg::OnWatchedVolumeRemoved() {
    // Closing is put off: OnOK looks at the flag after each picture and closes the dialog after
    // the loop.
    if (resizing_) {
        driveGone_ = true;
        return;
    }
    OnCancel();
}
