/*
 * Reads and rewrites a keyed settings file without losing what its reader could not take, and
 * words the message for a failed save. Read clears readWhole_ when something was left out, and
 * Write uses that flag to choose between replacing the old file and keeping it aside. The flag
 * starts true, so a Write with no Read before it replaces the file.
 */
#include "SettingsFile.h"

#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "PathParts.h"
#include "StorableNames.h"
#include "files/TextFile.h"

#include <utility>

SettingsFile::SettingsFile(QString path) : path_(std::move(path)) {}

// Only ever clears readWhole_: a second Read that goes well does not undo what an earlier one
// found.
void SettingsFile::Read(const QStringList& keys,
                        const std::function<void(int keyIndex, const QString& value)>& onValue) {
    const host::files::KeyedFileRead read =
        host::files::readKeyedFile(path_, keys, [&](int key, const QString& value) {
            if (!FitsOnOneLine(value))
                readWhole_ = false;
            onValue(key, value);
        });
    // A file that is there but could not be read is not the reader's to replace.
    const bool missing = read.status.code() == host::ERROR_FILE_NOT_FOUND ||
                         read.status.code() == host::ERROR_PATH_NOT_FOUND;
    // A missing file holds nothing to lose, so it still counts as read whole.
    if (read.passedOver || (!read.status.ok() && !missing))
        readWhole_ = false;
}

host::Status SettingsFile::Write(const QStringList& lines) {
    const host::Status written = writeLineFile(path_, lines,
                                               readWhole_ ? host::files::OldFile::Replaced
                                                          : host::files::OldFile::KeptAside);
    // The file now holds just these lines, so the next write may replace it. After a failure the
    // flag stays as it was, and a retry still keeps the old file aside.
    if (written.ok())
        readWhole_ = true;
    return written;
}

UnsavedSettingsMessage UnsavedSettingsText(const QString& what, const SettingsFile& file,
                                           const host::Status& failure) {
    // The platform's text for a line that cannot be kept speaks of file names.
    const QString reason = failure.code() == host::ERROR_INVALID_NAME
                               ? QStringLiteral("A line break, a tab or another control character "
                                                "cannot be kept there.")
                               : failure.text().trimmed();
    return UnsavedSettingsText(what, file, reason);
}

UnsavedSettingsMessage UnsavedSettingsText(const QString& what, const SettingsFile& file,
                                           const QString& reason) {
    // Both arguments go into one arg call, so a percent sign and digit inside the first is not
    // taken for a place marker.
    const QString lead =
        QStringLiteral("Unable to save your %1 in %2.").arg(what, GetFileNamePart(file.path()));
    // The file name and the reason may hold characters that HTML treats as markup, so only the
    // html form is escaped.
    return {HtmlEscape(lead) + QStringLiteral("<p>") + HtmlEscape(reason),
            lead + QStringLiteral("    \n") + reason + QStringLiteral("    ")};
}

void ReportUnsavedSettings(const QString& what, const SettingsFile& file,
                           const host::Status& failure) {
    const UnsavedSettingsMessage message = UnsavedSettingsText(what, file, failure);
    ReportMessage(message.html, message.plain);
}
