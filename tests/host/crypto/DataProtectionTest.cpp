// The per-user data protection: a blob opens only with the key it was
// sealed with, only as it was sealed, and the key is the user's alone.

#include "crypto/DataProtection.h"

#include "TestMachine.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace crypto = host::crypto;

namespace {

class DataProtectionTest : public MachineTest {
protected:
    // Must name the very file that protectData() creates, since the tests inspect and replace the
    // key through this path.
    QString keyFile() const { return root() + QStringLiteral("/user.key"); }
};

TEST_F(DataProtectionTest, ABlobOpensToWhatWasSealed) {
    // The empty text and the 5000 bytes cover both ends: nothing to encrypt, and a text much
    // longer than one cipher block.
    for (const QByteArray& plain : {QByteArray("secret"), QByteArray(), QByteArray(5000, 'x')}) {
        const host::Result<QByteArray> sealed = crypto::protectData(plain);
        ASSERT_TRUE(sealed.ok());
        // One version byte, a 12-byte nonce, cipher text as long as the plain text and a 16-byte
        // tag: "secret" makes 35 bytes, the empty text 29.
        EXPECT_EQ(sealed->size(), 1 + 12 + plain.size() + 16);
        EXPECT_EQ(sealed->at(0), '\1');
        // An empty array counts as contained in every array, so the check would fail for the empty
        // text.
        if (!plain.isEmpty()) {
            EXPECT_FALSE(sealed->contains(plain));
        }
        const host::Result<QByteArray> opened = crypto::unprotectData(*sealed);
        ASSERT_TRUE(opened.ok());
        EXPECT_EQ(*opened, plain);
    }
    // A fresh nonce each time.
    EXPECT_NE(*crypto::protectData("secret"), *crypto::protectData("secret"));
}

TEST_F(DataProtectionTest, TheKeyIsMadeOnceAndOnlyForTheUser) {
    EXPECT_FALSE(QFile::exists(keyFile()));
    // The first sealing creates the key file; until then none exists, as the check above shows.
    const QByteArray sealed = crypto::protectData("secret").value_or({});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(keyFile()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    QFile key(keyFile());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    const QByteArray first = key.readAll();
    key.close();
    // A second sealing must reuse the stored key; a new one would leave every earlier blob
    // unreadable.
    ASSERT_TRUE(crypto::protectData("more").ok());
    ASSERT_TRUE(key.open(QIODevice::ReadOnly));
    EXPECT_EQ(key.readAll(), first);
    key.close();

    // Another key (another user, another machine) does not open it.
    ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length is right, and truncating an existing file keeps its mode, so only the key's bytes
    // can make the opening fail.
    key.write(QByteArray(32, '\7'));
    key.close();
    EXPECT_EQ(crypto::unprotectData(sealed).status().code(), host::ERROR_INVALID_DATA);
    // Nor does a key file that is not one: nothing is sealed with it.
    ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Five bytes instead of 32, again with owner and mode unchanged, so the refusal comes from the
    // content.
    key.write("short");
    key.close();
    EXPECT_FALSE(crypto::protectData("secret").ok());
}

TEST_F(DataProtectionTest, AKeyFileThatIsNotTheUsersOwnIsRefusedNotWaitedOn) {
    const QByteArray sealed = crypto::protectData("secret").value_or({});
    // value_or() turns a failed sealing into an empty blob, and the refusals below would then
    // prove nothing.
    ASSERT_FALSE(sealed.isEmpty());
    const QByteArray path = QFile::encodeName(keyFile());
    const QByteArray aside = path + ".aside";
    // The real key is moved, not deleted: the cases copy it or link to it, and the last check
    // needs it back.
    ASSERT_EQ(::rename(path.constData(), aside.constData()), 0);

    struct Case {
        const char* keyFile;
        std::function<int()> make; // 0 when the key file was put in place
        bool onlyAsRoot = false;   // only root can give a file away; the tests run as root
    } cases[] = {
        {"a pipe", [&] { return ::mkfifo(path.constData(), 0600); }},
        {"a folder", [&] { return ::mkdir(path.constData(), 0700); }},
        {"a link to the key", [&] { return ::symlink(aside.constData(), path.constData()); }},
        {"readable by others",
         [&] {
             // The copy holds the right key, so the mode alone is the reason to refuse it.
             QFile::copy(QFile::decodeName(aside), keyFile());
             return ::chmod(path.constData(), 0644);
         }},
        {"writable by the group",
         [&] {
             QFile::copy(QFile::decodeName(aside), keyFile());
             return ::chmod(path.constData(), 0620);
         }},
        {"another user's",
         [&] {
             QFile::copy(QFile::decodeName(aside), keyFile());
             // The mode is the proper 0600, leaving the owner as the only fault. Joining the
             // results with | gives 0 only when both calls succeed.
             return ::chmod(path.constData(), 0600) | ::chown(path.constData(), 65534, 65534);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyFile);
        if (c.onlyAsRoot && ::geteuid() != 0)
            continue;
        ::unlink(path.constData());
        ::rmdir(path.constData());
        // The path was cleared by unlink for files, pipes and links and by rmdir for a folder. The
        // call that does not fit simply fails, as both do in the first round.
        ASSERT_EQ(c.make(), 0);
        struct stat made {};
        // lstat describes a link itself, where stat would follow it to the key set aside.
        ASSERT_EQ(::lstat(path.constData(), &made), 0);
        for (const bool sealing : {true, false}) {
            // Opening a pipe for reading can block until a writer comes. On a thread of its own
            // that becomes a reported failure after ten seconds instead of a hung test run.
            std::future<bool> done = std::async(std::launch::async, [&] {
                return sealing ? crypto::protectData("secret").ok()
                               : crypto::unprotectData(sealed).ok();
            });
            if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                ADD_FAILURE() << "waited on the key file";
                // A writer that comes and goes lets the waiting open end.
                ::close(::open(path.constData(), O_WRONLY | O_NONBLOCK));
            }
            EXPECT_FALSE(done.get()) << (sealing ? "sealed" : "opened");
        }
        // Refused, not replaced behind the user's back.
        struct stat after {};
        ASSERT_EQ(::lstat(path.constData(), &after), 0);
        // The same inode means the file was not replaced, and the same mode that its permissions
        // were not quietly repaired.
        EXPECT_EQ(after.st_ino, made.st_ino);
        EXPECT_EQ(after.st_mode, made.st_mode);
    }
    // The key itself, back in its place, still opens what it sealed.
    ::unlink(path.constData());
    ::rmdir(path.constData());
    ASSERT_EQ(::rename(aside.constData(), path.constData()), 0);
    EXPECT_EQ(crypto::unprotectData(sealed).value_or({}), QByteArray("secret"));
}

TEST_F(DataProtectionTest, AChangedBlobDoesNotOpen) {
    const QByteArray sealed = crypto::protectData("secret").value_or({});
    // For the six bytes of "secret" the version is at 0, the nonce at 1 to 12, the cipher text at
    // 13 to 18 and the tag at 19 to 34. The last offset, 22, is thus the tag's fourth byte.
    struct Case {
        const char* part;
        int offset;
    } cases[] = {{"version", 0}, {"nonce", 5}, {"cipher text", 14}, {"tag", 1 + 12 + 6 + 3}};
    for (const Case& c : cases) {
        QByteArray changed = sealed;
        // Flipping the lowest bit changes the byte whatever its value, so no random nonce or tag
        // can make this a no-op.
        changed[c.offset] = char(changed[c.offset] ^ 1);
        EXPECT_EQ(crypto::unprotectData(changed).status().code(), host::ERROR_INVALID_DATA)
            << c.part;
    }
    // Twenty bytes is less than the 29 that even an empty text needs, so there is no room for a
    // nonce and a whole tag.
    EXPECT_EQ(crypto::unprotectData(sealed.left(20)).status().code(), host::ERROR_INVALID_DATA);
    EXPECT_EQ(crypto::unprotectData(QByteArray()).status().code(), host::ERROR_INVALID_DATA);
}

} // namespace
