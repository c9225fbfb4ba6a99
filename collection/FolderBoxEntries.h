#pragma once

#include "FolderRename.h"

#include <QList>
#include <QString>
#include <QStringList>

// The folders of the browser's folder box, in the order it shows them. The
// count is the list's own, so it can never disagree with what the box holds.
class FolderBoxEntries {
public:
    const QStringList& folders() const { return folders_; }
    int count() const { return int(folders_.size()); }
    bool isEmpty() const { return folders_.isEmpty(); }

    // Paths are compared exactly, as stored: a folder named in another case
    // is another entry.
    int indexOf(const QString& folder) const { return int(folders_.indexOf(folder)); }
    // The entry shown for a bookmark: its own, else the first.
    int indexForBookmark(const QString& bookmark) const;

    void clear() { folders_.clear(); }
    void append(const QString& folder) { folders_.append(folder); }
    // The entries follow folders renamed on disk; true when one changed.
    bool carry(const QList<FolderRename>& renames) { return CarryPaths(&folders_, renames); }

private:
    QStringList folders_;
};
