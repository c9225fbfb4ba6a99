#pragma once

#include "HtmlMessage.h"

#include <QString>
#include <functional>

class QWidget;

// What every caller of the Email dialog says when nothing could be sent.
inline constexpr MessageText kUnableToSendEmail{
    "Unable to send email.<p>Make sure you use a MAPI client.",
    "Unable to send email. Make sure you use a MAPI client.  "};

// The send sequence after the Email dialog: a mailer, one recipient for each
// ";"-separated piece of the To text that is not empty or blank, the
// subject, the one attachment and the message. False when there is no mail
// command or it did not take the message; the caller says so.
bool SendEmail(const QString& recipients, const QString& subject, const QString& messageText,
               const QString& attachmentPath);

// What the editor lends the e-mail of a picture; shell/ fills them in.
struct PictureEmailTools {
    // The Email dialog's Edit (CEmailDlg::editPicture).
    std::function<QString(const QString& picturePath)> editPicture;
    // The file the mail program is handed for the attachment: the
    // attachment itself, or a copy that the editor made of it under a name
    // the mail program can take, which is then kept as an edited copy is.
    std::function<QString(const QString& attachmentPath)> mailedFile;
    // Takes an edited copy once it has been handed to the mail program,
    // which may read it long after the mail command has ended.
    std::function<void(const QString& copyPath)> keepEditedCopy;
};

// The browser's Email and the e-mail of a screen capture: the Email dialog
// on the picture, then, after its OK, the send sequence with the picture or
// the edited copy made of it, and the message when sending failed.
void EmailPicture(QWidget* parent, const QString& picturePath, const PictureEmailTools& tools);
