#pragma once

#include "mail/Mail.h"

#include <QString>

// One e-mail with file attachments, handed to the user's own mail program
// (host/mail), which does the sending. A mailer lives for one send:
// constructed, filled, sent once.
class CMapiMailer {
public:
    enum Error {
        NoError = 0,
        MailerMissing = 1,
        // The mail client's other failures; a mail command has none of them.
        EntryPointsMissing = 2,
        NoRoomForRecipient = 3,
        NoRoomForAttachment = 5,
    };

    // Looks for the mail command; MailerMissing when it is not there.
    CMapiMailer();

    // The last error, which is then reset.
    int TakeError();

    bool AddRecipient(const QString& address);
    void SetSubject(const QString& text);
    // The mail command names each attachment by its file, so there is no
    // place for a name of its own.
    bool AddAttachment(const QString& path);

    // The message body.
    QString noteText;

    // Hands the message over, under the wait cursor, with the program's
    // windows disabled until the mail command has ended. Each attachment
    // adds one blank to the body as its place, which the mail client fills
    // with the attachment: the mail program gets the text as typed. True only
    // when the command took the message; the recipients and attachments are
    // emptied either way.
    bool Send();

private:
    host::mail::Message message_;
    int lastError_ = NoError;
};
