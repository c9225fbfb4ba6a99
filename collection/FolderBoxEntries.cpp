/*
 * Turns a bookmark into a list position; an empty list also gives 0.
 */
#include "FolderBoxEntries.h"

int FolderBoxEntries::indexForBookmark(const QString& bookmark) const {
    const int index = indexOf(bookmark);
    return index >= 0 ? index : 0;
}
