#include "WebView.h"

#include "files/Files.h"

namespace host::web {

WebView::WebView(QWidget* parent) : QWebEngineView(parent) {}

QUrl urlForWindowsPath(const QString& windowsPath) {
    return QUrl::fromLocalFile(files::linuxPath(windowsPath));
}

void registerSchemes() {}

} // namespace host::web
