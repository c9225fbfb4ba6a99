#pragma once

#include "ModalScript.h"

#include <QString>
#include <QStringList>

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

} // namespace host::ui
