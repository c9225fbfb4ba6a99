#pragma once

#include "ui/Dialog.h"

#include <QString>

// What an edit session hands back to the window that started it: whether
// the editor ran, how it ended, and what the window does next.
struct EditSessionResult {
    // The working copies were made and the editor ran.
    bool opened = false;
    // IDOK: the user saved; IDCANCEL: nothing was saved.
    int result = host::ui::IDCANCEL;
    // The file saved to; empty for a save over the original.
    QString saveAsPath;
    // The editor's result was copied to its target (only after IDOK); a
    // failure has already been reported.
    bool saved = false;
    // The original picture was found gone while editing.
    bool originalGone = false;
    // A picture chosen with Open, to be edited next; empty: none.
    QString nextPicturePath;
};
