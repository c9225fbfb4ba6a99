#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class CPictureFilter;

// The rules of the main window's page list: which files of a folder it
// lists, and the page label.

// True when the file name's extension (the text after its last dot) is one
// of the comma-separated types, ignoring case. "photojpg" has no extension
// and so is no picture, whatever its last letters.
bool HasListedExtension(const QString& fileName, const QString& typeList);

// The files of a folder (not its subfolders) that pass the listing's type
// test and the filter's date, size, name and keyword tests, in the order of
// the folder listing (by name, ignoring case). The type test uses
// `typeFilter`, or the filter's own type list when it is empty. Nothing when
// the folder cannot be listed.
std::optional<QStringList> ListFolderPictures(const QString& folder, const QString& typeFilter,
                                              CPictureFilter& filter);

// "page 3 of 12", or nothing for an empty list.
QString PageLabelText(int pageCount, int pageIndex);
