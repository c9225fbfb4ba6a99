#pragma once

#include "Burner.h"

#include <QStringList>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace host::burn {

// A burner without a library or a drive, for tests: it has the writers it
// is given, fails the steps it is told to, reports the progress it is told
// to and writes down what a run did, releases included.
class FakeBurner final : public Burner {
public:
    enum class Step {
        Start,
        CreateImage,
        AddFolder,
        OpenDrive,
        CheckReady,
        NextWritableBlock,
        DiscInfo,
        Prepare,
        Write,
        Finalize,
        Erase,
    };

    std::vector<Writer> writers;
    // Writers found by a look but not opened: they are left out, and the
    // look says not every drive opened.
    QStringList unopenable;
    std::vector<Step> failing;
    int depth = 1;
    QString refusedPath; // what a failing AddFolder names
    DiscState discState = DiscState::Blank;
    bool erasable = true;
    // What each write and erase reports, in order: done of total.
    std::vector<std::pair<qint64, qint64>> progressSteps{{0, 4}, {1, 4}, {2, 4}, {4, 4}};
    // Runs on the run's own thread as a write or an erase begins, before any
    // progress: a test can hold a run there.
    std::function<void()> whileWriting;

    WriterScan listWriters() override;
    Status start() override;
    void finish() override;
    CreatedImage createImage() override;
    OpenedDrive openDrive(const QString& address) override;

    // What the runs did, in order: "start", "image", "add FOLDER in DISC",
    // "open ADDRESS", "ready", "next block", "disc info", "prepare LABEL at
    // BLOCK", "write", "finalize", "erase", "release drive", "release
    // image", "finish", "look".
    QStringList log() const;
    void clearLog();
    bool fails(Step step) const;
    void note(const QString& line);

private:
    mutable std::mutex mutex_;
    QStringList log_;
};

} // namespace host::burn
