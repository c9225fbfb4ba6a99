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
QString pickSaveFile(const QString& title, const QString& filter, const QString& initialFolder,
                     const QString& initialName);
// The shell's folder picker; returns a Windows path ("D:\" for a drive, a folder
// without its trailing backslash), empty when cancelled.
QString pickFolder(const QString& title);

// Where the pickers open: the folder as the user knows it (for
// "C:\My Documents" the user's pictures folder, not the link standing for it
// on the emulated drive), and the mapped path the program reaches it by.
struct PickerStart {
    QString mapped; // the Linux path behind the Windows folder; empty: none
    QString shown;  // the folder the picker opens on
};
PickerStart pickerStart(const QString& initialFolder);
// A chosen Linux path in the Windows form the program knows it by.
QString pickedToWindows(const QString& chosen, const PickerStart& start);
// The picker's start folder and its side bar: the pictures folder, the home
// folder and every drive the program sees, named by its letter.
void preparePicker(QFileDialog& dialog, const PickerStart& start);

} // namespace host::ui
