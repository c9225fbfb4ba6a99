/*
 * Sorts files found in the program's folders into kinds by folder and ending, tallies them, and
 * words the question that names the tallies. A caller classifies each file, counts the kind, and
 * asks only when something was counted.
 */
#include "OwnFiles.h"

#include "ProgramFolder.h"

#include <QStringList>

namespace {

QString counted(int count, const char* one, const char* many) {
    return QString::number(count) + u' ' + QLatin1String(count == 1 ? one : many);
}

} // namespace

OwnFileKind OwnFileKindOf(const QString& folder, const QString& name) {
    const QString captures = ProgramFolderPath(QStringLiteral("ScreenCapture"));
    // The whole path is compared, with or without a closing backslash, so folders below
    // ScreenCapture do not match. This test comes first: a .pmf file lying there counts as a
    // capture, not a mosaic.
    if (folder.compare(captures, Qt::CaseInsensitive) == 0 ||
        folder.compare(captures + u'\\', Qt::CaseInsensitive) == 0)
        return OwnFileKind::Capture;
    if (name.endsWith(QStringLiteral(".pmf"), Qt::CaseInsensitive))
        return OwnFileKind::Mosaic;
    if (name.endsWith(QStringLiteral(".paf"), Qt::CaseInsensitive))
        return OwnFileKind::Project;
    return OwnFileKind::None;
}

void OwnFiles::count(OwnFileKind kind) {
    switch (kind) {
    case OwnFileKind::Capture:
        ++captures;
        break;
    case OwnFileKind::Mosaic:
        ++mosaics;
        break;
    case OwnFileKind::Project:
        ++projects;
        break;
    case OwnFileKind::None:
        break;
    }
}

QString OwnFilesQuestion(const OwnFiles& found) {
    QStringList kinds;
    if (found.captures)
        kinds << counted(found.captures, "screen capture", "screen captures");
    if (found.mosaics)
        kinds << counted(found.mosaics, "mosaic", "mosaics");
    if (found.projects)
        kinds << counted(found.projects, "album project", "album projects");
    if (kinds.isEmpty())
        return QString();
    // The last kind is taken off to stand after "and": 2, 1 and 3 give "2 screen captures, 1
    // mosaic and 3 album projects", while a single kind stands alone.
    QString list = kinds.takeLast();
    if (!kinds.isEmpty())
        list = kinds.join(QStringLiteral(", ")) + QStringLiteral(" and ") + list;
    return ProgramFolder() + QStringLiteral(" holds files you made with Orvane: ") + list +
           QStringLiteral(".   \n\nDelete them too?   \n\nNo keeps them; move them elsewhere "
                          "before you delete the folder.   ");
}
