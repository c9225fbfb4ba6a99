#include "BrowserTools.h"

#include "CExtendedPictureInfoDlg.h"
#include "CPictureBrowserDlg.h"
#include "CResizeAllDlg.h"
#include "HtmlMessage.h"
#include "PathParts.h"

namespace {

// F4: every picture of the list resized and replaced, the list refilled,
// and the pictures that failed named.
void resizeAllPictures(CPictureBrowserDlg& browser, const QString& picturePath) {
    QStringList pictures;
    for (int row = 0; row < browser.pictureCount(); ++row)
        pictures << browser.PicturePathOfRow(row);
    CResizeAllDlg resizer(&browser);
    resizer.SetWatchedFolder(browser.GetCurrentRoot());
    resizer.replaceOriginals = 1;
    resizer.SetPicturePath(picturePath);
    resizer.SetFileList(pictures);
    if (resizer.DoModal() != host::ui::IDOK)
        return;
    browser.OnSelchangeFolder();
    if (!resizer.failedList.isEmpty()) {
        QStringList names;
        for (const QString& failed : resizer.failedList)
            names << GetFileNamePart(failed);
        ShowFailedResizeList(names);
    }
}

} // namespace

void ConnectBrowserTools(CPictureBrowserDlg& browser) {
    browser.showExtendedPictureInfo = [](CPictureBrowserDlg&, const QString& picturePath) {
        CExtendedPictureInfoDlg info;
        info.SetPicturePath(picturePath);
        info.SetWorkingCopyPath(picturePath);
        info.DoModal();
    };
    browser.resizeAllPictures = resizeAllPictures;
}
