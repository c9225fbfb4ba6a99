#include "EmailTools.h"

#include "CQuickResizeRotateDlg.h"
#include "EmailSending.h"
#include "TemporaryCopies.h"
#include "files/Files.h"

#include <QStringList>

namespace {

QStringList& mailedCopies() {
    static QStringList copies;
    return copies;
}

QString editPicture(QWidget* parent, const QString& picturePath) {
    // One of the editor's own copies is resized in place; any other picture
    // gets a copy of its own.
    const bool inPlace = TemporaryCopies::IsOurs(picturePath);
    CQuickResizeRotateDlg resize(parent);
    resize.SetPicturePath(picturePath);
    resize.overwriteOriginal = 0;
    if (resize.DoModal() != host::ui::IDOK)
        return QString();
    return inPlace ? picturePath : resize.GetResultPath();
}

// The mail program is handed files by their Linux paths, and one whose
// bytes are no UTF-8 cannot be handed to it: such a picture goes as a copy
// under the name the user sees, which is what the recipient sees too. The
// picture itself is only read.
QString mailedFile(const QString& attachmentPath) {
    if (!host::files::linuxPath(attachmentPath).isEmpty())
        return attachmentPath;
    const QString copy = TemporaryCopies::HandedOnPathFor(attachmentPath);
    // Without the copy the send fails, and says so.
    if (!host::files::copyFile(attachmentPath, copy, host::files::CopyMode::Overwrite).ok())
        return attachmentPath;
    TemporaryCopies::Record(copy, attachmentPath);
    return copy;
}

// Only a copy the editor's record says it made is ever deleted. It leaves
// the record, so no later resize writes over it while the mail program may
// still read it.
void keepEditedCopy(const QString& copyPath) {
    if (!TemporaryCopies::IsOurs(copyPath))
        return;
    TemporaryCopies::Forget(copyPath);
    mailedCopies().append(copyPath);
}

} // namespace

void EmailPictureWithEditor(QWidget* parent, const QString& picturePath) {
    PictureEmailTools tools;
    tools.editPicture = [parent](const QString& path) { return editPicture(parent, path); };
    tools.mailedFile = mailedFile;
    tools.keepEditedCopy = keepEditedCopy;
    EmailPicture(parent, picturePath, tools);
}

void DeleteMailedCopies() {
    for (const QString& copy : mailedCopies()) {
        // A copy that cannot be removed stays in the work folder; nothing is lost.
        [[maybe_unused]] const host::Status writable = host::files::makeWritable(copy);
        [[maybe_unused]] const host::Status deleted = host::files::deleteFile(copy);
    }
    mailedCopies().clear();
}
