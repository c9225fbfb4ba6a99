#pragma once

#include <QString>
#include <cstddef>

struct stat;

// Windows names ignore case, Linux names do not: when a name does not exist
// with the exact case, the drive map takes the first entry of the folder
// that matches it ignoring case. Listing the folder for every such lookup
// would make each new file in a big folder cost a whole listing, so each
// folder's names are kept here by their folded form, renewed from the
// kernel's change notices (and the folder's times where notices cannot be
// had), never sorted for a lookup. The folders' names together are held to
// a memory budget, the folders used longest ago giving way first; a folder
// whose names alone pass it is read afresh for each lookup.
namespace host::files {

// The entry of the Linux folder whose name equals name ignoring case: of
// several, the one the folder's listing shows first. Empty when none does.
// folderStatus, when given, is what stat() said of the folder a moment ago.
QString findIgnoringCase(const QString& linuxFolder, const QString& name,
                         const struct stat* folderStatus = nullptr);

// The entry of the folder that the name reaches: the name itself when the
// folder holds it, else the entry findIgnoringCase gives; empty when none
// matches. From the kept names alone, for a file about to be made, where
// asking the file system for the exact name first would cost a lookup more.
QString findEntry(const QString& linuxFolder, const QString& name, const struct stat& folderStatus);

// How many folders' names are kept, and the memory they take, in bytes
// (for tests and benchmarks).
int keptFolderIndexCount();
std::size_t keptFolderIndexBytes();
// Sets the memory budget of the kept names, in bytes; the budget it had.
// For tests and benchmarks.
std::size_t setFolderIndexBudget(std::size_t bytes);

} // namespace host::files
