/*
 * Finds out what a destination folder can do by trying it: creation is judged by whether the
 * folder is there afterwards, writing by a probe file, and emptying by counting its pictures
 * again. Nothing is remembered between calls, so each answer holds only for the moment it was
 * asked. A folder is taken for an earlier archive by the names in it, and a new run's folder is
 * found by going through candidate names until one shows no such sign.
 */
#include "ToolDestination.h"

#include "CDateFolderName.h"
#include "CNewPictureNameDlg.h"
#include "FolderEmptying.h"
#include "PathParts.h"
#include "PictureCopy.h"
#include "StorableNames.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "ui/MessageBox.h"

namespace files = host::files;

namespace {

// An existing folder counts as made.
bool makeFolder(const QString& folder) {
    if (files::isFolder(folder))
        return true;
    // The second look covers a folder that appeared after the first test, when the creation
    // reports a failure although the folder is there.
    return files::createFolder(folder).ok() || files::isFolder(folder);
}

} // namespace

ToolDestination MakeDatedDestination(const QString& root) {
    // The root is made first: on a fresh machine "C:\My Documents\My
    // Pictures" is not there, and its dated folder could not be made.
    QString path;
    // For "C:\My Documents" the path grows to "C:\", which at three characters is a drive root and
    // is not made, then to "C:\My Documents\". Failures are passed over here, since the dated
    // folder's own result picks the fallback.
    for (const QString& part : root.split(u'\\', Qt::SkipEmptyParts)) {
        path += part + u'\\';
        if (path.size() > 3)
            makeFolder(path);
    }
    ToolDestination made;
    made.destination = root + u'\\' + CDateFolderName().GetText();
    made.fallback = makeFolder(made.destination) ? made.destination : root;
    return made;
}

bool DestinationTakesFiles(const QString& destination) {
    const QString probe = PathInFolder(destination, QStringLiteral("_.orv"));
    const host::Status written = files::writeNewFile(probe, QByteArray());
    if (written.ok()) {
        // Windows does not delete a file marked read-only, so the mark is cleared first.
        if (!files::makeWritable(probe).ok() || !files::deleteFile(probe).ok()) {
            // The probe stays; the folder took it all the same.
        }
        return true;
    }
    // Something else holds the probe's name; the folder took the probe's
    // bytes all the same before the name was found taken.
    return written.code() == host::ERROR_FILE_EXISTS;
}

QString ReadOnlyDestinationText(const QString& destination) {
    return destination.left(3) +
           QStringLiteral(" can not be used as destination.<p>The drive or media is read only.   ");
}

std::optional<QString> ChooseDestination(const QString& pickerTitle, const QString& fallback) {
    const QString chosen = host::ui::pickFolder(pickerTitle);
    if (chosen.isEmpty() || !AcceptChosenPath(chosen))
        return std::nullopt;
    if (DestinationTakesFiles(chosen))
        return chosen;
    const QString refused = ReadOnlyDestinationText(chosen);
    ReportMessage(refused, refused);
    return fallback;
}

bool DeleteDestinationPictures(const QString& folder, const MessageText& failed) {
    const QString failedHtml = QString::fromUtf8(failed.html);
    const QString failedPlain = QString::fromUtf8(failed.plain);
    const std::optional<int> found = CountFolderPictures(folder);
    // A folder that could not be counted is treated like one without pictures: the failure text
    // and no question.
    if (!found || *found == 0) {
        ReportMessage(failedHtml, failedPlain);
        return false;
    }
    if (!AskQuestion(DeletePicturesQuestion(folder, *found, files::userFolderPath(folder))))
        return false;
    {
        WaitCursor wait;
        EmptyFolder(folder);
    }
    // The new count, not the emptying itself, decides the message. Without a count the failure
    // text stands alone, with no number left.
    const std::optional<int> remaining = CountFolderPictures(folder);
    if (remaining && *remaining == 0) {
        const QString emptied = QStringLiteral("Folder was emptied successfully.   ");
        ReportMessage(emptied, emptied);
        return true;
    }
    const QString left = remaining ? RemainingPicturesText(*remaining) : QString();
    ReportMessage(left.isEmpty() ? failedHtml : failedHtml + QStringLiteral("<p>") + left,
                  left.isEmpty() ? failedPlain
                                 : failedPlain + u'\n' + left + QStringLiteral("   "));
    return true;
}

QString AskPrefix(QWidget* parent, const QString& watched) {
    CNewPictureNameDlg names(parent);
    names.SetWatchedFolder(watched);
    return names.DoModal() == host::ui::IDOK ? names.GetName() : QString();
}

bool HoldsArchive(const QString& folder) {
    const files::Listing listing = files::listFolder(folder);
    for (const files::FolderEntry& entry : listing.entries) {
        if (entry.name.compare(QStringLiteral("Log.txt"), Qt::CaseInsensitive) == 0)
            return true;
        // "12_a.jpg" has two digits and then "_", so it counts as a numbered copy; "_a.jpg" has no
        // digit and "2005" no "_", so neither does.
        int digits = 0;
        while (digits < entry.name.size() && entry.name[digits].isDigit())
            ++digits;
        if (digits > 0 && digits < entry.name.size() && entry.name[digits] == u'_')
            return true;
    }
    return false;
}

QString ArchiveRunFolder(const QString& destination) {
    QString base = destination;
    // "D:\Archive\" loses its backslash so that " (2)" joins the folder's own name; "D:\" keeps
    // it, being a root.
    if (base.size() > 3 && base.endsWith(u'\\'))
        base.chop(1);
    if (!HoldsArchive(base))
        return base;
    // A root has no name to add a number to, so "D:\" becomes "D:\07-04-2005", and the numbering
    // below goes on from that.
    if (base.size() <= 3) {
        base = PathInFolder(base, CDateFolderName().GetText());
        if (!HoldsArchive(base))
            return base;
    }
    for (int number = 2;; ++number) {
        const QString next = base + QStringLiteral(" (%1)").arg(number);
        if (!HoldsArchive(next))
            return next;
    }
}
