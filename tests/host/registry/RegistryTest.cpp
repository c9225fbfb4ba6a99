/*
 * Checks the registry by what it answers and by the bytes it leaves in registry.reg under root().
 * The tests change keys and values through createKey, the set calls and deleteKey, or write the
 * file themselves, and then call reload so that the next query is answered from the file and not
 * from memory. One file goes by two names here: its Linux path under root(), and a Z: path with
 * backslashes for the host file calls. An injected failure is tied to such a path and has to be
 * cleared before the test uses that file normally again.
 */
#include "registry/Registry.h"

#include "TestMachine.h"
#include "files/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace registry = host::registry;
using registry::Hive;

class RegistryTest : public MachineTest {};

TEST_F(RegistryTest, AFreshMachineHasTheBrowserFontKey) {
    EXPECT_TRUE(registry::keyExists(
        Hive::CurrentUser, "SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3"));
    // A path that was not made has to be refused, or a keyExists that said yes to everything would
    // pass the check above.
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, "SOFTWARE\\Nowhere"));
}

// One value of each shape is stored, then read back after a reload. Only the lowest key is created
// by name; SOFTWARE\Test comes into being with it.
TEST_F(RegistryTest, ValuesKeepTheirTypeAndSizeAcrossAReload) {
    const QString key = QStringLiteral("SOFTWARE\\Test\\Sub");
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, key).ok());
    EXPECT_TRUE(registry::keyExists(Hive::LocalMachine, "software\\test")); // keys ignore case
    ASSERT_TRUE(
        registry::setString(Hive::LocalMachine, key, "DisplayName", "Orvane \"x\" \\ y").ok());
    ASSERT_TRUE(registry::setDword(Hive::LocalMachine, key, "Count", 0x12345678).ok());
    // The length is given because a QByteArray made from a bare literal ends at the first NUL:
    // without the 4 it would hold one byte, 02.
    ASSERT_TRUE(registry::setValue(Hive::LocalMachine, key, "Size", registry::REG_BINARY,
                                   QByteArray("\x02\x00\x00\x00", 4))
                    .ok());
    // An empty name means the key's default value, which a registry file writes as @= and not as a
    // quoted name.
    ASSERT_TRUE(registry::setString(Hive::LocalMachine, key, "", "default").ok());
    // Three bytes with no NUL at the end, though the type is a string. The file has to keep that
    // difference, since setString counts a NUL and this value must come back without one.
    ASSERT_TRUE(registry::setValue(Hive::LocalMachine, key, "NoNul", registry::REG_SZ, "abc").ok());

    registry::reload();
    // The name was stored as DisplayName; value names ignore case as keys do.
    auto name = registry::queryValue(Hive::LocalMachine, key, "displayname");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type, registry::REG_SZ);
    EXPECT_EQ(name->text(), QStringLiteral("Orvane \"x\" \\ y"));
    // The text has 14 characters, with each quote and the backslash counted once, so the data is
    // 15 bytes. Escapes that the file needs must not reach the value.
    EXPECT_EQ(name->data.size(), QByteArray("Orvane \"x\" \\ y").size() + 1); // its NUL counted
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, key, "Count")->dword(), 0x12345678u);
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, key, "Size")->data,
              QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, key, "")->text(), QStringLiteral("default"));
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, key, "NoNul")->data, QByteArray("abc"));
}

TEST_F(RegistryTest, SettingAValueNeedsTheKeyAndDeletingNeedsALeaf) {
    // Setting a value does not create its key on the way; a missing key is an error for the
    // caller.
    EXPECT_EQ(registry::setString(Hive::CurrentUser, "SOFTWARE\\Missing", "x", "y").code(),
              host::ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, "A\\B").ok());
    // A still has B below it. Deletion takes one key at a time and refuses a key with subkeys, so
    // the two calls below must go from the bottom up.
    EXPECT_EQ(registry::deleteKey(Hive::LocalMachine, "A").code(), host::ERROR_ACCESS_DENIED);
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "A\\B").ok());
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "A").ok());
    EXPECT_FALSE(registry::keyExists(Hive::LocalMachine, "A"));
}

TEST_F(RegistryTest, TheSameWritesGiveTheSameBytes) {
    auto write = [] {
        // On the second run the key is already there, so the result is dropped; what counts is the
        // file that the two calls leave.
        registry::createKey(Hive::ClassesRoot, ".jpg").ignore(host::Because::AlreadyThere);
        EXPECT_TRUE(registry::setString(Hive::ClassesRoot, ".jpg", "", "jpg_auto_file").ok());
    };
    write();
    // Turns the Linux root into a path that readFile takes: /tmp/m becomes Z:\tmp\m\registry.reg.
    const QByteArray first =
        readFile(QStringLiteral("Z:") + root().replace(u'/', u'\\') + "\\registry.reg");
    write();
    EXPECT_EQ(readFile(QStringLiteral("Z:") + root().replace(u'/', u'\\') + "\\registry.reg"),
              first);
    // Two failed reads would also compare equal, so the bytes must be shown to be there.
    EXPECT_FALSE(first.isEmpty());
}

TEST_F(RegistryTest, AStringWithALineBreakReadsBackWhole) {
    ASSERT_TRUE(registry::createKey(Hive::CurrentUser, "SOFTWARE\\Orvane").ok());
    // The last line has the form of a key header. If the line breaks were written to the file raw,
    // the reader would end the value early and make a key named Forged, which the last check rules
    // out.
    const QString text = QStringLiteral("one\r\ntwo\n[HKEY_CURRENT_USER\\Forged]");
    ASSERT_TRUE(registry::setString(Hive::CurrentUser, "SOFTWARE\\Orvane", "Lines", text).ok());
    registry::reload();
    EXPECT_EQ(registry::queryValue(Hive::CurrentUser, "SOFTWARE\\Orvane", "Lines")->text(), text);
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, "Forged"));
}

// A registry.reg written by hand or by another program: keys Windows could
// not hold are left out with a warning, and the rest of the file is read.
TEST_F(RegistryTest, KeysDeeperOrLongerThanWindowsAllowsAreLeftOut) {
    // 512 names is the greatest depth kept, counted below the hive: HKEY_CURRENT_USER itself is
    // not one of them. The case after it adds a single level, 513, and is left out.
    const QString deepest = QStringList(512, QStringLiteral("k")).join(u'\\');
    // 255 characters is the longest single name kept; the B case appends one more, 256, and is
    // left out. The limit is on each name and not on the whole path, since the deepest key's path
    // has 1023 characters.
    const QString longest = QString(255, u'n');
    const struct {
        QString key;
        bool kept;
    } cases[] = {
        {deepest, true},
        {deepest + QStringLiteral("\\k"), false},
        {QStringList(20000, QStringLiteral("d")).join(u'\\'), false},
        {QString(50000, u'\\'), false},
        {QStringLiteral("A\\") + longest, true},
        {QStringLiteral("B\\") + longest + u'n', false},
        {QStringLiteral("C\\\\D"), false}, // an empty name
    };
    QByteArray file = "ORVANE REGISTRY 1\n";
    for (int i = 0; i < int(std::size(cases)); ++i) {
        file += "\n[HKEY_CURRENT_USER\\" + cases[i].key.toUtf8() + "]\n";
        // Each key holds its own number, and the digits are read as hexadecimal without needing
        // all eight places. With seven cases the numbers stay below ten, where decimal and
        // hexadecimal look the same.
        file += "\"Case\"=dword:" + QByteArray::number(i + 1) + "\n";
    }
    // A plain key after all the refused ones shows that reading went on to the end of the file.
    // Its digits are hexadecimal too, so 99 is 0x99, or 153.
    file += "\n[HKEY_CURRENT_USER\\After]\n\"Case\"=dword:99\n";
    QFile out(root() + QStringLiteral("/registry.reg"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();
    registry::reload();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const auto value = registry::queryValue(Hive::CurrentUser, cases[i].key, "Case");
        EXPECT_EQ(value.has_value(), cases[i].kept) << i;
        if (value) {
            // Catches a value that landed in the wrong key. If only the header of a refused key
            // were skipped, its value would fall to the key before it, and the deepest key would
            // hold 2 in place of 1.
            EXPECT_EQ(value->dword(), std::uint32_t(i + 1));
        }
    }
    EXPECT_EQ(registry::queryValue(Hive::CurrentUser, "After", "Case")->dword(), 0x99u);
    // The keys above the deepest exist without being stored one by one.
    EXPECT_TRUE(registry::keyExists(Hive::CurrentUser, "k\\k\\k"));
    EXPECT_EQ(registry::subkeys(Hive::CurrentUser, "k\\k"), QStringList{"k"});
    // The limit for keys read from a file also holds for keys made by a call, but here the caller
    // gets an error and no key is left out in silence.
    EXPECT_EQ(registry::createKey(Hive::CurrentUser, deepest + QStringLiteral("\\k")).code(),
              host::ERROR_INVALID_PARAMETER);
    // This change makes the registry write its file, so the reload after it shows that a key at
    // the full depth survives being written as well as being read.
    ASSERT_TRUE(registry::setDword(Hive::CurrentUser, "After", "Case", 1).ok());
    registry::reload();
    EXPECT_TRUE(registry::keyExists(Hive::CurrentUser, deepest));
    // The key of 20000 names is dropped whole: not even its first name stays behind as a key.
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, "d"));
}

TEST_F(RegistryTest, SubkeysAndDeletionSeeTheKeysAboveStoredOnes) {
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, "P\\X\\Z").ok());
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, "P\\X Y").ok());
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, "P\\x\\W").ok());
    // P\X was made only as the parent of Z and W, yet it is listed, and once, although W was added
    // through a small x; the first spelling stays. X Y comes before X, as it does when whole paths
    // are compared: the space (0x20) sorts before the backslash (0x5C) of P\X\W.
    EXPECT_EQ(registry::subkeys(Hive::LocalMachine, "P"), (QStringList{"X Y", "X"}));
    EXPECT_EQ(registry::subkeys(Hive::LocalMachine, "p\\x"), (QStringList{"W", "Z"}));
    // A key that exists only because of the keys below it can take a value like one that was
    // created by name.
    ASSERT_TRUE(registry::setString(Hive::LocalMachine, "P\\X", "v", "w").ok());
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "P\\X\\Z").ok());
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "P\\X\\W").ok());
    // P\X holds a value by now, and losing its last subkey must not take it away.
    EXPECT_TRUE(registry::keyExists(Hive::LocalMachine, "P\\X"));
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "P\\X Y").ok());
    // Deleting P\X Y must leave P\X alone, although the one path begins with the other.
    EXPECT_EQ(registry::subkeys(Hive::LocalMachine, "P"), QStringList{"X"});
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "P\\X").ok());
    EXPECT_TRUE(registry::keyExists(Hive::LocalMachine, "P")); // the key above stays
}

namespace {

// A registry file as the platform's editor exports one (in UTF-8), with a
// value of every type, a comment, a hex value continued over two lines, a
// string that is not UTF-8 and lines the registry does not read.
const QByteArray kEveryType =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; kept by hand\r\n"
    "[HKEY_CURRENT_USER\\Software\\Kept]\r\n"
    "@=\"default\"\r\n"
    "\"Sz\"=\"C:\\\\Program Files\\\\x\"\r\n"
    "\"Expand\"=hex(2):25,00,57,00,25,00,00,00\r\n"
    "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
    "\"Qword\"=qword:0000000100000002\r\n"
    "\"QwordHex\"=hex(b):02,00,00,00,01,00,00,00\r\n"
    "\"Dword\"=dword:0000002a\r\n"
    "\"Binary\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
    "  17,18,19,1a\r\n"
    "\"None\"=hex(0):\r\n"
    "\"BigEndian\"=hex(5):00,00,00,2a\r\n"
    "\"Link\"=hex(6):5c,00\r\n"
    "\"Resources\"=hex(8):01\r\n"
    "\"Descriptor\"=hex(9):02\r\n"
    "\"Requirements\"=hex(a):03\r\n"
    "\"Private\"=hex(80000001):ff\r\n"
    "\"Latin1\"=\"caf\xe9\"\r\n"
    "\"Gone\"=-\r\n"
    "\"Spaced\" = \"not read\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
    "\"Count\"=dword:00000001\r\n";

} // namespace

TEST_F(RegistryTest, EveryValueTypeIsReadAsTheFileGivesIt) {
    writeFile(QStringLiteral("Z:") + root().replace(u'/', u'\\') + "\\registry.reg", kEveryType);
    registry::reload();
    const QString key = QStringLiteral("Software\\Kept");
    // The data is the raw bytes. Quoted strings gain a NUL, so default is 8 bytes. The hex forms
    // keep the bytes listed: Expand is three UTF-16 characters and a terminator, 8 bytes. A qword
    // is stored with its low half first, so 0000000100000002 gives 02 00 00 00 01 00 00 00, the
    // same as QwordHex.
    const struct {
        const char* name;
        std::uint32_t type;
        QByteArray data;
    } cases[] = {
        {"", registry::REG_SZ, QByteArray("default", 8)},
        {"Sz", registry::REG_SZ, QByteArray("C:\\Program Files\\x", 19)},
        {"Expand", registry::REG_EXPAND_SZ, QByteArray("%\0W\0%\0\0\0", 8)},
        {"Multi", registry::REG_MULTI_SZ, QByteArray("a\0\0\0b\0\0\0\0\0", 10)},
        {"Qword", registry::REG_QWORD, QByteArray("\x02\0\0\0\x01\0\0\0", 8)},
        {"QwordHex", registry::REG_QWORD, QByteArray("\x02\0\0\0\x01\0\0\0", 8)},
        {"Dword", registry::REG_DWORD, QByteArray("\x2a\0\0\0", 4)},
        {"Binary", registry::REG_BINARY,
         QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d"
                    "\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a")},
        {"None", registry::REG_NONE, QByteArray()},
        {"BigEndian", registry::REG_DWORD_BIG_ENDIAN, QByteArray("\0\0\0\x2a", 4)},
        {"Link", registry::REG_LINK, QByteArray("\x5c\0", 2)},
        {"Resources", registry::REG_RESOURCE_LIST, QByteArray("\x01")},
        {"Descriptor", registry::REG_FULL_RESOURCE_DESCRIPTOR, QByteArray("\x02")},
        {"Requirements", registry::REG_RESOURCE_REQUIREMENTS_LIST, QByteArray("\x03")},
        {"Private", 0x80000001u, QByteArray("\xff")},
        {"Latin1", registry::REG_SZ, QByteArray("caf\xe9", 5)}, // the bytes, not U+FFFD
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value =
            registry::queryValue(Hive::CurrentUser, key, QString::fromLatin1(c.name));
        // Has to be fatal, because the lines below read through the optional.
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, c.type);
        EXPECT_EQ(value->data, c.data);
    }
    // A minus sign in place of the data means that the value is deleted, so the name must not be
    // found.
    EXPECT_FALSE(registry::queryValue(Hive::CurrentUser, key, "Gone"));
    EXPECT_EQ(registry::queryValue(Hive::CurrentUser, "Software\\Other", "Count")->dword(), 1u);
}

// Varn and the player set the values they need at every start; a value set
// to what it holds leaves the file alone, and a change rewrites only what it
// changed, every other byte as it was read.
TEST_F(RegistryTest, AChangeRewritesOnlyWhatItChanged) {
    const QString path = QStringLiteral("Z:") + root().replace(u'/', u'\\') + "\\registry.reg";
    const QString key = QStringLiteral("Software\\Kept");
    // One value over two lines of the file: 22 bytes, then the backslash, then 4 more. A change
    // has to replace both lines, or the second would be left behind with no value to belong to.
    const QByteArray binary =
        "\"Binary\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\\\r\n"
        "  17,18,19,1a\r\n";
    const struct {
        const char* what;
        // Run only after the file has been written and reloaded, so each case starts from
        // kEveryType and not from what the case before it left.
        std::function<host::Status()> change;
        QByteArray before, after; // the one place the file changes; both empty: none
    } cases[] = {
        {"the same dword", [&] { return registry::setDword(Hive::CurrentUser, key, "Dword", 42); },
         "", ""},
        {"the same string",
         [&] { return registry::setString(Hive::CurrentUser, key, "sz", "C:\\Program Files\\x"); },
         "", ""},
        {"the same binary",
         [&] {
             // The same 26 bytes that the file spreads over two lines. The comparison is of type
             // and data, not of text, so the way the file wraps them is no reason to write.
             return registry::setValue(Hive::CurrentUser, key, "Binary", registry::REG_BINARY,
                                       QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b"
                                                  "\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16"
                                                  "\x17\x18\x19\x1a"));
         },
         "", ""},
        {"a changed dword", [&] { return registry::setDword(Hive::CurrentUser, key, "Dword", 7); },
         "\"Dword\"=dword:0000002a\r\n", "\"Dword\"=dword:00000007\r\n"},
        {"a changed continued value",
         [&] {
             // One byte where there were 26; the new text takes the place of the old lines in the
             // middle of the key, and is not added at its end.
             return registry::setValue(Hive::CurrentUser, key, "Binary", registry::REG_BINARY,
                                       "\x01");
         },
         binary, "\"Binary\"=hex:01\r\n"},
        {"a value gained",
         [&] { return registry::setString(Hive::CurrentUser, "Software\\Other", "New", "n"); },
         "\"Count\"=dword:00000001\r\n", "\"Count\"=dword:00000001\r\n\"New\"=\"n\"\r\n"},
        {"a key gained",
         [&] { return registry::createKey(Hive::CurrentUser, "Software\\Kept\\Below"); },
         "\"Count\"=dword:00000001\r\n",
         "\"Count\"=dword:00000001\r\n\r\n[HKEY_CURRENT_USER\\Software\\Kept\\Below]\r\n"},
        {"a key deleted", [&] { return registry::deleteKey(Hive::CurrentUser, "Software\\Other"); },
         "\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"Count\"=dword:00000001\r\n", "\r\n"},
    };
    // The last three cases show where text goes. A new value follows the last line of its key; a
    // new key goes to the end of the file after a blank line, even when its parent stands earlier;
    // a deleted key takes its header and values but leaves the blank line that stood before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(path, kEveryType);
        registry::reload();
        const bool untouched = QByteArray(c.before).isEmpty();
        if (untouched) // a file that cannot be written shows that nothing was written
            host::files::injectFailure(path, host::files::InjectedFailure::ReadOnly);
        EXPECT_TRUE(c.change().ok());
        // Must come before the next round, whose writeFile goes to the same path and would meet
        // the read-only failure.
        host::files::clearInjectedFailures();
        QByteArray expected = kEveryType;
        if (!untouched) {
            // Guards the table itself: indexOf would give -1 for a text that is not in the file,
            // and the replacement would mean nothing.
            ASSERT_TRUE(expected.contains(c.before));
            // Only the first match is replaced. All other bytes are compared as they were,
            // including the comment, the Latin-1 string and the Spaced line that the registry does
            // not read.
            expected.replace(expected.indexOf(c.before), c.before.size(), c.after);
        }
        EXPECT_EQ(readFile(path), expected);
        registry::reload(); // and what was written reads back as it was set
        // No case touches Multi, so finding it with its type shows that the text around the change
        // can still be read.
        EXPECT_EQ(registry::queryValue(Hive::CurrentUser, key, "Multi")->type,
                  registry::REG_MULTI_SZ);
    }
}

// A file the registry cannot read at all is never written over: it is moved
// aside, and the machine starts fresh; one that cannot be moved either is
// left alone, and no change is saved.
TEST_F(RegistryTest, AFileThatCannotBeReadIsKeptAside) {
    // Two names for one file: path for the host file calls and linux for Qt's own file classes.
    const QString path = QStringLiteral("Z:") + root().replace(u'/', u'\\') + "\\registry.reg";
    const QString linux = root() + QStringLiteral("/registry.reg");
    // A byte order mark, then each ASCII character followed by a zero byte: UTF-16 with the low
    // byte first, as W is 57 00.
    QByteArray utf16 = "\xFF\xFE";
    for (char c : QByteArray("Windows Registry Editor Version 5.00\r\n")) {
        utf16.append(c);
        utf16.append('\0');
    }
    const struct {
        const char* what;
        // Returns void because the ASSERT macros need it. A failure inside ends only the lambda,
        // not the test.
        std::function<void()> make;
        bool folder;
    } cases[] = {
        {"a UTF-16 export", [&] { writeFile(path, utf16); }, false},
        {"binary bytes", [&] { writeFile(path, QByteArray("ORVANE REGISTRY 1\n\0\x01", 20)); },
         false},
        {"larger than any registry",
         [&] {
             QFile big(linux);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             ASSERT_TRUE(big.resize(qint64(65) << 20)); // sparse: nothing is written
         },
         false},
        {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(linux + QStringLiteral("/inside"))); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pattern also matches the files moved aside by the case before. If
        // registry.reg.unread stayed, this case's file would get another name and the checks below
        // would look at the old one.
        for (const QString& name : QDir(root()).entryList({"registry.reg*"})) {
            // An entry may be a folder or a file. Each of the two calls does nothing for the other
            // kind, so both are made without asking which it is.
            QDir(root() + u'/' + name).removeRecursively();
            QFile::remove(root() + u'/' + name);
        }
        c.make();
        const QFileInfo before(linux);
        // Read before the reload, because afterwards the file is no longer under this name and
        // QFileInfo fetches the size only when asked.
        const qint64 size = before.size();
        registry::reload();
        EXPECT_TRUE(registry::keyExists(
            Hive::CurrentUser,
            "SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3"));
        // A fresh registry can be saved: the change gives the machine a new registry.reg, which
        // the last check of the loop looks for.
        ASSERT_TRUE(registry::createKey(Hive::CurrentUser, "Software\\After").ok());
        const QFileInfo kept(linux + QStringLiteral(".unread"));
        ASSERT_TRUE(kept.exists());
        EXPECT_EQ(kept.isDir(), c.folder);
        if (!c.folder) {
            EXPECT_EQ(kept.size(), size);
        }
        // After the folder case this also shows that the folder itself was moved, and that a
        // regular file now stands in its place.
        EXPECT_TRUE(QFileInfo(linux).isFile());
    }

    // A second one does not take the first one's place.
    writeFile(path, utf16);
    // The folder from the last case still stands at registry.reg.unread, so this file has to take
    // the next free name.
    registry::reload();
    EXPECT_TRUE(registry::keyExists(Hive::CurrentUser, "Software"));
    EXPECT_TRUE(QFileInfo(linux + QStringLiteral(".unread-2")).exists());

    // Held by another program: it can be neither read nor moved.
    writeFile(path, "ORVANE REGISTRY 1\n");
    host::files::injectFailure(path, host::files::InjectedFailure::InUse);
    registry::reload();
    // The caller is told that nothing was saved, although the key is there for as long as this
    // registry stays loaded.
    EXPECT_TRUE(registry::createKey(Hive::CurrentUser, "Software\\Held").code() ==
                host::ERROR_ACCESS_DENIED);
    EXPECT_TRUE(registry::keyExists(Hive::CurrentUser, "Software\\Held")); // for this run
    // Has to come before the read below, which would otherwise find the file still in use.
    host::files::clearInjectedFailures();
    EXPECT_EQ(readFile(path), QByteArray("ORVANE REGISTRY 1\n"));
}
