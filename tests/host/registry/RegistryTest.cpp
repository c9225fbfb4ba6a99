#include "registry/Registry.h"

#include "TestMachine.h"

#include <QFile>

namespace registry = host::registry;
using registry::Hive;

class RegistryTest : public MachineTest {};

TEST_F(RegistryTest, AFreshMachineHasTheBrowserFontKey) {
    EXPECT_TRUE(registry::keyExists(
        Hive::CurrentUser, "SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3"));
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, "SOFTWARE\\Nowhere"));
}

TEST_F(RegistryTest, ValuesKeepTheirTypeAndSizeAcrossAReload) {
    const QString key = QStringLiteral("SOFTWARE\\Test\\Sub");
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, key).ok());
    EXPECT_TRUE(registry::keyExists(Hive::LocalMachine, "software\\test")); // keys ignore case
    ASSERT_TRUE(
        registry::setString(Hive::LocalMachine, key, "DisplayName", "Orvane \"x\" \\ y").ok());
    ASSERT_TRUE(registry::setDword(Hive::LocalMachine, key, "Count", 0x12345678).ok());
    ASSERT_TRUE(registry::setValue(Hive::LocalMachine, key, "Size", registry::REG_BINARY,
                                   QByteArray("\x02\x00\x00\x00", 4))
                    .ok());
    ASSERT_TRUE(registry::setString(Hive::LocalMachine, key, "", "default").ok());
    ASSERT_TRUE(registry::setValue(Hive::LocalMachine, key, "NoNul", registry::REG_SZ, "abc").ok());

    registry::reload();
    auto name = registry::queryValue(Hive::LocalMachine, key, "displayname");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->type, registry::REG_SZ);
    EXPECT_EQ(name->text(), QStringLiteral("Orvane \"x\" \\ y"));
    EXPECT_EQ(name->data.size(), QByteArray("Orvane \"x\" \\ y").size() + 1); // its NUL counted
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, key, "Count")->dword(), 0x12345678u);
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, key, "Size")->data,
              QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, key, "")->text(), QStringLiteral("default"));
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, key, "NoNul")->data, QByteArray("abc"));
}

TEST_F(RegistryTest, SettingAValueNeedsTheKeyAndDeletingNeedsALeaf) {
    EXPECT_EQ(registry::setString(Hive::CurrentUser, "SOFTWARE\\Missing", "x", "y").code(),
              host::ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, "A\\B").ok());
    EXPECT_EQ(registry::deleteKey(Hive::LocalMachine, "A").code(), host::ERROR_ACCESS_DENIED);
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "A\\B").ok());
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "A").ok());
    EXPECT_FALSE(registry::keyExists(Hive::LocalMachine, "A"));
}

TEST_F(RegistryTest, TheSameWritesGiveTheSameBytes) {
    auto write = [] {
        registry::createKey(Hive::ClassesRoot, ".jpg");
        registry::setString(Hive::ClassesRoot, ".jpg", "", "jpg_auto_file");
    };
    write();
    const QByteArray first =
        readFile(QStringLiteral("Z:") + root().replace(u'/', u'\\') + "\\registry.reg");
    write();
    EXPECT_EQ(readFile(QStringLiteral("Z:") + root().replace(u'/', u'\\') + "\\registry.reg"),
              first);
    EXPECT_FALSE(first.isEmpty());
}

TEST_F(RegistryTest, AStringWithALineBreakReadsBackWhole) {
    ASSERT_TRUE(registry::createKey(Hive::CurrentUser, "SOFTWARE\\Orvane").ok());
    const QString text = QStringLiteral("one\r\ntwo\n[HKEY_CURRENT_USER\\Forged]");
    ASSERT_TRUE(registry::setString(Hive::CurrentUser, "SOFTWARE\\Orvane", "Lines", text).ok());
    registry::reload();
    EXPECT_EQ(registry::queryValue(Hive::CurrentUser, "SOFTWARE\\Orvane", "Lines")->text(), text);
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, "Forged"));
}

// A registry.reg written by hand or by another program: keys Windows could
// not hold are left out with a warning, and the rest of the file is read.
TEST_F(RegistryTest, KeysDeeperOrLongerThanWindowsAllowsAreLeftOut) {
    const QString deepest = QStringList(512, QStringLiteral("k")).join(u'\\');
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
        file += "\"Case\"=dword:" + QByteArray::number(i + 1) + "\n";
    }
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
            EXPECT_EQ(value->dword(), std::uint32_t(i + 1));
        }
    }
    EXPECT_EQ(registry::queryValue(Hive::CurrentUser, "After", "Case")->dword(), 0x99u);
    // The keys above the deepest exist without being stored one by one.
    EXPECT_TRUE(registry::keyExists(Hive::CurrentUser, "k\\k\\k"));
    EXPECT_EQ(registry::subkeys(Hive::CurrentUser, "k\\k"), QStringList{"k"});
    EXPECT_EQ(registry::createKey(Hive::CurrentUser, deepest + QStringLiteral("\\k")).code(),
              host::ERROR_INVALID_PARAMETER);
    ASSERT_TRUE(registry::setDword(Hive::CurrentUser, "After", "Case", 1).ok());
    registry::reload();
    EXPECT_TRUE(registry::keyExists(Hive::CurrentUser, deepest));
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, "d"));
}

TEST_F(RegistryTest, SubkeysAndDeletionSeeTheKeysAboveStoredOnes) {
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, "P\\X\\Z").ok());
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, "P\\X Y").ok());
    ASSERT_TRUE(registry::createKey(Hive::LocalMachine, "P\\x\\W").ok());
    EXPECT_EQ(registry::subkeys(Hive::LocalMachine, "P"), (QStringList{"X Y", "X"}));
    EXPECT_EQ(registry::subkeys(Hive::LocalMachine, "p\\x"), (QStringList{"W", "Z"}));
    ASSERT_TRUE(registry::setString(Hive::LocalMachine, "P\\X", "v", "w").ok());
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "P\\X\\Z").ok());
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "P\\X\\W").ok());
    EXPECT_TRUE(registry::keyExists(Hive::LocalMachine, "P\\X"));
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "P\\X Y").ok());
    EXPECT_EQ(registry::subkeys(Hive::LocalMachine, "P"), QStringList{"X"});
    ASSERT_TRUE(registry::deleteKey(Hive::LocalMachine, "P\\X").ok());
    EXPECT_TRUE(registry::keyExists(Hive::LocalMachine, "P")); // the key above stays
}
