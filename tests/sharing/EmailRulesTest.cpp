/*
 * Pins down the rules behind mailing a picture or an album: which fields are refused and in what
 * words, how an attachment is described, what the two .ini files keep, what the mail command is
 * given and how an album is zipped. Many tests walk a table in which one row holds the input and
 * the expected result. Rules on plain values run as bare tests, while those that touch files run
 * on the fixture, whose paths are Windows paths turned into Linux ones where Qt or a command needs
 * them. The tests on keeping the .ini files depend on their order: load, save unchanged, change,
 * save again, with the bytes compared after both saves.
 */
#include "EmailRules.h"

#include "AlbumZip.h"
#include "CMapiMailer.h"
#include "EmailContacts.h"
#include "EmailSending.h"
#include "RecordingMailer.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "files/TextFile.h"

#include <QFile>
#include <QProcess>

namespace {

// Has to be the folder that EmailSettingsPath() and ContactsPath() point into, since tests write
// here and load through those. The closing backslash is needed because file names are appended
// directly.
const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class EmailRulesTest : public MachineTest {};

// The rows leave the later fields empty on purpose, so two or more rules are broken at once and
// the message shows which is checked first. 501 letters in To with no subject must complain about
// To; at 500 the check moves on to the missing subject. The limits themselves are allowed: 500, 50
// and 200 characters pass.
TEST(EmailFieldsTest, ChecksInTheOrderTheUserMeetsTheFields) {
    const QString ok = QStringLiteral("x");
    struct Case {
        QString to, subject, message;
        const char* refusal; // nullptr: accepted
    };
    const Case cases[] = {
        {"", "", "", "Please enter To Address first."},
        {QString(501, u'a'), "", "", "To Address is too long. Max size is 500 characters."},
        {QString(500, u'a'), "", "", "Please enter Email Subject first."},
        {ok, QString(51, u's'), "", "Email Subject is too long. Max size is 50 characters."},
        {ok, QString(50, u's'), "", "Please enter Email Message first."},
        {ok, ok, QString(201, u'm'), "Email Message is too long. Max size is 200 characters."},
        {ok, ok, QString(200, u'm'), nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = CheckEmailFields(c.to, c.subject, c.message);
        // An accepted row has no refusal to look into, so the text checks below are skipped.
        if (!c.refusal) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        // Has to be an ASSERT: the next lines dereference the optional.
        ASSERT_TRUE(refusal.has_value()) << c.refusal;
        EXPECT_STREQ(refusal->html, c.refusal);
        // The plain form is the same sentence with four blanks after it, so a change of wording
        // has to reach both forms.
        EXPECT_EQ(QString::fromLatin1(refusal->plain), QLatin1String(c.refusal) + "    ");
    }
}

// The order is name before email, and within a field: empty, too long, control characters, and for
// the email its validity last. 100 tabs and one letter make 101 characters, so the length is
// reported and not the tabs. The address with \x7f also lacks an @, yet the control character is
// what gets reported.
TEST(EmailFieldsTest, ContactChecksInTheirOrder) {
    struct Case {
        QString name, email;
        const char* refusal;
    };
    const Case cases[] = {
        {"", "", "Please enter Contact Name first."},
        {QString(101, u'n'), "", "Contact Name is too long. Max size is 100 characters."},
        {"Ann", "", "Please enter Contact Email first."},
        {"Ann", QString(101, u'@'), "Contact Email is too long. Max size is 100 characters."},
        {"Ann\tLee", "",
         "Contact Name cannot include tabs, line breaks or other control characters."},
        {QString(100, u'\t') + u'n', "", "Contact Name is too long. Max size is 100 characters."},
        {"Ann", "ann@example.org\n",
         "Contact Email cannot include tabs, line breaks or other control characters."},
        {"Ann", "ann\x7f.example.org",
         "Contact Email cannot include tabs, line breaks or other control characters."},
        {"Ann", "ann.example.org", "Contact Email is not valid."},
        {"Ann", "ann@example.org", nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = CheckContactFields(c.name, c.email);
        // An accepted row gives an empty string on both sides, so one comparison covers refusal
        // and acceptance alike.
        EXPECT_EQ(refusal ? QString::fromLatin1(refusal->html) : QString(),
                  c.refusal ? QString::fromLatin1(c.refusal) : QString());
    }
}

// Kilobytes are cut, not rounded: 2047 / 1024 gives 1, so one byte short of 2 KB still shows 1KB.
// 34816 is exactly 34 * 1024.
TEST_F(EmailRulesTest, SizesShowAsBytesBelowAKilobyteThenAsWholeKilobytes) {
    struct Case {
        int bytes;
        const char* shown;
    };
    const Case cases[] = {{0, "0B"},     {512, "512B"}, {1023, "1023B"},
                          {1024, "1KB"}, {2047, "1KB"}, {34816, "34KB"}};
    for (const Case& c : cases) {
        const QString path = writeFile(QStringLiteral("C:\\a.jpg"), QByteArray(c.bytes, 'x'));
        EXPECT_EQ(AttachmentSizeText(path), QLatin1String(c.shown)) << c.bytes;
    }
    // A file that is not there must not look like an empty one, which shows as 0B.
    EXPECT_EQ(AttachmentSizeText(QStringLiteral("C:\\missing.jpg")), QStringLiteral("unknown"));
}

// One side over 1024 is enough for the offer: 800 x 1025 gets it, 1024 x 1024 does not. A .zip is
// refused whatever size is passed with it, and a picture whose size came out as 0 x 0 gets no
// offer either.
TEST(EmailAttachmentTest, ResizeIsOfferedForLargePicturesOnly) {
    struct Case {
        const char* name;
        QSize size;
        bool offered;
    };
    const Case cases[] = {
        {"big.jpg", {1200, 800}, true},      {"tall.PNG", {800, 1025}, true},
        {"square.jpg", {1024, 1024}, false}, {"small.gif", {640, 480}, false},
        {"Trip.zip", {0, 0}, false},         {"Trip.zip", {2000, 2000}, false},
        {"unreadable.jpg", {0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            OffersResize(QStringLiteral("C:\\x\\") + c.name, QString::fromLatin1(c.name), c.size),
            c.offered)
            << c.name;
    // Without a path there is no file to resize, so even a large picture gets no offer.
    EXPECT_FALSE(OffersResize(QString(), QStringLiteral("big.jpg"), {2000, 2000}));

    EXPECT_TRUE(CanEditAttachment(QStringLiteral("a.jpg")));
    // An extension with no name before it does not count as a picture to edit.
    EXPECT_FALSE(CanEditAttachment(QStringLiteral(".jpg")));
    EXPECT_FALSE(CanEditAttachment(QStringLiteral("C:\\Albums\\Trip.zip")));
    EXPECT_EQ(ResolutionText({1600, 1200}), QStringLiteral("1600 x 1200"));
    // A negative side shows as 0, so an invalid size does not put a minus sign on the screen.
    EXPECT_EQ(ResolutionText({-1, 0}), QStringLiteral("0 x 0"));
}

TEST(EmailAttachmentTest, AnAddressAlreadyInTheToTextIsNotAddedAgain) {
    // The first address goes in without a separator; later ones are joined with a semicolon and no
    // blank. An empty result means that the address was found and the text should stay as it is.
    EXPECT_EQ(RecipientsWithAddress(QString(), QStringLiteral("ann@example.org")),
              QStringLiteral("ann@example.org"));
    EXPECT_EQ(
        RecipientsWithAddress(QStringLiteral("bob@example.org"), QStringLiteral("ann@example.org")),
        QStringLiteral("bob@example.org;ann@example.org"));
    // Inside a longer address counts as there.
    EXPECT_FALSE(RecipientsWithAddress(QStringLiteral("jann@example.org"),
                                       QStringLiteral("ann@example.org")));
    EXPECT_EQ(AlreadyInRecipientsText(QStringLiteral("ann@example.org")),
              QStringLiteral("ann@example.org is already in your To: list."));
}

// Keys match by exact case, so "to:" is ignored, and the lines may come in either order. The value
// is what follows the colon, blanks included, which is why " spaced " keeps both of its blanks. Of
// two To lines the later one counts, and a To line with a semicolon restores no recipient at all
// while the subject still comes back.
TEST_F(EmailRulesTest, EmailIniRestoresOneRecipientAndTheSubject) {
    struct Case {
        QByteArray file;
        QString to, subject;
    };
    const Case cases[] = {
        {"To:ann@example.org\r\nSubject:Our trip\r\n", "ann@example.org", "Our trip"},
        {"To:ann@example.org;bob@example.org\r\nSubject:Our trip\r\n", "", "Our trip"},
        {"Subject: spaced \r\nTo:a@b\r\nTo:c@d\r\nnoise\r\n", "c@d", " spaced "},
        {"to:lower@case\r\n", "", ""},
    };
    for (const Case& c : cases) {
        writeFile(kWork + QStringLiteral("email.ini"), c.file);
        const EmailSettings settings = EmailSettingsFile(EmailSettingsPath()).Load();
        EXPECT_EQ(settings.recipients, c.to) << c.file.constData();
        EXPECT_EQ(settings.subject, c.subject) << c.file.constData();
    }
    // From here on the file is absent: loading has to give empty settings, and the save after it
    // has to create the file.
    ASSERT_TRUE(host::files::deleteFile(kWork + QStringLiteral("email.ini")).ok());
    EmailSettingsFile file(EmailSettingsPath());
    EXPECT_EQ(file.Load().recipients, QString());

    ASSERT_TRUE(file.Save({"ann@example.org", "Hello"}).ok());
    EXPECT_EQ(readFile(kWork + QStringLiteral("email.ini")),
              QByteArray("To:ann@example.org\r\nSubject:Hello\r\n"));
}

// An Email line closes a row with the last name read, and that name stays in force: Ann's two
// addresses give two rows named Ann. An address ahead of the first name gets an empty one, and a
// name with no address after it, like Cy, gives no row.
TEST_F(EmailRulesTest, ContactsIniGivesARowForEveryAddressWithTheNameBeforeIt) {
    struct Case {
        QByteArray file;
        QList<Contact> rows;
    };
    const Case cases[] = {
        {"Name:Ann\r\nEmail:ann@example.org\r\nName:Bob\r\nEmail:bob@example.org\r\n",
         {{"Ann", "ann@example.org"}, {"Bob", "bob@example.org"}}},
        {"Name:Ann\r\nEmail:ann@home.org\r\nEmail:ann@work.org\r\n",
         {{"Ann", "ann@home.org"}, {"Ann", "ann@work.org"}}},
        {"Email:nobody@example.org\r\nName:Cy\r\n", {{"", "nobody@example.org"}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        writeFile(kWork + QStringLiteral("contacts.ini"), c.file);
        ContactList contacts;
        contacts.Load(ContactsPath());
        EXPECT_EQ(contacts.rows(), c.rows) << c.file.constData();
    }
    // A missing file loads as an empty list, and the path given to Load is the one Save writes to.
    ASSERT_TRUE(host::files::deleteFile(kWork + QStringLiteral("contacts.ini")).ok());
    ContactList contacts;
    contacts.Load(ContactsPath());
    EXPECT_EQ(contacts.count(), 0);
    ASSERT_TRUE(contacts.Add({"Ann", "ann@example.org"}));
    ASSERT_TRUE(contacts.Save().ok());
    EXPECT_EQ(readFile(kWork + QStringLiteral("contacts.ini")),
              QByteArray("Name:Ann\r\nEmail:ann@example.org\r\n"));
}

// What a close without a change leaves, and what a change does with a file
// that held more than its rows.
TEST_F(EmailRulesTest, ContactsIniIsWrittenOnlyForAChangeAndKeptAsideWhenNotReadWhole) {
    const QString path = kWork + QStringLiteral("contacts.ini");
    // The old file is expected under its own name with this ending, next to the new one.
    const QString aside = path + QStringLiteral(".unread");
    const Contact ann{"Ann", "ann@example.org"};
    const Contact bob{"Bob", "bob@example.org"};
    struct Case {
        const char* what;
        QByteArray file;
        QList<Contact> rows;
        // True when the rows hold everything the file said. Other line ends and empty lines lose
        // nothing and still count as whole.
        bool whole;
    };
    // A line that cannot be kept costs its whole row: the tab in Ann's name drops her address too
    // and leaves only Bob, and zeros behind Bob's address leave only Ann. A line over the cap is
    // harsher, for even Ann's good row before it is not listed. Bytes that are not UTF-8 keep
    // their row with a replacement character, but the file no longer counts as whole.
    const Case cases[] = {
        {"the program's own form", "Name:Ann\r\nEmail:ann@example.org\r\n", {ann}, true},
        {"other line ends and an empty line", "Name:Ann\n\nEmail:ann@example.org\n", {ann}, true},
        {"a line of no key", "Name:Ann\r\nEmail:ann@example.org\r\nNickname:Bob\r\n", {ann}, false},
        {"a name no address takes",
         "Name:Ann\r\nEmail:ann@example.org\r\nName:Bob\r\n",
         {ann},
         false},
        {"a tab in a name",
         "Name:A\tnn\r\nEmail:ann@example.org\r\nName:Bob\r\nEmail:bob@example.org\r\n",
         {bob},
         false},
        {"zeros at the end of the last line",
         "Name:Ann\r\nEmail:ann@example.org\r\nName:Bob\r\nEmail:bob@example.org" +
             QByteArray(64, '\0'),
         {ann},
         false},
        {"a crash's zero-filled tail past the line cap",
         "Name:Ann\r\nEmail:ann@example.org\r\n" +
             QByteArray(int(host::files::longestTextLine) + 1, '\0'),
         {},
         false},
        {"bytes that are not UTF-8",
         "Name:Jos\xe9\r\nEmail:jose@example.org\r\n",
         {{QStringLiteral("Jos\uFFFD"), "jose@example.org"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.file);
        // A copy left by the case before would answer the existence check further down for this
        // one.
        QFile::remove(linuxPath(aside));
        ContactList contacts;
        contacts.Load(path);
        EXPECT_EQ(contacts.rows(), c.rows);
        EXPECT_EQ(contacts.file().IsReadWhole(), c.whole);
        // Nothing has changed since the load, so this save must leave the bytes alone, foreign
        // line ends and unread lines included.
        ASSERT_TRUE(contacts.Save().ok());
        EXPECT_EQ(readFile(path), c.file);

        // Cy is in none of the tables' rows, so this Add is a real change and the next save has to
        // write.
        ASSERT_TRUE(contacts.Add({"Cy", "cy@example.org"}));
        ASSERT_TRUE(contacts.Save().ok());
        // The expected bytes are built from the list itself, so one comparison serves the cases
        // with no rows, one row or two.
        QByteArray written;
        for (const Contact& row : contacts.rows())
            written += "Name:" + row.name.toUtf8() + "\r\nEmail:" + row.email.toUtf8() + "\r\n";
        EXPECT_EQ(readFile(path), written);
        // Only a file that was not fully read is set aside; for a whole one the copy would hold
        // nothing that the list lacks.
        EXPECT_EQ(host::files::exists(aside), !c.whole);
        if (!c.whole) {
            EXPECT_EQ(readFile(aside), c.file);
        }
        // Once replaced, the file is the list's own: no second copy is kept.
        contacts.Remove(0);
        ASSERT_TRUE(contacts.Save().ok());
        EXPECT_FALSE(host::files::exists(aside + QStringLiteral("-2")));
    }
}

// The settings go back exactly as loaded, which must count as no change even when the load
// restored less than the file holds. With two recipients the load gives an empty To, and saving
// that must not wipe both addresses from the file.
TEST_F(EmailRulesTest, EmailIniIsWrittenOnlyForAChangeAndKeptAsideWhenNotReadWhole) {
    const QString path = kWork + QStringLiteral("email.ini");
    const QString aside = path + QStringLiteral(".unread");
    struct Case {
        const char* what;
        QByteArray file;
        bool whole;
    };
    // A key given twice makes the file count as not whole even when both lines say the same, as
    // the two Subject:Cat lines do. The last case is one byte over the size cap.
    const Case cases[] = {
        {"the program's own form", "To:ann@example.org\r\nSubject:Cat\r\n", true},
        // Not restored, but read: the file holds nothing the dialog does not.
        {"several recipients", "To:ann@example.org;bob@example.org\nSubject:Cat\n", true},
        {"a line of no key", "To:ann@example.org\r\nSubject:Cat\r\nCc:bob@example.org\r\n", false},
        {"a tab in the subject", "To:ann@example.org\r\nSubject:C\tat\r\n", false},
        // The later line is the one restored; the save would drop the earlier.
        {"a To line given twice", "To:ann@example.org\r\nTo:bob@example.org\r\nSubject:Cat\r\n",
         false},
        {"a Subject line given twice", "Subject:Cat\r\nTo:ann@example.org\r\nSubject:Cat\r\n",
         false},
        {"a file over the size cap", QByteArray(int(host::files::largestSettingsFile) + 1, 'x'),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.file);
        QFile::remove(linuxPath(aside));
        EmailSettingsFile file(path);
        const EmailSettings read = file.Load();
        ASSERT_TRUE(file.Save(read).ok());
        EXPECT_EQ(readFile(path), c.file);
        // These values differ from what every case loads, so the file is replaced with the two
        // lines in fixed order, To first.
        ASSERT_TRUE(file.Save({"cy@example.org", "Dog"}).ok());
        EXPECT_EQ(readFile(path), QByteArray("To:cy@example.org\r\nSubject:Dog\r\n"));
        EXPECT_EQ(host::files::exists(aside), !c.whole);
        if (!c.whole) {
            EXPECT_EQ(readFile(aside), c.file);
        }
    }
}

TEST_F(EmailRulesTest, ASaveThatFailsLeavesTheFileAndSaysWhereAndWhy) {
    const QString path = kWork + QStringLiteral("contacts.ini");
    // The Nickname line keeps this file from being read whole, so a save that went through would
    // set it aside. That gives the check for a missing .unread copy its meaning.
    const QByteArray held = "Name:Ann\r\nEmail:ann@example.org\r\nNickname:Bob\r\n";
    writeFile(path, held);
    ContactList contacts;
    contacts.Load(path);
    // A tab in a row that reached the list after all cannot be written: the
    // file is not moved aside for a write that is refused.
    ASSERT_TRUE(contacts.Replace(0, {"A\tnn", "ann@example.org"}));
    const host::Status refused = contacts.Save();
    EXPECT_EQ(refused.code(), host::ERROR_INVALID_NAME);
    EXPECT_EQ(readFile(path), held);
    EXPECT_FALSE(host::files::exists(path + QStringLiteral(".unread")));
    // The message is put together from the word passed in, the file's name and the reason in the
    // status, so the status of the failed save has to be kept for it.
    const UnsavedSettingsMessage unkept =
        UnsavedSettingsText(QStringLiteral("contacts"), contacts.file(), refused);
    EXPECT_EQ(unkept.html, QStringLiteral("Unable to save your contacts in contacts.ini.<p>A line "
                                          "break, a tab or another control character cannot be "
                                          "kept there."));

    // Injected only now, so that the refusal above comes from the tab and not from the disk. The
    // row is repaired next, or the tab would still stand in the way of the second save.
    host::files::injectFailure(path, host::files::InjectedFailure::Full);
    ASSERT_TRUE(contacts.Replace(0, {"Ann", "ann@example.org"}));
    ASSERT_TRUE(contacts.Add({"Bob", "bob@example.org"}));
    const host::Status full = contacts.Save();
    EXPECT_EQ(full.code(), host::ERROR_DISK_FULL);
    const UnsavedSettingsMessage message =
        UnsavedSettingsText(QStringLiteral("contacts"), contacts.file(), full);
    EXPECT_EQ(message.html, QStringLiteral("Unable to save your contacts in contacts.ini.<p>There "
                                           "is not enough space on the disk."));
    // The plain form has a line break where the other has <p>, and four blanks after both
    // sentences.
    EXPECT_EQ(message.plain, QStringLiteral("Unable to save your contacts in contacts.ini.    \n"
                                            "There is not enough space on the disk.    "));
}

// Add refuses a known address whatever the name beside it, but letters of another case make it a
// different address. Replace returns false when the row would stay as it is, and a change of case
// in the name alone is already a change.
TEST(ContactListTest, EditsKnowAddressesByTheirExactLetters) {
    ContactList contacts;
    EXPECT_TRUE(contacts.Add({"Ann", "ann@example.org"}));
    EXPECT_FALSE(contacts.Add({"Ann again", "ann@example.org"}));
    EXPECT_TRUE(contacts.Add({"Ann", "Ann@Example.org"}));
    EXPECT_TRUE(contacts.IsKnownContact(QStringLiteral("Ann@Example.org")));
    EXPECT_FALSE(contacts.IsKnownContact(QStringLiteral("ANN@EXAMPLE.ORG")));
    EXPECT_EQ(contacts.count(), 2);

    EXPECT_FALSE(contacts.Replace(0, {"Ann", "ann@example.org"}));
    EXPECT_TRUE(contacts.Replace(0, {"ann", "ann@example.org"}));
    // No duplicate test on an edit.
    EXPECT_TRUE(contacts.Replace(1, {"Ann", "ann@example.org"}));
    EXPECT_EQ(contacts.rows(),
              (QList<Contact>{{"ann", "ann@example.org"}, {"Ann", "ann@example.org"}}));
    contacts.Remove(0);
    // Only one row is left at this point, so index 5 lies past the end and must be ignored.
    contacts.Remove(5);
    EXPECT_EQ(contacts.rows(), (QList<Contact>{{"Ann", "ann@example.org"}}));
}

TEST_F(EmailRulesTest, TheSendSequenceGivesOneRecipientForEveryPieceThatNamesSomeone) {
    RecordingMailer mailer;
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "jpeg");
    // The arguments that all the cases share. Recipients follow at the end, and the attachment is
    // named by its Linux path because the command runs outside the Windows path scheme.
    const QStringList head = {"--utf8",   "--subject",       "Cat", "--body", "ok",
                              "--attach", linuxPath(picture)};
    struct Case {
        const char* to;
        QStringList recipients;
    };
    // A ";" too many leaves an empty piece, which the mail command would take
    // for an address and refuse the whole message for.
    const Case cases[] = {
        {"ann@example.org;bob@example.org;cy@example.org",
         {"ann@example.org", "bob@example.org", "cy@example.org"}},
        {"ann@example.org;", {"ann@example.org"}},
        {";ann@example.org;;bob@example.org", {"ann@example.org", "bob@example.org"}},
        {"ann@example.org; ", {"ann@example.org"}},
        // Pieces are handed on as typed, blanks and all.
        {"ann@example.org; bob@example.org", {"ann@example.org", " bob@example.org"}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(SendEmail(QString::fromLatin1(c.to), QStringLiteral("Cat"),
                              QStringLiteral("ok"), picture))
            << c.to;
    // One run for a message, however many recipients it has. The count must be right before the
    // runs are indexed.
    ASSERT_EQ(mailer.runs().size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(mailer.runs()[qsizetype(i)], head + cases[i].recipients) << cases[i].to;
    // The mail command's refusal is the send's failure.
    mailer.setExitCode(1);
    EXPECT_FALSE(SendEmail(QStringLiteral("ann@example.org"), QStringLiteral("Cat"),
                           QStringLiteral("ok"), picture));
    // Without a mail command nothing is sent.
    qputenv("ORVANE_MAILER", "/nonexistent/mailer");
    EXPECT_FALSE(SendEmail(QStringLiteral("ann@example.org"), QStringLiteral("Cat"),
                           QStringLiteral("ok"), picture));
}

// The blank the mailer adds for each attachment is the attachment's place,
// which the mail client fills: the mail program gets the text as typed,
// its own blanks at the end included.
TEST_F(EmailRulesTest, TheMailerHandsOnTheMessageAsTyped) {
    RecordingMailer mailer;
    QStringList attached;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        attached << writeFile(QStringLiteral("C:\\Pics\\") + QLatin1String(name), "jpeg");
    // Quotes, an ampersand and two blanks at the end would be changed or split by a shell, so this
    // shows that the text travels as a single argument.
    const QString typed = QStringLiteral("Hi 'Ann' & co  ");
    CMapiMailer message;
    ASSERT_EQ(message.TakeError(), CMapiMailer::NoError);
    message.AddRecipient(QStringLiteral("ann@example.org"));
    message.SetSubject(QStringLiteral("\"Cat\" & co"));
    for (const QString& path : attached)
        message.AddAttachment(path);
    // Three attachments are added, yet the body expected below ends in the two typed blanks and no
    // more.
    message.noteText = typed;
    ASSERT_TRUE(message.Send());
    ASSERT_EQ(mailer.runs().size(), 1);
    EXPECT_EQ(mailer.runs()[0],
              (QStringList{"--utf8", "--subject", "\"Cat\" & co", "--body", typed, "--attach",
                           linuxPath(attached[0]), "--attach", linuxPath(attached[1]), "--attach",
                           linuxPath(attached[2]), "ann@example.org"}));
}

TEST_F(EmailRulesTest, TheAlbumsZipLiesBesideItAndAskedForBeforeReplacingAFileItDidNotWrite) {
    // Only the extension is swapped, with or without a folder in front. A bare ".exe" has no name
    // to build on: the path comes back empty and zipping it fails.
    EXPECT_EQ(AlbumZipPath(QStringLiteral("C:\\Albums\\Trip.exe")),
              QStringLiteral("C:\\Albums\\Trip.zip"));
    EXPECT_EQ(AlbumZipPath(QStringLiteral("a.exe")), QStringLiteral("a.zip"));
    EXPECT_EQ(AlbumZipPath(QStringLiteral(".exe")), QString());
    EXPECT_EQ(ZipAlbumFile(QStringLiteral(".exe"), {}), ZipResult::Failed);

    const QString album = writeFile(QStringLiteral("C:\\Albums\\Trip.exe"), QByteArray(5000, 'a'));
    const QString zip = writeFile(QStringLiteral("C:\\Albums\\Trip.zip"), "the user's own");
    int asked = 0;
    // Stands for a user who answers No. The count tells later whether the question was put a
    // second time.
    const auto keep = [&](const QString& path) {
        EXPECT_EQ(path, zip);
        ++asked;
        return false;
    };
    // After a No, the file already there has to keep its bytes.
    EXPECT_EQ(ZipAlbumFile(album, keep), ZipResult::Declined);
    EXPECT_EQ(readFile(zip), QByteArray("the user's own"));
    EXPECT_EQ(ZipAlbumFile(album, [](const QString&) { return true; }), ZipResult::Written);
    // The .zip this run wrote is replaced without a question.
    EXPECT_EQ(ZipAlbumFile(album, keep), ZipResult::Written);
    EXPECT_EQ(asked, 1);
    QProcess unzip;
    // With -p, unzip writes the entry's bytes to standard output, so they can be compared with the
    // album directly. Asking for "Trip.exe" also shows that the entry carries no folder.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), linuxPath(zip), "Trip.exe"});
    unzip.waitForFinished();
    EXPECT_EQ(unzip.readAllStandardOutput(), QByteArray(5000, 'a'));

    // The failure is set on the folder and not on the .zip, and has to come back as Failed, not as
    // Declined.
    host::files::injectFailure(QStringLiteral("C:\\Albums"), host::files::InjectedFailure::Full);
    EXPECT_EQ(ZipAlbumFile(album, keep), ZipResult::Failed);
}

// The .zip is unpacked by people: the album in it has its real name.
TEST_F(EmailRulesTest, TheAlbumInItsZipHasItsRealName) {
    // Characters that Windows bars from file names are held in the private range at 0xF000 plus
    // their code: U+F03A is 0xF000 + 0x3A, the colon, and U+F022 the double quote. The .zip's own
    // name keeps that form; only the entry inside gets the real characters.
    const QString album =
        writeFile(QStringLiteral("C:\\Albums\\10\uF03A30 \uF022Trip\uF022.exe"), "album");
    ASSERT_EQ(ZipAlbumFile(album, {}), ZipResult::Written);
    QProcess unzip;
    // -Z1 lists bare entry names one to a line, so the single line expected also shows that the
    // album is the only entry.
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-Z1"),
                 linuxPath(QStringLiteral("C:\\Albums\\10\uF03A30 \uF022Trip\uF022.zip"))});
    unzip.waitForFinished();
    EXPECT_EQ(unzip.readAllStandardOutput(), QByteArray("10:30 \"Trip\".exe\n"));
}

} // namespace
