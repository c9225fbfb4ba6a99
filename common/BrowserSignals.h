#pragma once

#include <QEvent>

// The picture browser posts this event to its own window once its start-up
// is done. The main window watches the browser it opened for it and answers
// with its plain start page, so the page behind the browser never shows a
// stale picture (the old platform's WM_USER + 4).
inline const QEvent::Type kBrowserStartedEvent = QEvent::Type(QEvent::User + 4);
