#include "EmailSending.h"

#include "CEmailDlg.h"
#include "CMapiMailer.h"
#include "CRecipientList.h"
#include "PathParts.h"

bool SendEmail(const QString& recipients, const QString& subject, const QString& messageText,
               const QString& attachmentPath) {
    CMapiMailer mailer;
    if (mailer.TakeError() != CMapiMailer::NoError)
        return false;
    const CRecipientList pieces(recipients);
    // What a ";" too many leaves (one at the end, two in a row, one after a
    // blank) names nobody: handed on, it would make the mail command refuse
    // the whole message.
    for (const QString& address : pieces.addresses()) {
        if (!address.trimmed().isEmpty())
            mailer.AddRecipient(address);
    }
    mailer.SetSubject(subject);
    mailer.AddAttachment(attachmentPath);
    mailer.noteText = messageText;
    return mailer.Send();
}

void EmailPicture(QWidget* parent, const QString& picturePath, const PictureEmailTools& tools) {
    CEmailDlg dialog(parent);
    dialog.SetAttachmentName(GetFileNamePart(picturePath));
    dialog.SetAttachmentPath(picturePath);
    dialog.editPicture = tools.editPicture;
    if (dialog.DoModal() != host::ui::IDOK)
        return;
    const bool edited = dialog.m_attachmentEdited != 0;
    const QString attachment = edited ? dialog.GetAttachmentPath() : picturePath;
    const QString mailed = tools.mailedFile ? tools.mailedFile(attachment) : attachment;
    const bool sent =
        SendEmail(dialog.GetRecipients(), dialog.GetSubject(), dialog.GetMessageText(), mailed);
    // The mail program reads the copy when it sends, which may be long after
    // the command returned: the copy is handed on, not deleted here.
    if (tools.keepEditedCopy) {
        if (edited)
            tools.keepEditedCopy(attachment);
        if (mailed != attachment)
            tools.keepEditedCopy(mailed);
    }
    if (!sent)
        ReportMessage(kUnableToSendEmail);
}
