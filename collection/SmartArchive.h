#pragma once

#include "PictureTransfer.h"
#include "files/Files.h"
#include "files/Status.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class CPictureFilter;

// One run of Smart Archive without the window: every picture of the
// collection's folders that passes the filter chain is copied into the
// run's folder under the next number of the run, "1_IMG_0001.JPG", and the
// outcome of each is kept for the list and the report.
class SmartArchive {
public:
    struct Result {
        QString path; // the picture's full source path
        bool copied = false;
    };

    // The types are the browser's list (the filter's own when empty). The
    // destination is the run's folder; it is never read as a folder of the
    // collection, so the run cannot archive its own copies.
    SmartArchive(const CPictureFilter& filter, const QString& pictureTypes,
                 const QString& destination);

    // One folder, one level: its plain files in the order it lists them.
    // A folder that cannot be listed gives nothing. A failed copy is kept as
    // failed and uses up its number; once the destination is full nothing
    // more is copied, and every picture from then on is kept as not copied.
    void ArchiveFolder(const QString& folder);

    const std::vector<Result>& results() const { return results_; }
    int counter() const { return counter_; }
    const std::optional<FullStop>& full() const { return full_; }

    // The report: one line per picture, "C:\Photos\a.jpg - Success", each
    // ending in CR LF, the picture's path as the user knows it.
    static QString LogPath(const QString& destination);
    static QString LogText(const std::vector<Result>& results);

private:
    const CPictureFilter& filter_;
    QString pictureTypes_;
    QString destination_;
    std::optional<host::files::FolderIdentity> destinationIdentity_;
    // Opened at the first copy: a run that copies nothing needs no folder.
    std::unique_ptr<host::files::CopyFolder> into_;
    int counter_ = 0;
    std::vector<Result> results_;
    std::optional<FullStop> full_;
};
