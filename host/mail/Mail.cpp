/*
 * Hands a message to an external mail command and reports how that went. mailerCommand finds the
 * program, and sendMail builds the argument list, refusing a bad attachment or address before
 * anything is started. It then runs the process inside a local event loop, which ends when the
 * process finishes, fails to start or exceeds the time allowed. The state of the process after the
 * loop decides the status.
 */
#include "Mail.h"

#include "files/Files.h"
#include "ui/QueuedCalls.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace host::mail {

namespace {

// A function-local static, so the limit can be changed at run time; sendMail reads it when it
// starts its timer.
int& sendTimeout() {
    static int milliseconds = kSendTimeoutMs;
    return milliseconds;
}

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

// A program named by a path must be that file; a bare name is looked up on PATH.
QString foundProgram(const QString& program) {
    if (program.contains(u'/')) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

// The body with each attachment's place-holder taken out, as the mail
// client took it out to put the attachment there.
QString bodyAsTyped(const Message& message) {
    // Positions that are negative or past the end name no character and are skipped.
    QList<qsizetype> positions;
    for (const Attachment& attachment : message.attachments) {
        if (attachment.position >= 0 && attachment.position < message.body.size())
            positions.append(attachment.position);
    }
    std::sort(positions.begin(), positions.end());
    // Two attachments at one position share a single character; removing twice would take a typed
    // character as well.
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    QString body = message.body;
    // Goes from the back so that the earlier positions stay valid: in "abXcY" with positions 2 and
    // 4, removing 4 and then 2 leaves "abc".
    for (auto at = positions.crbegin(); at != positions.crend(); ++at)
        body.remove(*at, 1);
    return body;
}

} // namespace

QStringList mailerCommand() {
    const QString configured = qEnvironmentVariable("ORVANE_MAILER");
    QStringList command = configured.isEmpty() ? QStringList{QStringLiteral("xdg-email")}
                                               : QProcess::splitCommand(configured);
    // A setting of nothing but spaces splits into no words.
    if (command.isEmpty())
        return {};
    const QString program = foundProgram(command.first());
    if (program.isEmpty())
        return {};
    command.first() = program;
    return command;
}

bool isAcceptedRecipient(const QString& address) {
    return !address.startsWith(u'-') && !address.startsWith(QLatin1String("mailto:")) &&
           std::none_of(address.begin(), address.end(), isControl);
}

Status sendMail(const Message& message) {
    const QStringList command = mailerCommand();
    if (command.isEmpty())
        return Status(ERROR_FILE_NOT_FOUND);
    // Arguments configured along with the program come before the ones added here.
    QStringList arguments = command.mid(1);
    arguments << QStringLiteral("--utf8") << QStringLiteral("--subject") << message.subject
              << QStringLiteral("--body") << bodyAsTyped(message);
    for (const Attachment& attachment : message.attachments) {
        const QString linux = files::linuxPath(attachment.path);
        if (linux.isEmpty())
            return Status(ERROR_PATH_NOT_FOUND);
        arguments << QStringLiteral("--attach") << linux;
    }
    // One refused address stops the whole message; no part of it is sent to the others.
    for (const QString& recipient : message.recipients) {
        if (!isAcceptedRecipient(recipient))
            return Status(ERROR_INVALID_PARAMETER);
        arguments << recipient;
    }

    QProcess process;
    process.setProgram(command.first());
    process.setArguments(arguments);
    // The mail program it starts may outlive it: it must hold no pipe of ours.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);

    // The windows keep painting while the mail program takes the message,
    // but no input reaches them and no queued command of the program runs.
    const ui::QueuedCallHold held;
    // Declared after the process and so destroyed before it. As the context of the connections it
    // takes them along, and no late signal can reach the locals the lambdas refer to.
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    bool ended = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    // Only a failed start needs handling here, because finished is not emitted for it. A crash
    // emits both signals and ends the loop through finished.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended = true;
            loop.quit();
        }
    });
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    process.start();
    // A failed start may be reported from within start(), when quitting the loop has no effect
    // yet. Entering it then would wait out the full time.
    if (!ended) {
        timeout.start(sendTimeout());
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Still running means the time ran out. The short wait lets the killed process be collected
    // before its object is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return Status(ERROR_GEN_FAILURE);
    }
    if (process.error() == QProcess::FailedToStart)
        return Status(ERROR_FILE_NOT_FOUND);
    // The exit code means something only after a normal exit, so the exit status is checked first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return Status(ERROR_GEN_FAILURE);
    return Status();
}

void setSendTimeoutForTests(int milliseconds) {
    sendTimeout() = milliseconds;
}

} // namespace host::mail
