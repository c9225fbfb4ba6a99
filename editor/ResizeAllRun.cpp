#include "ResizeAllRun.h"

#include "EditRender.h"
#include "TemporaryCopies.h"
#include "gfx/PictureFile.h"

ResizeStepResult ResizeAllRun::ResizeOne(const QString& picturePath) {
    const QSize picture = host::gfx::pictureSize(picturePath);
    const QString copy = TemporaryCopies::PathFor(picturePath, taken_);
    const bool replace = replaceOriginals_ || TemporaryCopies::IsOurs(picturePath);
    if (picture.width() < 1 || picture.height() < 1 ||
        RenderScaled(picturePath, copy, ResizedSize(entry_, picture),
                     replace ? CameraRecord::Kept : CameraRecord::Left,
                     quality_) != RenderResult::Rendered) {
        failedList << picturePath;
        return ResizeStepResult::NotRendered;
    }
    TemporaryCopies::Record(copy, picturePath);
    if (!replace) {
        taken_.insert(TemporaryCopies::KeyOf(copy));
        resizedList << copy;
        return ResizeStepResult::Done;
    }
    if (!ReplacePictureWithCopy(picturePath, copy).ok()) {
        // The picture is as it was; the copy stays in the work folder.
        taken_.insert(TemporaryCopies::KeyOf(copy));
        failedList << picturePath;
        return ResizeStepResult::NotReplaced;
    }
    resizedList << picturePath;
    return ResizeStepResult::Done;
}
