#pragma once

#include "ResizeRules.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The work of Resize All on one picture after another, apart from its window:
// each picture is drawn at the percentage into a copy in the work folder and,
// when asked, the copy then replaces the picture in one step. A picture that
// could not be resized or replaced is in the failed list; pictures of one
// name from different folders get copies of their own.
class ResizeAllRun {
public:
    ResizeAllRun(int percentEntry, int quality, bool replaceOriginals)
        : entry_(percentEntry), quality_(quality), replaceOriginals_(replaceOriginals) {}

    ResizeStepResult ResizeOne(const QString& picturePath);

    // One entry per picture resized: its own path when it was replaced, else its copy.
    QStringList resizedList;
    QStringList failedList;

private:
    int entry_;
    int quality_;
    bool replaceOriginals_;
    QSet<QString> taken_; // the copies this run wrote
};
