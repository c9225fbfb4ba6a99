#pragma once

#include <QString>

struct stat;

// Windows names ignore case, Linux names do not: when a name does not exist
// with the exact case, the drive map takes the first entry of the folder
// that matches it ignoring case. Listing the folder for every such lookup
// would make each new file in a big folder cost a whole listing, so each
// folder's names are kept here by their folded form, renewed from the
// kernel's change notices (and the folder's times where notices cannot be
// had), never sorted for a lookup.
namespace host::files {

// The entry of the Linux folder whose name equals name ignoring case: of
// several, the one the folder's listing shows first. Empty when none does.
// folderStatus, when given, is what stat() said of the folder a moment ago.
QString findIgnoringCase(const QString& linuxFolder, const QString& name,
                         const struct stat* folderStatus = nullptr);

// How many folders' names are kept (for tests and benchmarks).
int keptFolderIndexCount();

} // namespace host::files
