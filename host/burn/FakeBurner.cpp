/*
 * Plays the burning library from the settings of one FakeBurner, which passes itself by reference
 * to the images and drives it creates. Their calls, depth aside, append a line to its shared log
 * and then succeed or fail by its list of failing steps, so a test can check the order of a run.
 * Destructors log as well, so the burner must outlive what it created.
 */
#include "FakeBurner.h"

#include <algorithm>

namespace host::burn {

namespace {

Status failure(bool fails) {
    return fails ? Status(ERROR_GEN_FAILURE) : Status::success();
}

class FakeImage final : public DiscImage {
public:
    explicit FakeImage(FakeBurner& burner) : burner_(burner) {}
    ~FakeImage() override { burner_.note(QStringLiteral("release image")); }

    Added addFolder(const QString& folder, const QString& discFolder) override {
        burner_.note(QStringLiteral("add %1 in %2").arg(folder, discFolder));
        if (!burner_.fails(FakeBurner::Step::AddFolder))
            return {Status::success(), QString()};
        return {Status(ERROR_INVALID_NAME), burner_.refusedPath};
    }
    int depth() const override { return burner_.depth; }
    Status prepare(const QString& label, int startBlock) override {
        burner_.note(QStringLiteral("prepare %1 at %2").arg(label).arg(startBlock));
        return failure(burner_.fails(FakeBurner::Step::Prepare));
    }

private:
    FakeBurner& burner_;
};

class FakeDrive final : public Drive {
public:
    explicit FakeDrive(FakeBurner& burner) : burner_(burner) {}
    ~FakeDrive() override { burner_.note(QStringLiteral("release drive")); }

    Status checkReady() override {
        burner_.note(QStringLiteral("ready"));
        return failure(burner_.fails(FakeBurner::Step::CheckReady));
    }
    WritableBlock nextWritableBlock() override {
        burner_.note(QStringLiteral("next block"));
        // A full disc refuses even when the step is not listed as failing.
        if (burner_.fails(FakeBurner::Step::NextWritableBlock) ||
            burner_.discState == DiscState::Full)
            return {Status(ERROR_WRITE_PROTECT), 0};
        // An appendable disc gives a start other than 0, so a log line ending in "at 1200" shows
        // that the block was passed on to prepare.
        return {Status::success(), burner_.discState == DiscState::Appendable ? 1200 : 0};
    }
    DiscInfo discInfo() override {
        burner_.note(QStringLiteral("disc info"));
        DiscInfo info;
        info.status = failure(burner_.fails(FakeBurner::Step::DiscInfo));
        info.state = burner_.discState;
        info.erasable = burner_.erasable;
        return info;
    }
    Status write(DiscImage&, const Progress& progress) override {
        burner_.note(QStringLiteral("write"));
        return run(FakeBurner::Step::Write, progress);
    }
    Status finalize(const Progress&) override {
        burner_.note(QStringLiteral("finalize"));
        return failure(burner_.fails(FakeBurner::Step::Finalize));
    }
    Status erase(const Progress& progress) override {
        burner_.note(QStringLiteral("erase"));
        return run(FakeBurner::Step::Erase, progress);
    }

private:
    // Shared by write and erase. The hook comes first, then the reports, then the planned failure,
    // so a failing step still reports its progress. With the default steps, a callback answering
    // false at 2 of 4 ends the run there: 4 of 4 is not reported, and the result is the same
    // ERROR_GEN_FAILURE as a planned failure.
    Status run(FakeBurner::Step step, const Progress& progress) {
        if (burner_.whileWriting)
            burner_.whileWriting();
        for (const auto& [done, total] : burner_.progressSteps) {
            if (!progress(done, total))
                return Status(ERROR_GEN_FAILURE);
        }
        return failure(burner_.fails(step));
    }

    FakeBurner& burner_;
};

} // namespace

WriterScan FakeBurner::listWriters() {
    note(QStringLiteral("look"));
    WriterScan scan;
    // A look shares the Start step with start(), so one setting fails both.
    scan.status = failure(fails(Step::Start));
    if (!scan.status.ok())
        return scan;
    for (const Writer& writer : writers) {
        if (unopenable.contains(writer.address))
            scan.everyDriveOpened = false;
        else
            scan.writers.push_back(writer);
    }
    return scan;
}

Status FakeBurner::start() {
    note(QStringLiteral("start"));
    return failure(fails(Step::Start));
}

void FakeBurner::finish() {
    note(QStringLiteral("finish"));
}

CreatedImage FakeBurner::createImage() {
    note(QStringLiteral("image"));
    if (fails(Step::CreateImage))
        return {Status(ERROR_NOT_ENOUGH_MEMORY), nullptr};
    return {Status::success(), std::make_unique<FakeImage>(*this)};
}

OpenedDrive FakeBurner::openDrive(const QString& address) {
    note(QStringLiteral("open ") + address);
    if (fails(Step::OpenDrive))
        return {Status(ERROR_NOT_READY), nullptr};
    return {Status::success(), std::make_unique<FakeDrive>(*this)};
}

QStringList FakeBurner::log() const {
    // The copy is made under the lock, so a test may read the log while a run on another thread
    // adds to it.
    std::lock_guard lock(mutex_);
    return log_;
}

void FakeBurner::clearLog() {
    std::lock_guard lock(mutex_);
    log_.clear();
}

// Reads the list without the mutex, which covers the log alone: set the failing steps before a run
// begins on another thread.
bool FakeBurner::fails(Step step) const {
    return std::find(failing.begin(), failing.end(), step) != failing.end();
}

void FakeBurner::note(const QString& line) {
    std::lock_guard lock(mutex_);
    log_.append(line);
}

} // namespace host::burn
