#pragma once

#include "ModalScript.h"

#include <QString>
#include <QStringList>

class QFileDialog;

namespace host::ui {

// MessageBoxEx, task-modal, no owner: IDOK, or IDYES / IDNO for a question.
int messageBox(const QString& text, const QString& caption, MessageIcon icon,
               MessageButtons buttons = MessageButtons::Ok);

// The open-file dialog; returns the chosen Windows paths (empty when cancelled).
// filter uses the platform's form "Name (*.jpg)|*.jpg|...||".
QStringList pickOpenFiles(const QString& title, const QString& filter, const QString& initialFolder,
                          bool multiple);
// The save-file dialog; returns the chosen Windows path, its extension
// completed from the filter and its replacement agreed to (SaveFilePicker.h),
// or an empty text when cancelled.
QString pickSaveFile(const QString& title, const QString& filter, const QString& initialFolder,
                     const QString& initialName);
// The shell's folder picker; returns a Windows path ("D:\" for a drive, a folder
// without its trailing backslash), empty when cancelled.
QString pickFolder(const QString& title);

// The platform's filter "Name (*.jpg)|*.jpg|...||" in the toolkit's form
// "Name (*.jpg);;...".
QString toolkitFilter(const QString& filter);

// Where the pickers open: the folder as the user knows it, so for
// "C:\My Documents" the user's pictures folder rather than the link standing
// for it on the emulated drive; the pictures folder when the folder is gone.
// (A choice made there maps back to "C:\My Documents\...".)
QString pickerStartFolder(const QString& initialFolder);
// The picker's start folder and its side bar: the pictures folder, the home
// folder and every drive the program sees, named by its letter.
void preparePicker(QFileDialog& dialog, const QString& startFolder);

} // namespace host::ui
