#include "BrowserTools.h"

#include "CExtendedPictureInfoDlg.h"
#include "CPictureBrowserDlg.h"

void ConnectBrowserTools(CPictureBrowserDlg& browser) {
    browser.showExtendedPictureInfo = [](CPictureBrowserDlg&, const QString& picturePath) {
        CExtendedPictureInfoDlg info;
        info.SetPicturePath(picturePath);
        info.SetWorkingCopyPath(picturePath);
        info.DoModal();
    };
}
