/*
 * Deletes a picture file, lifting its read-only flag first, and words the message for when that
 * fails.
 */
#include "PictureDeletion.h"

#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "files/Files.h"

namespace files = host::files;

host::Status DeletePictureFile(const QString& path) {
    // Taken before makeWritable, which would hide the old state. When the file's info cannot be
    // read it counts as not read-only, so a failed delete restores nothing.
    const host::Result<files::FileInfo> before = files::fileInfo(path);
    const bool wasReadOnly = before && before->readOnly;
    files::makeWritable(path).ignore(host::Because::NextStepReports);
    host::Status deleted = files::deleteFile(path);
    if (!deleted.ok() && wasReadOnly)
        files::setReadOnly(path, true).ignore(host::Because::BestEffort);
    return deleted;
}

void ReportDeletionFailure(const QString& path) {
    const QString text = QStringLiteral("Unable to delete ");
    ReportMessage(text + HtmlEscape(path) + QStringLiteral(". "),
                  text + path + QStringLiteral(". "), host::ui::MessageIcon::Information);
}
