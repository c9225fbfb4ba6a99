#pragma once

#include <QWebEngineView>

namespace host::web {

// The web view behind every page of the program. Pages name local files by
// Windows paths ("C:\Program Files\Orvane\cat.gif"); the view resolves them
// through the drive map.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
};

// The URL the view loads for a Windows path of a local file.
QUrl urlForWindowsPath(const QString& windowsPath);

// Must run before the application object exists: registers the drive-letter
// URL schemes with the web engine.
void registerSchemes();

} // namespace host::web
