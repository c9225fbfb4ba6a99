// The settings files the sharing windows read and write back whole
// (contacts.ini, email.ini, ftp.ini): a file that held more than its reader
// took is kept aside only by a save that takes its place, and a save that
// fails leaves it as it was, under its name.

#include "EmailContacts.h"
#include "FtpSettings.h"
#include "TestMachine.h"
#include "files/Files.h"

#include <functional>

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");

class SettingsFilesTest : public MachineTest {
protected:
    QStringList workFolder() const {
        QStringList names;
        for (const host::files::FolderEntry& entry : host::files::listFolder(kWork).entries)
            names << entry.name;
        return names;
    }
};

TEST_F(SettingsFilesTest, AFailedSaveLeavesAFileNotReadWholeAsItWas) {
    namespace files = host::files;
    struct File {
        const char* name;
        QByteArray held; // more than its reader takes
        // Opens the file as its window does and saves a change.
        std::function<host::Status(const QString& path)> saveChange;
    };
    const File settingsFiles[] = {
        {"contacts.ini", "Name:Ann\r\nEmail:ann@example.org\r\nNickname:Bob\r\n",
         [](const QString& path) {
             ContactList contacts;
             contacts.Load(path);
             EXPECT_TRUE(contacts.Add({"Cy", "cy@example.org"}));
             return contacts.Save();
         }},
        {"email.ini", "To:ann@example.org\r\nSubject:Cat\r\nCc:bob@example.org\r\n",
         [](const QString& path) {
             EmailSettingsFile file(path);
             file.Load();
             return file.Save({"cy@example.org", "Dog"});
         }},
        {"ftp.ini", "Server:s\r\nUser:u\r\nPort:2121\r\nFolder:f\r\n",
         [](const QString& path) {
             FtpSettingsFile file(path);
             file.Load();
             return file.Save({"t", "v", "", "g"});
         }},
    };
    struct Fault {
        const char* what;
        std::function<void(const QString& path)> make;
        host::WinError code;
    };
    const Fault faults[] = {
        {"a full disk",
         [](const QString& path) { files::injectFailure(path, files::InjectedFailure::Full); },
         host::ERROR_DISK_FULL},
        {"a read-only file",
         [](const QString& path) { ASSERT_TRUE(files::setReadOnly(path, true).ok()); },
         host::ERROR_ACCESS_DENIED},
        // The new file is whole by the time the old one will not move.
        {"a file another program holds open",
         [](const QString& path) { files::injectFailure(path, files::InjectedFailure::HeldOpen); },
         host::ERROR_SHARING_VIOLATION},
    };
    for (const File& file : settingsFiles) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(file.name) + ", " + fault.what);
            const QString path = kWork + QString::fromLatin1(file.name);
            const QString aside = path + QStringLiteral(".unread");
            writeFile(path, file.held);
            const QStringList before = workFolder();
            fault.make(path);
            EXPECT_EQ(file.saveChange(path).code(), fault.code);
            files::clearInjectedFailures();
            EXPECT_EQ(readFile(path), file.held);
            EXPECT_EQ(workFolder(), before);

            // With the fault gone the next opening has it all, and its save
            // keeps it aside.
            ASSERT_TRUE(files::setReadOnly(path, false).ok());
            ASSERT_TRUE(file.saveChange(path).ok());
            EXPECT_EQ(readFile(aside), file.held);
            ASSERT_TRUE(files::deleteFile(aside).ok());
        }
    }
}

} // namespace
