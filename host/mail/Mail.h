#pragma once

#include "files/Status.h"

#include <QList>
#include <QString>
#include <QStringList>

// The user's own mail program, which the program reached through the
// installed mail client: one message with file attachments handed to
// xdg-email, or to the command ORVANE_MAILER names, which takes the same
// arguments. What the mail program does with it (a compose window, sending
// at once, nothing) is its own.
namespace host::mail {

struct Attachment {
    QString path; // a Windows path
    // The character of the body that stands where the attachment goes, which
    // the mail client takes out and puts the attachment in place of; -1 for
    // an attachment with no place in the body.
    qsizetype position = -1;
};

struct Message {
    QString subject;
    QString body;           // with the attachments' place-holders
    QStringList recipients; // addresses as the user typed them
    QList<Attachment> attachments;
};

// The mail command's program and leading arguments: ORVANE_MAILER split as a
// command line (quotes kept together, no shell), else xdg-email. Empty when
// the program is found neither on PATH nor as an executable file.
QStringList mailerCommand();

// Whether an address can be handed to the mail command as one. xdg-email
// reads an argument that starts with "-" as an option and one that starts
// with "mailto:" as a whole address of its own, attachments and all, so
// neither is passed on, and no address holding a control character is.
bool isAcceptedRecipient(const QString& address);

// Runs the mail command on the message and waits for it to end, the
// program's windows painted meanwhile but taking no input:
//   COMMAND --utf8 --subject SUBJECT --body BODY --attach FILE... ADDRESS...
// The mail command lists its attachments apart from the text, so BODY is
// the body without the characters their positions name: the text as typed.
// Success only when the command exits with 0. ERROR_FILE_NOT_FOUND when the
// command is missing, ERROR_INVALID_PARAMETER for an address it could
// misread, ERROR_PATH_NOT_FOUND for an attachment the drive map cannot
// reach, ERROR_GEN_FAILURE for any other exit, a crash, or no end within the
// time allowed (after which the command is stopped; whatever it started
// itself is left to run).
Status sendMail(const Message& message);

// The time allowed; tests shorten it.
inline constexpr int kSendTimeoutMs = 60000;
void setSendTimeoutForTests(int milliseconds);

} // namespace host::mail
