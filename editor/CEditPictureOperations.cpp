// The Edit Picture window's picture operations: the five value boxes, the
// filters, black and white, crop, resize and rotate. Each renders from the
// working copy into the temp file and commits the result. (Text, watermark,
// red eye, panorama and the views are in CEditPictureTools.cpp.)

#include "CEditPictureDlg.h"
#include "CResizePictureOptionsDlg.h"
#include "HtmlMessage.h"
#include "WaitCursor.h"
#include "gfx/PictureFile.h"
#include "options/CCropOptionsDlg.h"
#include "options/CFilterStrengthDlg.h"
#include "options/CRotatePictureOptionsDlg.h"
#include "ui/UpDownControl.h"

#include <QLineEdit>

namespace {

using Box = CEditPictureDlg::ValueBox;

// Turns each editing command into a render to the temp file followed by Commit, which puts that
// file in place of the working copy and updates the undo state, the change count and the display.
// The buttons go through RenderAndCommit, which also closes any run of value changes. The value
// boxes go through ApplyValueBox, which can render from the undo copy instead, so that a run in
// one box counts as one edit. valueRun_, stepped_ and undoAvailable_ link the two routes: they
// decide which file the next value is applied to and which boxes an Undo takes back.
const QString kEnhanceFailed = QStringLiteral("Unable to enhance picture.");
const QString kAdjustmentFailed = QStringLiteral("Unable to save your adjustment.");

// The window's messages: the plain form is the text and four blanks.
void report(const QString& text) {
    if (!text.isEmpty())
        ReportMessage(text, text + QStringLiteral("    "));
}

// The boxes that change together: the three colour offsets are one
// operation, applied at once.
std::vector<Box> boxesOf(Box box) {
    if (box == Box::Brightness || box == Box::Contrast)
        return {box};
    // The first entry also names the run in valueRun_. A change to red and then one to green are
    // both known as Blue, so they continue one run.
    return {Box::Blue, Box::Green, Box::Red};
}

// The ranges the boxes hold.
bool inRange(Box box, int value) {
    // Both ends are included: contrast takes -100 and 100 and refuses 101.
    const int limit = box == Box::Contrast ? 100 : 255;
    return value >= -limit && value <= limit;
}

} // namespace

void CEditPictureDlg::OnValueChange(ValueBox box) {
    if (box == ValueBox::Contrast)
        OnContrastChange();
    else if (box == ValueBox::Brightness)
        OnBrightnessChange();
    else
        OnColorChange();
}

void CEditPictureDlg::OnContrastChange() {
    ApplyValueBox(ValueBox::Contrast, QStringLiteral("Contrast range: -100 to 100."),
                  [this](const PixelView& pixels) { ApplyContrast(pixels, value(Box::Contrast)); });
}

void CEditPictureDlg::OnBrightnessChange() {
    ApplyValueBox(
        ValueBox::Brightness, QStringLiteral("Brightness range: -255 to 255."),
        [this](const PixelView& pixels) { ApplyBrightness(pixels, value(Box::Brightness)); });
}

void CEditPictureDlg::OnColorChange() {
    // Red stands for all three colours here, and the range message is empty because ApplyValueBox
    // has one for each colour.
    ApplyValueBox(ValueBox::Red, QString(), [this](const PixelView& pixels) {
        ApplyColorOffsets(pixels, value(Box::Red), value(Box::Green), value(Box::Blue));
    });
}

void CEditPictureDlg::ApplyValueBox(ValueBox box, const QString& rangeMessage,
                                    const std::function<void(const PixelView&)>& operation) {
    if (!ready_)
        return;
    const std::vector<Box> boxes = boxesOf(box);
    // Taken before ReadBoxes overwrites values_; if this change starts a run, these are the
    // numbers Undo puts back.
    const std::array<int, kValueBoxCount> before = values_;
    // A failed read is acted on after the range checks, so that this box's own range message is
    // still given. Either way nothing is rendered.
    const bool read = ReadBoxes();
    if (boxes.size() == 1) {
        if (!inRange(box, value(box))) {
            report(rangeMessage);
            return;
        }
    } else {
        const std::pair<Box, const char*> colours[] = {
            {Box::Red, "Saturation red range: -255 to 255."},
            {Box::Green, "Saturation green range: -255 to 255."},
            {Box::Blue, "Saturation blue range: -255 to 255."},
        };
        // All three are checked whichever colour changed, since all three are applied together;
        // the first one out of range is reported.
        for (const auto& [colour, message] : colours) {
            if (!inRange(colour, value(colour))) {
                report(QString::fromLatin1(message));
                return;
            }
        }
    }
    if (!read)
        return;

    WaitCursor wait;
    // The later changes of one box's run start again from the picture as it
    // was before the run, which the undo copy holds: typing "100" applies
    // 100 once, not 1, then 10, then 100 on top of each other.
    const bool continuing = valueRun_ == boxes.front() && undoAvailable_;
    const RenderResult rendered = RenderPixels(continuing ? paths_.undoCopy : paths_.workingCopy,
                                               paths_.temp, [&operation](const PixelView& pixels) {
                                                   operation(pixels);
                                                   return true;
                                               });
    if (rendered != RenderResult::Rendered) {
        report(kEnhanceFailed);
        ShowValues();
        return;
    }
    // A continuing run must keep the undo copy. Going from 0 to 1 to 10, the first commit stores
    // the picture at 0; refreshing it at the second would store the picture at 1, and both the
    // next value and Undo would start from there.
    if (Commit(continuing ? UndoRefresh::Keep : UndoRefresh::Refresh, kAdjustmentFailed) &&
        !continuing) {
        // Undo takes the whole run back, and the boxes with it.
        stepped_.fill(false);
        for (Box changed : boxes) {
            oldValues_[size_t(changed)] = before[size_t(changed)];
            stepped_[size_t(changed)] = true;
        }
        // Without an undo copy there is nothing to start again from, so no run is opened and the
        // next value is applied to the working copy.
        if (undoAvailable_)
            valueRun_ = boxes.front();
    }
    ShowValues();
}

// Returns false only when the working copy was not replaced. A temp file that could not be removed
// is reported, but the picture has changed, so the commit counts as done.
bool CEditPictureDlg::Commit(UndoRefresh refresh, const QString& commitFailure) {
    const CommitResult result = CommitRenderedFile(paths_, refresh);
    if (!result.replaced.ok()) {
        report(commitFailure);
        return false;
    }
    // A change within a run leaves the count alone: 1, 10 and 100 typed in one box add 1 in all,
    // matching the 1 that Undo takes off.
    if (refresh == UndoRefresh::Refresh) {
        undoAvailable_ = result.undoRefreshed;
        ++committedChanges_;
    }
    if (!result.tempRemoved)
        report(commitFailure);
    RedrawPictureArea();
    UpdateCaptionInfo();
    modified_ = true;
    return true;
}

// After this the next value change renders from the working copy and refreshes the undo copy, and
// an Undo before it moves no box.
void CEditPictureDlg::EndValueRun() {
    valueRun_.reset();
    stepped_.fill(false);
}

bool CEditPictureDlg::RenderAndCommit(
    const std::function<RenderResult(const QString& source)>& render, const QString& renderFailure,
    const QString& noEncoder, const QString& commitFailure) {
    const RenderResult rendered = render(paths_.workingCopy);
    if (rendered == RenderResult::NoEncoder) {
        report(noEncoder);
        return false;
    }
    if (rendered == RenderResult::Failed) {
        report(renderFailure);
        return false;
    }
    // A failure up to here leaves the value run open, which is right because neither the working
    // copy nor the run has changed.
    if (!Commit(UndoRefresh::Refresh, commitFailure))
        return false;
    // The undo copy now holds the picture from before this operation. After brightness 40 and a
    // rotation, brightness 50 taken as part of the old run would render from that copy and lose
    // the rotation.
    EndValueRun();
    return true;
}

void CEditPictureDlg::OnBlackAndWhite() {
    WaitCursor wait;
    RenderAndCommit(
        [this](const QString& source) {
            return RenderPixels(source, paths_.temp, [](const PixelView& pixels) {
                ApplyGrayscale(pixels);
                return true;
            });
        },
        kEnhanceFailed, kEnhanceFailed, kAdjustmentFailed);
}

void CEditPictureDlg::OnSharpen() {
    // Lowest, highest and preset strength: the dialog offers 9 to 50 and starts at 25.
    ApplyFilter(9, 50, 25, &SharpenKernel);
}

void CEditPictureDlg::OnSmooth() {
    ApplyFilter(1, 50, 5, &SmoothKernel);
}

void CEditPictureDlg::ApplyFilter(int minimum, int maximum, int preset,
                                  ConvolutionKernel (*kernelFor)(int strength)) {
    CFilterStrengthDlg strength(this);
    strength.minimum = minimum;
    strength.maximum = maximum;
    strength.strength = preset;
    strength.SetPicturePath(paths_.picture);
    if (strength.DoModal() != host::ui::IDOK)
        return;
    // The kernel is worked out once from the chosen strength. Convolve3x3's own result is handed
    // on to the render, where the other pixel operations just return true.
    const ConvolutionKernel kernel = kernelFor(strength.strength);
    WaitCursor wait;
    RenderAndCommit(
        [this, kernel](const QString& source) {
            return RenderPixels(source, paths_.temp, [kernel](const PixelView& pixels) {
                return Convolve3x3(pixels, kernel);
            });
        },
        kEnhanceFailed, kEnhanceFailed, kAdjustmentFailed);
}

void CEditPictureDlg::OnCrop() {
    // Takes in what is typed in the boxes, so that ShowValues at the end does not write older
    // numbers over it.
    ReadBoxes();
    // Measured on the working copy, because an earlier crop, resize or rotation may have given it
    // another size than the original.
    const QSize picture = host::gfx::pictureSize(paths_.workingCopy);
    CCropOptionsDlg options(this);
    options.SetPicturePath(paths_.picture);
    if (options.DoModal() == host::ui::IDOK) {
        const CropArea area = CropAreaFor(options.side, options.pixels, picture);
        if (area.refusal == CropArea::Refusal::Height) {
            report(QStringLiteral("Your adjustment is larger than picture's height."));
        } else if (area.refusal == CropArea::Refusal::Width) {
            report(QStringLiteral("Your adjustment is larger than picture's width."));
        } else {
            RenderAndCommit(
                [this, area](const QString& source) {
                    return RenderPart(source, paths_.temp, area.part);
                },
                QStringLiteral("Unable to crop picture."), QString(), kAdjustmentFailed);
        }
    }
    ShowValues();
}

void CEditPictureDlg::OnResize() {
    ReadBoxes();
    const QSize picture = host::gfx::pictureSize(paths_.workingCopy);
    CResizePictureOptionsDlg options(this);
    // The sizes offered are those of the picture as it is now, in the
    // working copy; the original is watched, as by every option dialog.
    options.SetPicturePath(paths_.workingCopy);
    options.SetWatchedPicture(paths_.picture);
    // Each pair starts equal: one is the user's to change, the other tells the dialog the present
    // size. Accepting an 800 by 600 picture unchanged renders it at 800 by 600 again.
    options.height = options.pictureHeight = picture.height();
    options.width = options.pictureWidth = picture.width();
    options.percent = 100;
    options.customSize = 0;
    options.fileMode = 1;
    if (options.DoModal() != host::ui::IDOK)
        return;
    // The size is taken from width and height alone; percent is not read back.
    const QSize size(options.width, options.height);
    RenderAndCommit(
        [this, size](const QString& source) {
            return RenderScaled(source, paths_.temp, size, CameraRecord::Kept);
        },
        QString(), QString(), QStringLiteral("Unable to resize picture."));
}

void CEditPictureDlg::OnRotate() {
    ReadBoxes();
    QUuid encoder;
    // Looked up before the dialog so that no choice is asked for when the format cannot be
    // written. The encoder found is not used further, and a missing one ends the command without a
    // message.
    if (!FindImageEncoder(EncoderMimeTypeForPath(paths_.workingCopy), &encoder))
        return;
    CRotatePictureOptionsDlg options(this);
    options.SetPicturePath(paths_.picture);
    if (options.DoModal() != host::ui::IDOK)
        return;
    const long transformation = TransformationForChoice(options.choice);
    RenderAndCommit(
        [this, transformation](const QString& source) {
            return RenderTransformed(source, paths_.temp, transformation);
        },
        QString(), QString(), QStringLiteral("Unable to rotate picture."));
}
