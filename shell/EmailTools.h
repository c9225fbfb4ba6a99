#pragma once

#include <QString>

class QWidget;

// The e-mail of a picture with the editor behind the Email dialog's Edit:
// the browser's Email and the e-mail of a screen capture.
void EmailPictureWithEditor(QWidget* parent, const QString& picturePath);

// The edited copies handed to the mail program, and the copies it was handed
// in place of a picture whose name it could not take, stay until the program
// ends (it may read them long after the mail command returned); then each
// one that the editor made is deleted.
void DeleteMailedCopies();
