#pragma once

#include "CPictureBrowserDlg.h"
#include "CWebBrowser2.h"
#include "TestWait.h"

#include <QSignalSpy>
#include <QString>

// The browser shown on a real display on a folder of pictures, once its
// information pane has shown its first page; false when that took more than
// 30 seconds.
inline bool ShowBrowserOnScreen(CPictureBrowserDlg& browser, const QString& bookmark) {
    ViewerSettings settings = browser.GetViewerSettings();
    settings.bookmark = bookmark;
    settings.color = "black";
    settings.filter = "jpg,gif,bmp,png";
    browser.SetViewerSettings(settings);
    browser.CreateModeless();
    auto* pane = browser.findChild<CWebBrowser2*>(QString::number(CPictureBrowserDlg::IDC_BROWSER));
    QSignalSpy loaded(pane, &CWebBrowser2::NavigateComplete);
    return waitFor([&] { return browser.isVisible() && !loaded.isEmpty(); }, 30000);
}
