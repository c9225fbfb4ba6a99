#pragma once

#include <QGuiApplication>

namespace host::ui {

// The wait cursor for as long as the object lives, for work that runs on the
// user-interface thread without pumping messages.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace host::ui
