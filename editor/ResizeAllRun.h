#pragma once

#include "ResizeRules.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// The work of Resize All on a list of pictures, apart from its window: each
// picture is drawn at the percentage into a copy in the work folder and,
// when asked, the copy replaces the picture in one step instead. A picture
// that could not be resized or replaced is in the failed list; pictures of
// one name from different folders get copies of their own.
//
// Pictures are worked on several at once, one a core: each is read,
// resized, encoded, checked and written beside its place on a thread of its
// own. They take their places in the list's order, one by one as Finish
// calls for them, so the lists, the messages and a stop between two
// pictures are those of one picture after another; a picture whose turn
// never comes is left as it was. At most as many pictures as there are
// workers are in hand beyond the last one finished, which bounds the memory.
class ResizeAllRun {
public:
    ResizeAllRun(int percentEntry, int quality, bool replaceOriginals);
    // Drops what was done for pictures not finished, and ends the workers.
    ~ResizeAllRun();
    ResizeAllRun(const ResizeAllRun&) = delete;
    ResizeAllRun& operator=(const ResizeAllRun&) = delete;

    // Begins the work on the list's pictures.
    void Start(const QStringList& pictures);
    // Puts the next picture of the list in its place (waiting for its work
    // to end) and lists it; false when none is left or the run was stopped.
    bool FinishNext(ResizeStepResult* result);
    // No picture after the ones finished is begun or put in its place.
    void Stop();

    // Start, then every picture finished in turn.
    void ResizeAll(const QStringList& pictures);

    // One entry per picture resized: its own path when it was replaced, else its copy.
    QStringList resizedList;
    QStringList failedList;

private:
    struct Picture;

    void Dispatch();
    bool MustWait(const QString& pictureKey) const;
    void Work();
    void Render(Picture& picture) const;
    ResizeStepResult Finish(Picture& picture);

    int entry_;
    int quality_;
    bool replaceOriginals_;
    QSet<QString> taken_; // the copies this run wrote, or may write for the pictures in hand
    std::vector<std::unique_ptr<Picture>> pictures_;
    size_t begun_ = 0;
    size_t finished_ = 0;
    bool stopped_ = false;

    std::mutex mutex_;
    std::condition_variable workWaiting_;
    std::condition_variable pictureDone_;
    std::deque<Picture*> queue_;
    bool closing_ = false;
    std::vector<std::thread> workers_;
};
