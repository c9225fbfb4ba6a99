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
