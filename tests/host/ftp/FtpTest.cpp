// The FTP stand-in against a real server on the loopback (pyftpdlib): what
// reaches the server byte for byte, the folders, the refusals, and an
// upload that fails halfway, which must leave the server's file whole.

#include "ftp/Ftp.h"

#include "FtpTestServer.h"
#include "TestMachine.h"
#include "files/NameMapping.h"

#include <QProcess>
#include <QRandomGenerator>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace ftp = host::ftp;

namespace {

TEST(FtpServerTextTest, NamesOneFtpServerOrNone) {
    struct Case {
        const char* text;
        bool named;
        bool secure;
        const char* host;
        int port;
    } cases[] = {
        {"ftp.example.com", true, false, "ftp.example.com", 21},
        {"ftp.example.com:2121", true, false, "ftp.example.com", 2121},
        {"ftp://ftp.example.com/", true, false, "ftp.example.com", 21},
        {"FTPS://ftp.example.com:990", true, true, "ftp.example.com", 990},
        {"127.0.0.1:65535", true, false, "127.0.0.1", 65535},
        {"[::1]:2121", true, false, "[::1]", 2121},
        {"[::1]", true, false, "[::1]", 21},
        {"bücher.example", true, false, "bücher.example", 21},
        {"", false},
        {"http://ftp.example.com", false},
        {"file:///etc/passwd", false},
        {"sftp://ftp.example.com", false},
        {"ann@ftp.example.com", false},
        {"ftp.example.com/pub", false},
        {"ftp.example.com:0", false},
        {"ftp.example.com:65536", false},
        {"ftp.example.com:21x", false},
        {"ftp.example.com:", false},
        {"ftp.example.com:21:22", false},
        {"ftp.example.com ", false},
        {"[::1", false},
        {"[]:21", false},
        {"[::1]x", false},
        {"ftp.example.com\r\nDELE x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ftp::ServerAddress> address =
            ftp::parseServer(QString::fromUtf8(c.text));
        ASSERT_EQ(address.has_value(), c.named);
        if (c.named) {
            EXPECT_EQ(*address, (ftp::ServerAddress{c.secure, QString::fromUtf8(c.host), c.port}));
        }
    }
    // The login's port stands where the text names none.
    EXPECT_EQ(ftp::parseServer(QStringLiteral("h"), 2121)->port, 2121);
    EXPECT_EQ(ftp::parseServer(QStringLiteral("h:21"), 2121)->port, 21);
}

class FtpTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        ftp::setSessionMakerForTests({});
    }

    // Bytes no two files share, so a mix-up between them shows.
    static QByteArray distinctBytes(int size, quint32 seed) {
        QByteArray bytes(size, '\0');
        QRandomGenerator generator(seed);
        generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
        return bytes;
    }
    static ftp::Login login(const FtpTestServer& server, const QString& password = "secret") {
        return {server.address(), QString::fromLatin1(FtpTestServer::kUser), password};
    }
    static std::unique_ptr<ftp::Connection> connected(const FtpTestServer& server) {
        ftp::Connected result = ftp::openSession()->connect(login(server));
        EXPECT_TRUE(result.ok()) << result.status().code();
        return result ? std::move(result).value() : nullptr;
    }
};

TEST_F(FtpTest, UploadsArriveByteForByteInTheFolderGiven) {
    FtpTestServer server;
    ASSERT_TRUE(server.listens());
    server.putFile(QStringLiteral("summer/images/old.jpg"), "old");
    server.putFile(QStringLiteral("summer/images/harbour.jpg"), "an older harbour");
    // A Linux name with a character Windows forbids, which the program
    // knows by its stand-in.
    const QString colon = host::files::windowsNameFromLinux(QStringLiteral("10:30.jpg"));
    const QStringList names = {QStringLiteral("harbour.jpg"), QStringLiteral("a b%20#c.jpg"),
                               QStringLiteral("früh.png"), colon, QStringLiteral("empty.gif")};
    QList<QByteArray> contents;
    for (int i = 0; i < names.size(); ++i) {
        contents << (names[i] == "empty.gif" ? QByteArray() : distinctBytes(300000 + i * 777, i));
        writeFile(QStringLiteral("C:\\Pics\\") + names[i], contents.last());
    }

    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->currentFolder(), QStringLiteral("/"));
    ASSERT_TRUE(connection->setCurrentFolder(QStringLiteral("summer/images")).ok());
    EXPECT_EQ(connection->currentFolder(), QStringLiteral("/summer/images"));
    for (const QString& name : names)
        EXPECT_TRUE(connection->putFile(QStringLiteral("C:\\Pics\\") + name, name).status.ok())
            << name.toStdString();
    connection.reset();

    EXPECT_EQ(server.file(QStringLiteral("summer/images/harbour.jpg")), contents[0]);
    EXPECT_EQ(server.file(QStringLiteral("summer/images/a b%20#c.jpg")), contents[1]);
    EXPECT_EQ(server.file(QStringLiteral("summer/images/früh.png")), contents[2]);
    EXPECT_EQ(server.file(QStringLiteral("summer/images/10:30.jpg")), contents[3]);
    EXPECT_EQ(server.entries(QStringLiteral("summer/images")),
              (QStringList{"10:30.jpg", "a b%20#c.jpg", "empty.gif", "früh.png", "harbour.jpg",
                           "old.jpg"}));
    // Binary, active, one login for all of them.
    const QString log = server.log();
    EXPECT_TRUE(log.contains(QStringLiteral("TYPE I")));
    EXPECT_TRUE(log.contains(QStringLiteral("EPRT |1|127.0.0.1|")));
    EXPECT_FALSE(log.contains(QStringLiteral("PASV")));
    EXPECT_FALSE(log.contains(QStringLiteral("EPSV")));
    EXPECT_EQ(log.count(QStringLiteral("USER 'ann' logged in")), 1);
    // Each name, held or free, was taken only once its new file was whole.
    EXPECT_TRUE(log.contains(QStringLiteral("RNTO harbour.jpg")));
    EXPECT_TRUE(log.contains(QStringLiteral("RNTO früh.png")));
    EXPECT_FALSE(log.contains(QStringLiteral("STOR früh.png")));
    EXPECT_EQ(log.count(QStringLiteral("RNTO ")), names.size());
}

TEST_F(FtpTest, ANameTheFolderHoldsInAnotherCaseIsNotWrittenInPlace) {
    FtpTestServer server;
    ASSERT_TRUE(server.listens());
    server.putFile(QStringLiteral("Cat.JPG"), "the cat that was there");
    writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "cat");
    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->putFile(QStringLiteral("C:\\Pics\\cat.jpg"), "cat.jpg").status.ok());
    EXPECT_TRUE(server.log().contains(QStringLiteral("RNTO cat.jpg")));
    EXPECT_EQ(server.file(QStringLiteral("Cat.JPG")), QByteArray("the cat that was there"));
}

TEST_F(FtpTest, AFolderFromTheServersRootAndOneThatIsNotThere) {
    FtpTestServer server;
    ASSERT_TRUE(server.listens());
    server.putFile(QStringLiteral("pub/keep.txt"), "x");
    writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), "cat");
    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->setCurrentFolder(QStringLiteral("/pub")).ok());
    EXPECT_EQ(connection->currentFolder(), QStringLiteral("/pub"));
    const host::Status refused = connection->setCurrentFolder(QStringLiteral("missing"));
    EXPECT_EQ(refused.code(), host::ERROR_INTERNET_EXTENDED_ERROR);
    EXPECT_EQ(connection->currentFolder(), QStringLiteral("/pub"));
    // Files still go where the last folder that was there is.
    EXPECT_TRUE(connection->putFile(QStringLiteral("C:\\Pics\\cat.jpg"), "cat.jpg").status.ok());
    EXPECT_EQ(server.file(QStringLiteral("pub/cat.jpg")), QByteArray("cat"));
    // A folder that would put a line of its own into a command.
    EXPECT_EQ(connection->setCurrentFolder(QStringLiteral("pub\r\nDELE keep.txt")).code(),
              host::ERROR_INVALID_NAME);
    EXPECT_EQ(server.file(QStringLiteral("pub/keep.txt")), QByteArray("x"));
}

TEST_F(FtpTest, LoginsThatDoNotGetIn) {
    FtpTestServer server;
    ASSERT_TRUE(server.listens());
    const ftp::Connected wrong =
        ftp::openSession()->connect(login(server, QStringLiteral("wrong")));
    EXPECT_EQ(wrong.status().code(), host::ERROR_INTERNET_LOGIN_FAILURE);

    // A user that would send a command of its own after USER.
    ftp::Login forged = login(server);
    forged.user = QStringLiteral("ann\r\nDELE x");
    EXPECT_EQ(ftp::openSession()->connect(forged).status().code(), host::ERROR_INVALID_PARAMETER);

    ftp::Login elsewhere = login(server);
    elsewhere.server = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    EXPECT_EQ(ftp::openSession()->connect(elsewhere).status().code(),
              host::ERROR_INTERNET_INVALID_URL);
    EXPECT_FALSE(server.log().contains(QStringLiteral("DELE")));
}

TEST_F(FtpTest, NobodyListening) {
    int port = 0;
    {
        FtpTestServer gone;
        ASSERT_TRUE(gone.listens());
        port = gone.port();
    }
    const ftp::Connected result =
        ftp::openSession()->connect({QStringLiteral("127.0.0.1:%1").arg(port),
                                     QStringLiteral("ann"), QStringLiteral("secret")});
    EXPECT_EQ(result.status().code(), host::ERROR_INTERNET_CANNOT_CONNECT);
}

TEST_F(FtpTest, AnUploadThatFailsHalfwayLeavesTheOldFileWhole) {
    FtpTestServer server(
        {QStringLiteral("--fail"), QStringLiteral("broken"), QStringLiteral("200000")});
    ASSERT_TRUE(server.listens());
    server.putFile(QStringLiteral("broken.jpg"), "the picture that was there");
    writeFile(QStringLiteral("C:\\Pics\\broken.jpg"), distinctBytes(2000000, 1));
    const QByteArray after = distinctBytes(400000, 2);
    writeFile(QStringLiteral("C:\\Pics\\after.jpg"), after);

    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    const host::Status failed =
        connection->putFile(QStringLiteral("C:\\Pics\\broken.jpg"), QStringLiteral("broken.jpg"))
            .status;
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(server.file(QStringLiteral("broken.jpg")), QByteArray("the picture that was there"));
    // The next file goes up all the same, and nothing of the failed one is left.
    EXPECT_TRUE(
        connection->putFile(QStringLiteral("C:\\Pics\\after.jpg"), "after.jpg").status.ok());
    EXPECT_EQ(server.file(QStringLiteral("after.jpg")), after);
    EXPECT_EQ(server.entries(), (QStringList{"after.jpg", "broken.jpg"}));
    // A new picture that fails halfway leaves nothing under its name either.
    writeFile(QStringLiteral("C:\\Pics\\broken new.jpg"), distinctBytes(2000000, 4));
    EXPECT_FALSE(connection->putFile(QStringLiteral("C:\\Pics\\broken new.jpg"), "broken new.jpg")
                     .status.ok());
    EXPECT_EQ(server.entries(), (QStringList{"after.jpg", "broken.jpg"}));
}

TEST_F(FtpTest, ServersThatRenameOnlyToFreeNamesOrTellNoSizesStillGetTheNewFile) {
    struct Case {
        const char* server;
        QStringList options;
    } cases[] = {
        {"renames only to free names", {QStringLiteral("--no-replace")}},
        // Without the listing right SIZE is refused, and every name counts as held.
        {"tells no sizes", {QStringLiteral("--perm"), QStringLiteral("eadfwMT")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        FtpTestServer server(c.options);
        ASSERT_TRUE(server.listens());
        server.putFile(QStringLiteral("cat.jpg"), "old cat");
        const QByteArray cat = distinctBytes(100000, 3);
        writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), cat);
        std::unique_ptr<ftp::Connection> connection = connected(server);
        ASSERT_TRUE(connection);
        EXPECT_TRUE(
            connection->putFile(QStringLiteral("C:\\Pics\\cat.jpg"), "cat.jpg").status.ok());
        EXPECT_EQ(server.file(QStringLiteral("cat.jpg")), cat);
        EXPECT_EQ(server.entries(), QStringList{"cat.jpg"});
    }
}

TEST_F(FtpTest, ARefusedRenameNeverCostsTheServersFile) {
    struct Case {
        const char* server;
        QStringList options;
        bool uploaded; // else the server's files stay as they were
    } cases[] = {
        // The account may store over a file but not rename one: the
        // pictures are written over their names, as the server lets it.
        {"may not rename", {QStringLiteral("--perm"), QStringLiteral("elradwMT")}, true},
        // The rename right is there, but what was uploaded never takes the
        // name: the old file is kept under its name.
        {"never renames the upload",
         {QStringLiteral("--no-replace"), QStringLiteral("--no-rename-from"),
          QStringLiteral(".part")},
         false},
        // Nor may it store over a file: the refused store took nothing, and
        // nothing of the server's is deleted for it.
        {"may neither rename nor store over a file",
         {QStringLiteral("--perm"), QStringLiteral("elradwMT"), QStringLiteral("--no-overwrite")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        FtpTestServer server(c.options);
        ASSERT_TRUE(server.listens());
        const QStringList names = {QStringLiteral("cat.jpg"), QStringLiteral("dog.jpg")};
        QList<QByteArray> contents;
        for (int i = 0; i < names.size(); ++i) {
            server.putFile(names[i], "the old " + names[i].toUtf8());
            contents << distinctBytes(150000 + i, 10 + i);
            writeFile(QStringLiteral("C:\\Pics\\") + names[i], contents.last());
        }
        std::unique_ptr<ftp::Connection> connection = connected(server);
        ASSERT_TRUE(connection);
        for (int i = 0; i < names.size(); ++i) {
            EXPECT_EQ(
                connection->putFile(QStringLiteral("C:\\Pics\\") + names[i], names[i]).status.ok(),
                c.uploaded);
            EXPECT_EQ(server.file(names[i]),
                      c.uploaded ? contents[i] : "the old " + names[i].toUtf8());
        }
        EXPECT_EQ(server.entries(), names);
    }
}

TEST_F(FtpTest, AnAccountThatMayNotRenameIsAskedOnce) {
    FtpTestServer server({QStringLiteral("--perm"), QStringLiteral("elradwMT")});
    ASSERT_TRUE(server.listens());
    for (const QString& name : {QStringLiteral("cat.jpg"), QStringLiteral("dog.jpg")}) {
        server.putFile(name, "old");
        writeFile(QStringLiteral("C:\\Pics\\") + name, "new");
    }
    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    EXPECT_TRUE(connection->putFile(QStringLiteral("C:\\Pics\\cat.jpg"), "cat.jpg").status.ok());
    EXPECT_TRUE(connection->putFile(QStringLiteral("C:\\Pics\\dog.jpg"), "dog.jpg").status.ok());
    // The second picture went straight to its name.
    EXPECT_EQ(server.log().count(QStringLiteral("RNFR ")), 1);
    EXPECT_EQ(server.log().count(QStringLiteral("STOR dog.jpg")), 1);
    EXPECT_EQ(server.file(QStringLiteral("dog.jpg")), QByteArray("new"));
}

TEST_F(FtpTest, AServerThatKeepsPartOfAFileAndSaysItIsCompleteFailsIt) {
    FtpTestServer server(
        {QStringLiteral("--keep"), QStringLiteral("short"), QStringLiteral("1000")});
    ASSERT_TRUE(server.listens());
    server.putFile(QStringLiteral("short.jpg"), "the picture that was there");
    writeFile(QStringLiteral("C:\\Pics\\short.jpg"), distinctBytes(100000, 5));
    writeFile(QStringLiteral("C:\\Pics\\short new.jpg"), distinctBytes(100000, 6));
    const QByteArray whole = distinctBytes(100000, 7);
    writeFile(QStringLiteral("C:\\Pics\\whole.jpg"), whole);
    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    // Over a file the server has, and under a free name: neither counts,
    // and nothing of them is left there.
    EXPECT_FALSE(
        connection->putFile(QStringLiteral("C:\\Pics\\short.jpg"), "short.jpg").status.ok());
    EXPECT_FALSE(connection->putFile(QStringLiteral("C:\\Pics\\short new.jpg"), "short new.jpg")
                     .status.ok());
    EXPECT_TRUE(
        connection->putFile(QStringLiteral("C:\\Pics\\whole.jpg"), "whole.jpg").status.ok());
    EXPECT_EQ(server.file(QStringLiteral("short.jpg")), QByteArray("the picture that was there"));
    EXPECT_EQ(server.file(QStringLiteral("whole.jpg")), whole);
    EXPECT_EQ(server.entries(), (QStringList{"short.jpg", "whole.jpg"}));
}

TEST_F(FtpTest, AFolderGoesToTheServerAsTyped) {
    FtpTestServer server;
    ASSERT_TRUE(server.listens());
    server.putFile(QStringLiteral("a/b/keep.txt"), "x");
    server.putFile(QStringLiteral("public_html/keep.txt"), "x");
    const char* folders[] = {"../public_html", "a/../public_html", "a/b/../../public_html",
                             "a/./b"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        std::unique_ptr<ftp::Connection> connection = connected(server);
        ASSERT_TRUE(connection);
        // The server decides what the dots mean; nothing on the way squashes them.
        EXPECT_TRUE(connection->setCurrentFolder(QString::fromLatin1(folder)).ok());
        EXPECT_TRUE(server.log().contains(QStringLiteral("CWD ") + QString::fromLatin1(folder)));
    }
}

// Names the program knows in their Windows form, from Linux names that would
// reach out of the folder on a server that takes "\" as a separator, as
// Windows servers do, or put a command of their own on the line.
TEST_F(FtpTest, NamesThatLeaveTheFolderOrAddACommandAreRefusedBeforeAnythingIsSent) {
    FtpTestServer server({QStringLiteral("--backslash")});
    ASSERT_TRUE(server.listens());
    server.putFile(QStringLiteral("logo.jpg"), "the site's logo");
    server.putFile(QStringLiteral("album/.keep"), "");
    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->setCurrentFolder(QStringLiteral("album")).ok());
    const QByteArray linuxNames[] = {"x\\..\\..\\logo.jpg",
                                     "..\\logo.jpg",
                                     "a\nDELE logo.jpg",
                                     "a\rb.jpg",
                                     "next\xC2\x85line.jpg",
                                     ".",
                                     ".."};
    QStringList names;
    for (const QByteArray& linuxName : linuxNames) {
        names << host::files::windowsNameFromLinux(host::files::decodeLinuxName(linuxName));
        if (linuxName != "." && linuxName != "..")
            writeNamedFile(QStringLiteral("C:\\Pics"), linuxName, "x");
    }
    // As a caller could hand them in: a name with the other separator.
    names << QStringLiteral("../logo.jpg") << QStringLiteral("x/../../logo.jpg");
    for (const QString& name : names) {
        SCOPED_TRACE(host::files::displayName(name).toStdString());
        EXPECT_EQ(connection->putFile(QStringLiteral("C:\\Pics\\") + name, name).status.code(),
                  host::ERROR_INVALID_NAME);
    }
    EXPECT_EQ(
        connection->putFile(QStringLiteral("C:\\Pics\\missing.jpg"), "missing.jpg").status.code(),
        host::ERROR_FILE_NOT_FOUND);
    for (const char* command : {"STOR", "RNFR", "DELE"})
        EXPECT_FALSE(server.log().contains(QLatin1String(command))) << command;
    EXPECT_EQ(server.file(QStringLiteral("logo.jpg")), QByteArray("the site's logo"));
    EXPECT_EQ(server.entries(QStringLiteral("album")), QStringList{".keep"});
}

// The server holds an old cat.jpg and dog.jpg, and the user uploads new ones
// over them, on servers that each do one thing their own way. Whatever they
// do, each file of the server's is replaced by a whole new one or stays as
// it was under its name, and nothing else is left there.
TEST_F(FtpTest, UploadsOverTheServersFilesLoseNoneOfThemWhateverTheServerDoes) {
    const QString dog = QStringLiteral("dog.jpg");
    const QString cafe = QStringLiteral("caf\u00e9.jpg"); // NFC, as pictures are named
    struct Case {
        const char* server;
        QStringList options;
        bool catUploaded; // else the server's cat.jpg stays as it was
        bool secondUploaded;
        QString second;
        QString alsoHeld = QString(); // a file of the server's the upload leaves alone
        bool catIsFolder = false;
    } cases[] = {
        // The refused RNFR makes dog.jpg go straight over its name; its
        // broken store leaves the old dog.jpg, which nothing may delete.
        {"stores atomically, may not rename; dog's store breaks",
         {"--atomic", "--perm", "elradwMT", "--fail", dog, "100000"},
         true,
         false,
         dog},
        {"stores atomically, lists its first name only; dog's store breaks",
         {"--atomic", "--list-first", "1", "--fail", dog, "100000"},
         true,
         false,
         dog,
         QStringLiteral("a.jpg")},
        {"stores atomically, lists names in NFD; café's store breaks",
         {"--atomic", "--nfd-listing", "--fail", cafe, "100000"},
         true,
         false,
         cafe},
        {"stores atomically, checks the rename right at RNTO; dog's store breaks",
         {"--atomic", "--no-rnto", "--fail", dog, "100000"},
         true,
         false,
         dog},
        {"stores atomically, refuses dot names; dog's store breaks",
         {"--atomic", "--no-dot-stor", "--fail", dog, "100000"},
         true,
         false,
         dog},
        {"answers SIZE once, keeps 1000 bytes of dog and says complete",
         {"--size-once", "--keep", dog, "1000"},
         true,
         false,
         dog},
        {"holds a folder named cat.jpg", {}, false, true, dog, QString(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        FtpTestServer server(c.options);
        ASSERT_TRUE(server.listens());
        const QByteArray oldCat = "the old cat.jpg";
        const QByteArray oldSecond = "the old " + c.second.toUtf8();
        server.putFile(c.catIsFolder ? QStringLiteral("cat.jpg/inside.jpg")
                                     : QStringLiteral("cat.jpg"),
                       oldCat);
        server.putFile(c.second, oldSecond);
        if (!c.alsoHeld.isEmpty())
            server.putFile(c.alsoHeld, "held");
        const QByteArray newCat = distinctBytes(200000, 21);
        const QByteArray newSecond = distinctBytes(200000, 22);
        writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), newCat);
        writeFile(QStringLiteral("C:\\Pics\\") + c.second, newSecond);

        std::unique_ptr<ftp::Connection> connection = connected(server);
        ASSERT_TRUE(connection);
        const ftp::Uploaded cat =
            connection->putFile(QStringLiteral("C:\\Pics\\cat.jpg"), "cat.jpg");
        const ftp::Uploaded second =
            connection->putFile(QStringLiteral("C:\\Pics\\") + c.second, c.second);
        connection.reset();

        EXPECT_EQ(cat.status.ok(), c.catUploaded);
        EXPECT_EQ(second.status.ok(), c.secondUploaded);
        EXPECT_TRUE(cat.oldFileKeptAs.isEmpty() && second.oldFileKeptAs.isEmpty());
        if (c.catIsFolder) {
            EXPECT_EQ(server.file(QStringLiteral("cat.jpg/inside.jpg")), oldCat);
            EXPECT_EQ(server.entries(QStringLiteral("cat.jpg")), QStringList{"inside.jpg"});
        } else {
            EXPECT_EQ(server.file(QStringLiteral("cat.jpg")), c.catUploaded ? newCat : oldCat);
        }
        EXPECT_EQ(server.file(c.second), c.secondUploaded ? newSecond : oldSecond);
        QStringList held = {QStringLiteral("cat.jpg"), c.second};
        if (!c.alsoHeld.isEmpty())
            held << c.alsoHeld;
        held.sort();
        EXPECT_EQ(server.entries(), held);
        const QString log = server.log();
        EXPECT_FALSE(log.contains(QStringLiteral("DELE cat.jpg")));
        EXPECT_FALSE(log.contains(QStringLiteral("DELE ") + c.second));
    }
}

// A server that renames only to free names, never gives the upload its name
// and does not undo a move: the old file, moved aside, cannot get its name
// back. Both stay, and the failure says where the old one is.
TEST_F(FtpTest, AnOldFileThatCannotGetItsNameBackIsNamedWhereItIsKept) {
    FtpTestServer server({QStringLiteral("--no-replace"), QStringLiteral("--no-rename-from"),
                          QStringLiteral(".part"), QStringLiteral("--no-rename-back")});
    ASSERT_TRUE(server.listens());
    server.putFile(QStringLiteral("album/cat.jpg"), "the old cat.jpg");
    const QByteArray cat = distinctBytes(200000, 23);
    writeFile(QStringLiteral("C:\\Pics\\cat.jpg"), cat);
    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->setCurrentFolder(QStringLiteral("album")).ok());
    const ftp::Uploaded put = connection->putFile(QStringLiteral("C:\\Pics\\cat.jpg"), "cat.jpg");
    EXPECT_FALSE(put.status.ok());
    const QString kept = put.oldFileKeptAs;
    EXPECT_TRUE(kept.startsWith(QStringLiteral("/album/.cat.jpg.")) &&
                kept.endsWith(QStringLiteral(".old")))
        << kept.toStdString();
    EXPECT_EQ(server.file(kept), QByteArray("the old cat.jpg"));
    // The new file stays whole beside it.
    QStringList entries = server.entries(QStringLiteral("album"));
    EXPECT_TRUE(entries.removeOne(kept.section(u'/', -1)));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].startsWith(QStringLiteral(".cat.jpg.")) &&
                entries[0].endsWith(QStringLiteral(".part")));
    EXPECT_EQ(server.file(QStringLiteral("album/") + entries[0]), cat);
}

// Each name goes to the server as the bytes of the Linux name behind it:
// a real character of the stand-ins' range is itself, and a byte that is no
// UTF-8 is that byte, not the character standing for it.
TEST_F(FtpTest, TheServerGetsEachNamesOwnBytes) {
    FtpTestServer server;
    ASSERT_TRUE(server.listens());
    std::unique_ptr<ftp::Connection> connection = connected(server);
    ASSERT_TRUE(connection);
    const std::string linuxNames[] = {"\xEF\x81\x81.jpg" /* U+F041 */,
                                      "\xE9t\xE9.jpg" /* Latin-1 */,
                                      "\xEF\x83\xA9t\xEF\x83\xA9.jpg" /* U+F0E9, its stand-in */};
    std::map<std::string, QByteArray> expected;
    for (int i = 0; i < int(std::size(linuxNames)); ++i) {
        const QString name = host::files::windowsNameFromLinux(
            host::files::decodeLinuxName(QByteArray::fromStdString(linuxNames[i])));
        const QByteArray bytes = distinctBytes(20000, 30 + i);
        writeNamedFile(QStringLiteral("C:\\Pics"), QByteArray::fromStdString(linuxNames[i]), bytes);
        EXPECT_TRUE(connection->putFile(QStringLiteral("C:\\Pics\\") + name, name).status.ok());
        expected[linuxNames[i]] = bytes;
    }
    connection.reset();
    std::map<std::string, QByteArray> stored;
    for (const auto& entry : std::filesystem::directory_iterator(server.folder().toStdString())) {
        std::ifstream in(entry.path(), std::ios::binary);
        stored[entry.path().filename().native()] =
            QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    const auto names = [](const std::map<std::string, QByteArray>& files) {
        std::vector<std::string> keys;
        for (const auto& [name, bytes] : files)
            keys.push_back(name);
        return keys;
    };
    EXPECT_EQ(names(stored), names(expected));
    EXPECT_TRUE(stored == expected);
}

TEST_F(FtpTest, FtpsRefusesACertificateNobodyVouchesFor) {
    QTemporaryDir keys;
    const QString pem = keys.path() + QStringLiteral("/server.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                   "/CN=127.0.0.1", "-keyout", pem, "-out", pem});
    ASSERT_TRUE(openssl.waitForFinished(60000));
    ASSERT_EQ(openssl.exitCode(), 0);
    FtpTestServer server({QStringLiteral("--tls"), pem});
    ASSERT_TRUE(server.listens());

    ftp::Login secure = login(server);
    secure.server = QStringLiteral("ftps://") + server.address();
    const ftp::Connected refused = ftp::openSession()->connect(secure);
    EXPECT_EQ(refused.status().code(), host::ERROR_INTERNET_INVALID_CA);
    EXPECT_FALSE(server.log().contains(QStringLiteral("PASS")));
    // Without TLS this server lets nobody in.
    EXPECT_FALSE(ftp::openSession()->connect(login(server)).ok());
}

} // namespace
