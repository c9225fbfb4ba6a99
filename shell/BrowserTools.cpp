/*
 * Gives the picture browser its tools by assigning a callable to each hook. Most of them build a
 * dialog on the stack, fill it from the browser's settings and the hook's arguments, run it
 * modally and turn its outcome into a path, a number or nothing. The album builder can be reached
 * from the browser or from a mosaic; both ways share one function, which also equips the builder
 * with its own resizers. The browser's hooks capture nothing and work on the arguments they are
 * called with.
 */
#include "BrowserTools.h"

#include "CCdDvdWizardDlg.h"
#include "CCreateAlbumDlg.h"
#include "CExtendedPictureInfoDlg.h"
#include "CPictureBrowserDlg.h"
#include "CPictureMosaicDlg.h"
#include "CQuickResizeRotateDlg.h"
#include "CResizeAllDlg.h"
#include "CSharePicturesDlg.h"
#include "CUploadPicturesDlg.h"
#include "EmailTools.h"
#include "HtmlMessage.h"
#include "PathParts.h"

namespace {

// F4: every picture of the list resized and replaced, the list refilled,
// and the pictures that failed named.
void resizeAllPictures(CPictureBrowserDlg& browser, const QString& picturePath) {
    const QStringList pictures = browser.pictures().paths();
    CResizeAllDlg resizer(&browser);
    resizer.SetWatchedFolder(browser.GetViewerSettings().folder);
    resizer.replaceOriginals = 1;
    resizer.SetPicturePath(picturePath);
    resizer.SetFileList(pictures);
    // Any other outcome leaves the list as it stands and reports no failures.
    if (resizer.DoModal() != host::ui::IDOK)
        return;
    // The refill comes before the message, so the list is already renewed when the failures are
    // named. Those are kept in the resizer, not in the browser.
    browser.OnSelchangeFolder();
    if (!resizer.failedList.isEmpty()) {
        QStringList names;
        for (const QString& failed : resizer.failedList)
            names << GetFileNamePart(failed);
        ShowFailedResizeList(names);
    }
}

// The album builder's two resizers: a copy of one picture, or copies of all.
void connectAlbumResizers(CCreateAlbumDlg& builder) {
    // The builder is captured by reference, which holds because the hook is stored in that same
    // builder. Copying the hook to something that outlives it would leave the reference dangling.
    builder.quickResize = [&builder](const QString& picturePath) {
        CQuickResizeRotateDlg resize(&builder);
        resize.SetPicturePath(picturePath);
        resize.overwriteOriginal = 0;
        // An empty path tells the builder that no copy was made.
        return resize.DoModal() == host::ui::IDOK ? resize.GetResultPath() : QString();
    };
    builder.resizeAll = [&builder](const QString& watchedFolder, const QString& currentPath,
                                   const QStringList& files, QStringList* resized,
                                   QStringList* failed) {
        CResizeAllDlg resizer(&builder);
        resizer.SetWatchedFolder(watchedFolder);
        // F4 sets this to 1. Here it is 0 and the builder receives the new files through
        // resizedList instead.
        resizer.replaceOriginals = 0;
        resizer.SetPicturePath(currentPath);
        resizer.SetFileList(files);
        // On false the caller's two lists are untouched. On success both are overwritten, so
        // neither pointer may be null.
        if (resizer.DoModal() != host::ui::IDOK)
            return false;
        *resized = resizer.resizedList;
        *failed = resizer.failedList;
        return true;
    };
}

// The album builder on pictures handed over by a window of the program.
void openAlbumBuilder(QWidget* owner, const QString& watchedFolder, const QString& windowsVersion,
                      const QStringList& pictures) {
    CCreateAlbumDlg builder(owner);
    builder.SetWatchedFolder(watchedFolder);
    builder.SetPictures(pictures);
    builder.SetWindowsVersion(windowsVersion);
    // The hooks must be in place before DoModal, which returns only when the builder is done.
    connectAlbumResizers(builder);
    builder.DoModal();
}

// Share's mosaics: the project the user chose to view, if any.
QString makeMosaic(CPictureBrowserDlg& browser) {
    CPictureMosaicDlg mosaic(&browser);
    mosaic.SetWatchedFolder(browser.GetViewerSettings().folder);
    mosaic.SetWindowsVersion(browser.GetWindowsVersion());
    // The mosaic window, not the browser, becomes the builder's owner, and the folder and version
    // are read back from it.
    mosaic.buildAlbum = [](CPictureMosaicDlg& owner, const QStringList& pictures) {
        openAlbumBuilder(&owner, owner.watchedFolder(), owner.GetWindowsVersion(), pictures);
    };
    return mosaic.DoModal() == host::ui::IDOK ? mosaic.GetSavedFile() : QString();
}

} // namespace

void ConnectBrowserTools(CPictureBrowserDlg& browser) {
    browser.showExtendedPictureInfo = [](CPictureBrowserDlg&, const QString& picturePath) {
        CExtendedPictureInfoDlg info;
        info.SetPicturePath(picturePath);
        // Both paths name the same file, as no separate working copy exists here.
        info.SetWorkingCopyPath(picturePath);
        info.DoModal();
    };
    browser.resizeAllPictures = resizeAllPictures;
    browser.chooseSharing = [](CPictureBrowserDlg& owner, bool albumsOffered) {
        CSharePicturesDlg chooser(&owner);
        chooser.SetWatchedFolder(owner.GetViewerSettings().folder);
        chooser.firstChoiceEnabled = albumsOffered ? 1 : 0;
        // 0 means the chooser was not confirmed, so a real choice has to be nonzero to be told
        // apart.
        return chooser.DoModal() == host::ui::IDOK ? chooser.choice : 0;
    };
    browser.buildAlbum = [](CPictureBrowserDlg& owner, const QStringList& pictures) {
        openAlbumBuilder(&owner, owner.GetViewerSettings().folder, owner.GetWindowsVersion(),
                         pictures);
    };
    browser.makeMosaic = makeMosaic;
    browser.emailPicture = [](CPictureBrowserDlg& owner, const QString& picturePath) {
        EmailPictureWithEditor(&owner, picturePath);
    };
    // This hook receives a plain QWidget, which has no viewer settings, so the folder arrives as
    // an argument.
    browser.burnFolder = [](QWidget* owner, const QString& folder) {
        BurnFolderWithWizard(owner, folder, DiscFolder::Root);
    };
    browser.uploadPictures = [](CPictureBrowserDlg& owner, const QStringList& pictures) {
        CUploadPicturesDlg upload(&owner);
        upload.SetWatchedFolder(owner.GetViewerSettings().folder);
        // The files are added before the dialog runs, and its result is not passed back to the
        // browser.
        upload.AddFiles(pictures);
        upload.DoModal();
    };
}
