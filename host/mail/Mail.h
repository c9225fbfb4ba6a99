#pragma once

#include "files/Status.h"

#include <QString>
#include <QStringList>

// The user's own mail program, which the program reached through the
// installed mail client: one message with file attachments handed to
// xdg-email, or to the command ORVANE_MAILER names, which takes the same
// arguments. What the mail program does with it (a compose window, sending
// at once, nothing) is its own.
namespace host::mail {

struct Message {
    QString subject;
    QString body;
    QStringList recipients;  // addresses as the user typed them
    QStringList attachments; // Windows paths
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
