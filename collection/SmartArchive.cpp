#include "SmartArchive.h"

#include "CPictureFilter.h"
#include "PathParts.h"
#include "ShownNames.h"

namespace files = host::files;

namespace {

std::optional<files::FolderIdentity> identityOf(const QString& folder) {
    const host::Result<files::FileInfo> info = files::fileInfo(folder);
    if (!info || !info->isFolder)
        return std::nullopt;
    return info->identity;
}

} // namespace

SmartArchive::SmartArchive(const CPictureFilter& filter, const QString& pictureTypes,
                           const QString& destination)
    : filter_(filter), pictureTypes_(pictureTypes), destination_(destination),
      destinationIdentity_(identityOf(destination)) {}

void SmartArchive::ArchiveFolder(const QString& folder) {
    // The same folder by any of its names (a link, another case).
    if (destinationIdentity_ && identityOf(folder) == destinationIdentity_)
        return;
    const files::Listing listing = files::listFolder(folder);
    if (!listing.status.ok())
        return;
    const QString prefix = WithBackslash(folder);
    for (const files::FolderEntry& entry : listing.entries) {
        if (entry.isFolder)
            continue;
        const QString path = prefix + entry.name;
        if (!filter_.Matches(path, pictureTypes_, entry))
            continue;
        if (full_) {
            ++full_->notCopied;
            results_.push_back({path, false});
            continue;
        }
        ++counter_;
        // Every copy of a run has a number of its own, and the run's folder
        // held no earlier archive, so nothing is ever replaced.
        if (!into_)
            into_ = std::make_unique<files::CopyFolder>(destination_);
        const host::Status copied =
            into_->copyIn(path, QString::number(counter_) + u'_' + entry.name);
        if (!copied.ok() && IsDiskFull(copied))
            full_ = FullStop{1, path};
        results_.push_back({path, copied.ok()});
    }
}

QString SmartArchive::LogPath(const QString& destination) {
    return PathInFolder(destination, QStringLiteral("Log.txt"));
}

QString SmartArchive::LogText(const std::vector<Result>& results) {
    // The report is read by people, not by the program: each picture is
    // named as the user knows it.
    QString text;
    for (const Result& result : results)
        text += ShownName(result.path) +
                (result.copied ? QStringLiteral(" - Success\n") : QStringLiteral(" - Fail\n"));
    return text;
}
