#include "EditSession.h"

#include "CEditPictureDlg.h"
#include "CWidePath.h"
#include "EditFiles.h"
#include "EditRender.h"
#include "HtmlMessage.h"
#include "PathParts.h"
#include "files/Files.h"
#include "gfx/PictureHeader.h"

namespace files = host::files;

namespace {

void report(const QString& text) {
    ReportMessage(text, text + QStringLiteral("    "));
}

// The MIME type of what the file holds (by its content), or empty.
QString mimeTypeOfContent(const QString& path) {
    const host::gfx::FileSource source(path);
    if (source.status() != host::gfx::GraphicsStatus::Ok)
        return QString();
    switch (host::gfx::readPictureHeader(source).format) {
    case host::gfx::PictureFormat::Jpeg:
        return QStringLiteral("image/jpeg");
    case host::gfx::PictureFormat::Png:
        return QStringLiteral("image/png");
    case host::gfx::PictureFormat::Gif:
        return QStringLiteral("image/gif");
    case host::gfx::PictureFormat::Bmp:
        return QStringLiteral("image/bmp");
    case host::gfx::PictureFormat::Tiff:
        return QStringLiteral("image/tiff");
    default:
        return QString();
    }
}

} // namespace

host::Status SaveEditedPicture(const QString& workingCopy, const QString& target) {
    if (files::exists(target))
        files::makeWritable(target);
    const QString wanted = EncoderMimeTypeForPath(target);
    const QString held = mimeTypeOfContent(workingCopy);
    if (!held.isEmpty() && held != wanted) {
        // The picture is written through the encoder the name asks for, in
        // one replace like every save.
        return saveTwentyFourBitCopy(workingCopy, target, wanted)
                   ? host::Status()
                   : host::Status(host::ERROR_GEN_FAILURE);
    }
    return files::copyFile(workingCopy, target, files::CopyMode::Overwrite);
}

EditSessionResult RunEditSession(const QString& picturePath, const QString& windowsVersion) {
    EditSessionResult session;
    const EditPaths paths = EditPathsFor(picturePath);
    RemoveWorkFile(paths.workingCopy);
    RemoveWorkFile(paths.undoCopy);
    if (!files::copyFile(picturePath, paths.workingCopy, files::CopyMode::Overwrite).ok()) {
        report(QStringLiteral("Unable to create temporary picture."));
        return session;
    }
    files::makeWritable(paths.workingCopy);
    if (files::copyFile(picturePath, paths.undoCopy, files::CopyMode::Overwrite).ok())
        files::makeWritable(paths.undoCopy);

    {
        CEditPictureDlg editor;
        editor.SetWindowsVersion(windowsVersion);
        editor.SetPicturePath(picturePath);
        editor.SetWorkingCopyPath(paths.workingCopy);
        editor.SetUndoCopyPath(paths.undoCopy);
        editor.SetPictureFolder(GetFolderPart(picturePath));
        session.opened = true;
        session.result = editor.DoModal();
        session.saveAsPath = editor.GetSaveAsPath();
        session.nextPicturePath = editor.GetNextPicturePath();
        session.originalGone = editor.originalGone != 0;
    }

    if (session.result == host::ui::IDOK) {
        const QString target = session.saveAsPath.isEmpty() ? picturePath : session.saveAsPath;
        session.saved = SaveEditedPicture(paths.workingCopy, target).ok();
        if (!session.saved)
            report(QStringLiteral("Unable to save picture."));
    }
    RemoveWorkFile(paths.workingCopy);
    return session;
}
