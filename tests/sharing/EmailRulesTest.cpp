#include "EmailRules.h"

#include "AlbumZip.h"
#include "EmailContacts.h"
#include "EmailSending.h"
#include "RecordingMailer.h"
#include "TestMachine.h"
#include "files/Files.h"

#include <QProcess>

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class EmailRulesTest : public MachineTest {};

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
        if (!c.refusal) {
            EXPECT_FALSE(refusal.has_value());
            continue;
        }
        ASSERT_TRUE(refusal.has_value()) << c.refusal;
        EXPECT_STREQ(refusal->html, c.refusal);
        EXPECT_EQ(QString::fromLatin1(refusal->plain), QLatin1String(c.refusal) + "    ");
    }
}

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
        {"Ann", "ann.example.org", "Contact Email is not valid."},
        {"Ann", "ann@example.org", nullptr},
    };
    for (const Case& c : cases) {
        const auto refusal = CheckContactFields(c.name, c.email);
        EXPECT_EQ(refusal ? QString::fromLatin1(refusal->html) : QString(),
                  c.refusal ? QString::fromLatin1(c.refusal) : QString());
    }
}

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
    EXPECT_EQ(AttachmentSizeText(QStringLiteral("C:\\missing.jpg")), QStringLiteral("unknown"));
}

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
    EXPECT_FALSE(OffersResize(QString(), QStringLiteral("big.jpg"), {2000, 2000}));

    EXPECT_TRUE(CanEditAttachment(QStringLiteral("a.jpg")));
    EXPECT_FALSE(CanEditAttachment(QStringLiteral(".jpg")));
    EXPECT_FALSE(CanEditAttachment(QStringLiteral("C:\\Albums\\Trip.zip")));
    EXPECT_EQ(ResolutionText({1600, 1200}), QStringLiteral("1600 x 1200"));
    EXPECT_EQ(ResolutionText({-1, 0}), QStringLiteral("0 x 0"));
}

TEST(EmailAttachmentTest, AnAddressAlreadyInTheToTextIsNotAddedAgain) {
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
        const EmailSettings settings = LoadEmailSettings(EmailSettingsPath());
        EXPECT_EQ(settings.recipients, c.to) << c.file.constData();
        EXPECT_EQ(settings.subject, c.subject) << c.file.constData();
    }
    ASSERT_TRUE(host::files::deleteFile(kWork + QStringLiteral("email.ini")).ok());
    EXPECT_EQ(LoadEmailSettings(EmailSettingsPath()).recipients, QString());

    ASSERT_TRUE(SaveEmailSettings(EmailSettingsPath(), {"ann@example.org", "Hello"}).ok());
    EXPECT_EQ(readFile(kWork + QStringLiteral("email.ini")),
              QByteArray("To:ann@example.org\r\nSubject:Hello\r\n"));
}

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
    ContactList contacts;
    contacts.Load(kWork + QStringLiteral("missing.ini"));
    EXPECT_EQ(contacts.count(), 0);
    ASSERT_TRUE(contacts.Add({"Ann", "ann@example.org"}));
    ASSERT_TRUE(contacts.Save(ContactsPath()).ok());
    EXPECT_EQ(readFile(kWork + QStringLiteral("contacts.ini")),
              QByteArray("Name:Ann\r\nEmail:ann@example.org\r\n"));
}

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
    contacts.Remove(5);
    EXPECT_EQ(contacts.rows(), (QList<Contact>{{"Ann", "ann@example.org"}}));
}

TEST_F(EmailRulesTest, TheSendSequenceGivesOneRecipientForEveryPiece) {
    RecordingMailer mailer;
    const QString picture = writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "jpeg");
    EXPECT_TRUE(SendEmail(QStringLiteral("ann@example.org;bob@example.org;cy@example.org"),
                          QStringLiteral("Cat"), QStringLiteral("ok"), picture));
    // A To text ending in ";" has an empty last piece, which the mail command refuses.
    mailer.setExitCode(1);
    EXPECT_FALSE(SendEmail(QStringLiteral("ann@example.org;"), QStringLiteral("Cat"),
                           QStringLiteral("ok"), picture));
    ASSERT_EQ(mailer.runs().size(), 2);
    const QStringList head = {"--utf8",   "--subject",       "Cat", "--body", "ok ",
                              "--attach", linuxPath(picture)};
    EXPECT_EQ(mailer.runs()[0],
              head + QStringList({"ann@example.org", "bob@example.org", "cy@example.org"}));
    EXPECT_EQ(mailer.runs()[1], head + QStringList({"ann@example.org", ""}));
    // Without a mail command nothing is sent.
    qputenv("ORVANE_MAILER", "/nonexistent/mailer");
    EXPECT_FALSE(SendEmail(QStringLiteral("ann@example.org"), QStringLiteral("Cat"),
                           QStringLiteral("ok"), picture));
}

TEST_F(EmailRulesTest, TheAlbumsZipLiesBesideItAndAskedForBeforeReplacingAFileItDidNotWrite) {
    EXPECT_EQ(AlbumZipPath(QStringLiteral("C:\\Albums\\Trip.exe")),
              QStringLiteral("C:\\Albums\\Trip.zip"));
    EXPECT_EQ(AlbumZipPath(QStringLiteral("a.exe")), QStringLiteral("a.zip"));
    EXPECT_EQ(AlbumZipPath(QStringLiteral(".exe")), QString());
    EXPECT_EQ(ZipAlbumFile(QStringLiteral(".exe"), {}), ZipResult::Failed);

    const QString album = writeFile(QStringLiteral("C:\\Albums\\Trip.exe"), QByteArray(5000, 'a'));
    const QString zip = writeFile(QStringLiteral("C:\\Albums\\Trip.zip"), "the user's own");
    int asked = 0;
    const auto keep = [&](const QString& path) {
        EXPECT_EQ(path, zip);
        ++asked;
        return false;
    };
    EXPECT_EQ(ZipAlbumFile(album, keep), ZipResult::Declined);
    EXPECT_EQ(readFile(zip), QByteArray("the user's own"));
    EXPECT_EQ(ZipAlbumFile(album, [](const QString&) { return true; }), ZipResult::Written);
    // The .zip this run wrote is replaced without a question.
    EXPECT_EQ(ZipAlbumFile(album, keep), ZipResult::Written);
    EXPECT_EQ(asked, 1);
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), linuxPath(zip), "Trip.exe"});
    unzip.waitForFinished();
    EXPECT_EQ(unzip.readAllStandardOutput(), QByteArray(5000, 'a'));

    host::files::injectFailure(QStringLiteral("C:\\Albums"), host::files::InjectedFailure::Full);
    EXPECT_EQ(ZipAlbumFile(album, keep), ZipResult::Failed);
}

// The .zip is unpacked by people: the album in it has its real name.
TEST_F(EmailRulesTest, TheAlbumInItsZipHasItsRealName) {
    const QString album =
        writeFile(QStringLiteral("C:\\Albums\\10\uF03A30 \uF022Trip\uF022.exe"), "album");
    ASSERT_EQ(ZipAlbumFile(album, {}), ZipResult::Written);
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"),
                {QStringLiteral("-Z1"),
                 linuxPath(QStringLiteral("C:\\Albums\\10\uF03A30 \uF022Trip\uF022.zip"))});
    unzip.waitForFinished();
    EXPECT_EQ(unzip.readAllStandardOutput(), QByteArray("10:30 \"Trip\".exe\n"));
}

} // namespace
