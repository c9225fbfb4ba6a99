/*
 * Checks how a message becomes the argument list of an external mail command, which recipients are
 * refused, and how the command's end becomes a result code. Where the arguments matter,
 * RecordingMailer keeps those of each run for comparison; where the command's behaviour matters, a
 * test writes a small shell script and names it in ORVANE_MAILER before it sends.
 */
#include "mail/Mail.h"

#include "RecordingMailer.h"
#include "TestMachine.h"

#include <QElapsedTimer>
#include <QFile>

namespace mail = host::mail;

namespace {

class MailTest : public MachineTest {
protected:
    void TearDown() override {
        // The timeout and the environment variable belong to the whole process, so a 300 ms limit
        // or the path of an old script would otherwise carry over into the next test.
        mail::setSendTimeoutForTests(mail::kSendTimeoutMs);
        qunsetenv("ORVANE_MAILER");
        MachineTest::TearDown();
    }

    // A mail command of the test's own, as ORVANE_MAILER names it.
    QString script(const QByteArray& body) {
        // The name is fixed, so each call replaces the script before it and a test can use only
        // one at a time.
        const QString path = root() + QStringLiteral("/mailer");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body + "\n");
        // Closing flushes the text and must come before the script is run: Linux refuses to
        // execute a file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
};

TEST_F(MailTest, TheMailCommandGetsTheMessageAsXdgEmailsArguments) {
    RecordingMailer mailer;
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\beach day.jpg"), "jpeg");
    const QString album = writeFile(QStringLiteral("C:\\Albums\\Trip.zip"), "zip");
    mail::Message message;
    message.subject = QStringLiteral("Holiday -- pictures");
    message.body = QStringLiteral("Hi!\nSee these.  ");
    message.recipients = {QStringLiteral("ann@example.org"), QStringLiteral("bob@example.org")};
    // Neither attachment is given a position, so the body must keep all its characters, including
    // the two blanks at its end.
    message.attachments = {{picture}, {album}};
    ASSERT_TRUE(mail::sendMail(message).ok());
    ASSERT_EQ(mailer.runs().size(), 1);
    EXPECT_EQ(mailer.runs().first(),
              (QStringList{"--utf8", "--subject", "Holiday -- pictures", "--body",
                           "Hi!\nSee these.  ", "--attach", linuxPath(picture), "--attach",
                           linuxPath(album), "ann@example.org", "bob@example.org"}));
}

// The mail client put each attachment in place of the character at its
// position; the mail command lists them apart, so those characters go.
TEST_F(MailTest, TheBodyLosesTheCharacterAtEachAttachmentsPosition) {
    RecordingMailer mailer;
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "jpeg");
    struct Case {
        const char* body;
        std::vector<qsizetype> positions;
        const char* sent;
    };
    // Positions refer to the body as it was given. In "ok  " with 2 and 3, taking out 2 first and
    // then looking for 3 in the shortened text would leave a blank behind. A position of -1 takes
    // nothing out.
    const Case cases[] = {
        {"ok  ", {2, 3}, "ok"},
        {"a b", {1}, "ab"},
        {"ok ", {-1, 2}, "ok"},
        // Past the end there is nothing to take out.
        {"ok", {2, 7}, "ok"},
        // One character, however many attachments name it.
        {"ok ", {2, 2}, "ok"},
    };
    for (const Case& c : cases) {
        mail::Message message;
        message.body = QString::fromLatin1(c.body);
        for (const qsizetype position : c.positions)
            message.attachments.append({picture, position});
        EXPECT_TRUE(mail::sendMail(message).ok()) << c.body;
    }
    // The loop below indexes the runs by case, so a missing run has to end the test here. The body
    // is argument 4, after --utf8, --subject, the subject and --body; the empty subject still
    // fills its place.
    ASSERT_EQ(mailer.runs().size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(mailer.runs()[qsizetype(i)][4], QLatin1String(cases[i].sent)) << i;
}

TEST_F(MailTest, AddressesTheCommandWouldMisreadAreNeverHandedToIt) {
    struct Case {
        const char* address;
        bool accepted;
    };
    // Refused are a leading dash, which would read as an option, the lower-case mailto: form,
    // which can carry fields such as attach, and control characters. A dash further in does no
    // harm.
    const Case cases[] = {
        {"ann@example.org", true},
        {"", true}, // the mail command refuses it itself
        {"no-at-sign", true},
        {"ann-@example.org", true},
        {"-ann@example.org", false},
        {"--attach", false},
        {"mailto:ann@example.org?attach=/etc/passwd", false},
        {"Mailto:ann@example.org", true}, // xdg-email reads only the lower-case form specially
        {"ann@example.org\nbcc=eve@example.org", false},
        {"ann@exam\tple.org", false},
        {"ann@example.org\x7f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mail::isAcceptedRecipient(QString::fromLatin1(c.address)), c.accepted)
            << c.address;

    RecordingMailer mailer;
    mail::Message message;
    message.subject = QStringLiteral("s");
    message.body = QStringLiteral("b");
    // One refused recipient fails the whole message: the good address before it gets nothing, and
    // the command is not run at all.
    message.recipients = {QStringLiteral("ann@example.org"),
                          QStringLiteral("mailto:x@example.org?attach=/etc/shadow")};
    EXPECT_EQ(mail::sendMail(message).code(), host::ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(mailer.runs().isEmpty());
}

TEST_F(MailTest, OnlyAnExitOfZeroIsASend) {
    struct Case {
        QByteArray body;
        std::uint32_t code;
    };
    // The exact exit code is not passed on, so 1 and 4 give the same error. In the last case the
    // shell kills itself with a signal and so has no exit code of its own, which must count as a
    // failure too.
    const Case cases[] = {
        {"exit 0", host::ERROR_SUCCESS},
        {"exit 1", host::ERROR_GEN_FAILURE},
        {"exit 4", host::ERROR_GEN_FAILURE},
        {"kill -SEGV $$", host::ERROR_GEN_FAILURE},
    };
    for (const Case& c : cases) {
        qputenv("ORVANE_MAILER", QFile::encodeName(script(c.body)));
        EXPECT_EQ(mail::sendMail({}).code(), c.code) << c.body.constData();
    }
}

TEST_F(MailTest, ACommandThatDoesNotEndInTimeIsStoppedAndFails) {
    // With exec the sleep takes over the shell's process, so stopping the command stops the sleep
    // itself and leaves no child running.
    qputenv("ORVANE_MAILER", QFile::encodeName(script("exec sleep 30")));
    mail::setSendTimeoutForTests(300);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(mail::sendMail({}).code(), host::ERROR_GEN_FAILURE);
    // The bound is far above the 300 ms limit, to allow for a slow machine, yet well below the 30
    // seconds of sleep, so waiting for the command to finish would fail here.
    EXPECT_LT(timer.elapsed(), 10000);
}

TEST_F(MailTest, AMissingCommandIsNoMailer) {
    // An absolute path and a bare name with arguments are both tried, and each must resolve to an
    // empty command. Sending then reports a missing file, not the general failure of a command
    // that ran badly.
    qputenv("ORVANE_MAILER", "/nonexistent/mailer");
    EXPECT_TRUE(mail::mailerCommand().isEmpty());
    EXPECT_EQ(mail::sendMail({}).code(), host::ERROR_FILE_NOT_FOUND);
    qputenv("ORVANE_MAILER", "no-such-mailer-on-path --compose");
    EXPECT_TRUE(mail::mailerCommand().isEmpty());
    // A file that is there but cannot be run is no mailer either.
    const QString notProgram = writeFile(QStringLiteral("C:\\mailer.txt"), "text");
    qputenv("ORVANE_MAILER", QFile::encodeName(linuxPath(notProgram)));
    EXPECT_TRUE(mail::mailerCommand().isEmpty());
}

TEST_F(MailTest, TheConfiguredCommandKeepsItsOwnArgumentsFirst) {
    // Writes each argument on a line of its own to a file named args beside the script, which is
    // the test's root folder.
    const QString recorder = script("printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"");
    // The variable is split like a command line, with double quotes holding a part together.
    // Quoting the script's path keeps it whole even if the root folder has a blank in its name.
    qputenv("ORVANE_MAILER",
            QFile::encodeName(u'"' + recorder + QStringLiteral("\" --profile \"two words\"")));
    EXPECT_EQ(mail::mailerCommand(),
              (QStringList{recorder, QStringLiteral("--profile"), QStringLiteral("two words")}));
    mail::Message message;
    message.subject = QStringLiteral("s");
    message.body = QStringLiteral("b");
    ASSERT_TRUE(mail::sendMail(message).ok());
    QFile args(root() + QStringLiteral("/args"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // "two words" on a single line shows that it arrived as one argument. The file can be read at
    // once because a successful send means the command has already exited.
    EXPECT_EQ(args.readAll(), "--profile\ntwo words\n--utf8\n--subject\ns\n--body\nb\n");
}

} // namespace
