#include "ResizeAllRun.h"

#include "EditRender.h"
#include "TemporaryCopies.h"
#include "files/Files.h"
#include "gfx/Parallel.h"
#include "gfx/PictureFile.h"

namespace files = host::files;

// A picture of the list as the run knows it: what was decided when it was
// begun, and what its worker made of it.
struct ResizeAllRun::Picture {
    QString path;
    QString copy;         // in the work folder
    bool replace = false; // the copy takes the picture's own place
    // The worker's, read only once done is set.
    RenderResult rendered = RenderResult::Failed;
    StagedRender staged;       // beside the picture when replacing, else the copy
    bool stagedAsCopy = false; // the picture's folder took no file: the copy was staged instead
    bool done = false;
};

ResizeAllRun::ResizeAllRun(int percentEntry, int quality, bool replaceOriginals)
    : entry_(percentEntry), quality_(quality), replaceOriginals_(replaceOriginals) {}

ResizeAllRun::~ResizeAllRun() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        queue_.clear();
    }
    workWaiting_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
    // The pictures not finished drop their staged files with them.
}

void ResizeAllRun::Start(const QStringList& pictures) {
    for (const QString& path : pictures) {
        auto picture = std::make_unique<Picture>();
        picture->path = path;
        pictures_.push_back(std::move(picture));
    }
    const int workers = std::min<qsizetype>(host::gfx::usableCores(), pictures.size());
    for (int i = 0; i < workers; ++i)
        workers_.emplace_back([this] { Work(); });
    Dispatch();
}

void ResizeAllRun::ResizeAll(const QStringList& pictures) {
    Start(pictures);
    ResizeStepResult result;
    while (FinishNext(&result)) {
    }
}

void ResizeAllRun::Stop() {
    stopped_ = true;
    const std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

bool ResizeAllRun::MustWait(const QString& pictureKey) const {
    // A picture that one in hand may still write (listed twice, or a copy
    // of ours listed after its picture) is read only once that one is done.
    for (size_t i = finished_; i < begun_; ++i) {
        const Picture& earlier = *pictures_[i];
        if (TemporaryCopies::KeyOf(earlier.copy) == pictureKey ||
            (earlier.replace && TemporaryCopies::KeyOf(earlier.path) == pictureKey))
            return true;
    }
    return false;
}

void ResizeAllRun::Dispatch() {
    // What is decided for a picture (its copy's name, whether it is
    // replaced) is decided here, on the calling thread and in the list's
    // order, as one picture after another would decide it.
    while (!stopped_ && begun_ < pictures_.size() && begun_ < finished_ + workers_.size()) {
        Picture& picture = *pictures_[begun_];
        if (MustWait(TemporaryCopies::KeyOf(picture.path)))
            return;
        picture.copy = TemporaryCopies::PathFor(picture.path, taken_);
        picture.replace = replaceOriginals_ || TemporaryCopies::IsOurs(picture.path);
        taken_.insert(TemporaryCopies::KeyOf(picture.copy));
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(&picture);
        }
        workWaiting_.notify_one();
        ++begun_;
    }
}

void ResizeAllRun::Work() {
    const host::gfx::HeldCore core;
    for (;;) {
        Picture* picture = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            workWaiting_.wait(lock, [this] { return closing_ || !queue_.empty(); });
            if (queue_.empty())
                return;
            picture = queue_.front();
            queue_.pop_front();
        }
        Render(*picture);
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            picture->done = true;
        }
        pictureDone_.notify_all();
    }
}

void ResizeAllRun::Render(Picture& picture) const {
    const QSize size = host::gfx::pictureSize(picture.path);
    if (size.width() < 1 || size.height() < 1)
        return;
    picture.rendered = RenderScaledStaged(
        picture.path, picture.replace ? picture.path : picture.copy, ResizedSize(entry_, size),
        picture.replace ? CameraRecord::Kept : CameraRecord::Left, quality_, &picture.staged);
    // A folder that takes no new file beside the picture will not take its
    // replacement either; the copy goes to the work folder, as it would
    // have before the replace was tried.
    if (picture.rendered != RenderResult::Rendered && picture.replace &&
        !picture.staged.bytes.isEmpty() &&
        picture.staged.file.stage(picture.copy, picture.staged.bytes).ok()) {
        picture.rendered = RenderResult::Rendered;
        picture.stagedAsCopy = true;
    }
}

ResizeStepResult ResizeAllRun::Finish(Picture& picture) {
    const QString copyKey = TemporaryCopies::KeyOf(picture.copy);
    if (picture.rendered != RenderResult::Rendered) {
        taken_.remove(copyKey);
        failedList << picture.path;
        return ResizeStepResult::NotRendered;
    }
    if (!picture.replace || picture.stagedAsCopy) {
        if (!picture.staged.file.commit().ok()) {
            taken_.remove(copyKey);
            failedList << picture.path;
            return ResizeStepResult::NotRendered;
        }
        TemporaryCopies::Record(picture.copy, picture.path);
        if (picture.stagedAsCopy) {
            failedList << picture.path;
            return ResizeStepResult::NotReplaced;
        }
        resizedList << picture.copy;
        return ResizeStepResult::Done;
    }
    // A read-only picture is made writable first, as before any replace; one
    // that stays read-only is refused by the commit.
    files::makeWritable(picture.path).ignore(host::Because::NextStepReports);
    if (picture.staged.file.commit().ok()) {
        taken_.remove(copyKey);
        resizedList << picture.path;
        return ResizeStepResult::Done;
    }
    // The picture is as it was; the copy stays in the work folder.
    if (files::replaceFile(picture.copy, picture.staged.bytes).ok())
        TemporaryCopies::Record(picture.copy, picture.path);
    else
        taken_.remove(copyKey);
    failedList << picture.path;
    return ResizeStepResult::NotReplaced;
}

bool ResizeAllRun::FinishNext(ResizeStepResult* result) {
    if (stopped_ || finished_ >= pictures_.size())
        return false;
    Dispatch();
    Picture& picture = *pictures_[finished_];
    {
        std::unique_lock<std::mutex> lock(mutex_);
        pictureDone_.wait(lock, [&] { return picture.done; });
    }
    *result = Finish(picture);
    picture.staged = StagedRender();
    ++finished_;
    Dispatch();
    return true;
}
