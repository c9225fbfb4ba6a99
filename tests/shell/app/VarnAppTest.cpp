/*
 * Runs the application's start-up on the simulated Windows machine of MachineTest and checks what
 * it leaves behind: folders, the options file, registry entries, shortcuts, and the version and
 * start file handed to the main window. start() puts a recorder in place of the main window, so a
 * refused start is recognised by the recorder's text staying unchanged. The Windows version and
 * the screen come from environment variables, which must be set before start() is called. Dialogs
 * that open during a start are scripted beforehand through ModalScript.
 */
#include "CAppFolders.h"
#include "CHtmlMessageDlg.h"
#include "CVarnApp.h"
#include "TestMachine.h"
#include "files/Files.h"
#include "registry/Registry.h"
#include "system/System.h"
#include "ui/ModalScript.h"

#include <QDir>

namespace files = host::files;
namespace registry = host::registry;
using host::ui::ModalScript;
using registry::Hive;

namespace {

const QString kWork = QStringLiteral("C:\\Program Files\\Orvane\\Albums\\");
const QString kXpDesktop =
    QStringLiteral("C:\\Documents and Settings\\All Users\\Desktop\\Orvane.lnk");
const QString kXpStartMenu =
    QStringLiteral("C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Orvane.lnk");

} // namespace

class VarnAppTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        // QDir works on real paths, so the folder is made through its Linux form; it has to exist
        // before it can become the current directory.
        QDir().mkpath(linuxPath(QStringLiteral("C:\\Program Files\\Orvane")));
        EXPECT_TRUE(files::setCurrentDirectory(QStringLiteral("C:\\Program Files\\Orvane")).ok());
    }

    // Runs start-up and returns what reached the main window ("" when it was not run).
    QString start(const QStringList& arguments = {}) {
        // Each call builds a new application object while the machine's files and registry stay,
        // which lets one test start the program twice on the same machine.
        CVarnApp app;
        // This text survives when Run never calls runMainWindow. A start that is handed over
        // always contains a '|', so the two cannot be confused.
        QString handed = QStringLiteral("<not run>");
        app.runMainWindow = [&](const QString& version, const QString& startFile) {
            handed = version + u'|' + startFile;
        };
        // Run returns 0 for a refused start as well, so the exit code does not tell the two
        // outcomes apart; callers compare the returned text.
        EXPECT_EQ(app.Run(arguments), 0);
        return handed;
    }

    // The refusal's page, read as the box shows it.
    QString expectRefusal() {
        // The handler shares ownership of the string, so it stays valid however long the script
        // keeps the handler.
        auto page = std::make_shared<QString>();
        ModalScript::expect<CHtmlMessageDlg>([this, page](CHtmlMessageDlg&) {
            *page = QString::fromUtf8(readFile(kWork + "message.htm"));
        });
        // The condition runs start() to its end before the page is read, so the handler has filled
        // it by then. A start that was not refused yields a text without any requirement in it,
        // and the caller's check fails.
        return start() == QStringLiteral("<not run>") ? *page : QStringLiteral("<started>");
    }

    QString registryText() const {
        return QString::fromUtf8(
            readFile(files::windowsPath(root() + QStringLiteral("/registry.reg"))));
    }
};

TEST_F(VarnAppTest, APlainStartRegistersAndHandsOverToTheMainWindow) {
    // Without arguments the start file is empty, so nothing follows the bar.
    EXPECT_EQ(start(), QStringLiteral("XP|"));
    for (const char* folder :
         {"C:\\Program Files\\Orvane\\Albums", "C:\\Program Files\\Orvane\\Mosaic",
          "C:\\Program Files\\Orvane\\ScreenCapture", "C:\\Program Files\\Orvane\\Burn",
          "C:\\Orvane Archive"})
        EXPECT_TRUE(files::isFolder(QString::fromLatin1(folder))) << folder;
    EXPECT_EQ(readFile(kWork + "options.ini"),
              QByteArray("Font:Arial\r\nSize:4\r\nColor:white\r\nBackground:black\r\nBold:Yes\r\n"
                         "Italic:No\r\nUnderline:No\r\n"));
    const QString uninstall =
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvane");
    // The raw bytes are compared to pin the stored terminator: six letters and one null make 7.
    // Without the explicit length QByteArray would stop at the null.
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, uninstall, "DisplayName")->data,
              QByteArray("Orvane\0", 7));
    EXPECT_EQ(registry::queryValue(Hive::LocalMachine, uninstall, "UninstallString")->text(),
              QStringLiteral("C:\\Program Files\\Orvane\\uninstall.exe"));
    // The same keys are checked twice: directly under ClassesRoot with the empty prefix, and under
    // SOFTWARE\Classes of LocalMachine with the other.
    for (const QString& prefix : {QString(), QStringLiteral("SOFTWARE\\Classes\\")}) {
        const Hive hive = prefix.isEmpty() ? Hive::ClassesRoot : Hive::LocalMachine;
        EXPECT_EQ(registry::queryValue(hive, prefix + ".jpg", "")->text(),
                  QStringLiteral("jpg_auto_file"));
        EXPECT_EQ(registry::queryValue(hive, prefix + "jpg_auto_file", "")->text(),
                  QStringLiteral("JPG File"));
        // An empty string value is stored as its terminator alone, one null byte, and not as no
        // data.
        EXPECT_EQ(registry::queryValue(hive, prefix + "jpg_auto_file\\shell\\open", "")->data,
                  QByteArray("\0", 1));
        EXPECT_EQ(
            registry::queryValue(hive, prefix + "jpg_auto_file\\shell\\open\\command", "")->text(),
            QStringLiteral("\"C:\\Program Files\\Orvane\\Varn.exe\" %1"));
    }
    auto font = registry::queryValue(
        Hive::CurrentUser, "SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3",
        "IEFontSize");
    // The value must exist before the next lines dereference it, hence ASSERT and not EXPECT.
    ASSERT_TRUE(font);
    EXPECT_EQ(font->type, registry::REG_BINARY);
    EXPECT_EQ(font->data, QByteArray("\x02\x00\x00\x00", 4));
    EXPECT_TRUE(files::opensForReading(kXpDesktop));
    EXPECT_TRUE(files::opensForReading(kXpStartMenu));
    const QByteArray link = readFile(kXpDesktop);
    EXPECT_TRUE(link.contains("Path=" + linuxPath("C:\\Program Files\\Orvane\\").toUtf8()));
    // The link runs the program built beside this one while none is installed.
    EXPECT_TRUE(link.contains("/Varn\"\n"));
    // The leading newline ties the match to the start of a line; without it the X-Orvane-Icon line
    // could be mistaken for the Icon key.
    EXPECT_TRUE(link.contains("\nIcon=orvane\n"));
    EXPECT_TRUE(link.contains("\nX-Orvane-Target=C:\\Program Files\\Orvane\\Varn.exe\n"));
    EXPECT_TRUE(link.contains("\nX-Orvane-Icon=C:\\Program Files\\Orvane\\Varn.exe,0\n"));
}

TEST_F(VarnAppTest, ASecondRunWritesTheSameBytes) {
    start();
    const QString registryFirst = registryText();
    const QByteArray linkFirst = readFile(kXpDesktop);
    start();
    // The whole registry is compared as text, so a duplicated, reordered or changed entry from the
    // second start would show.
    EXPECT_EQ(registryText(), registryFirst);
    EXPECT_EQ(readFile(kXpDesktop), linkFirst);
}

TEST_F(VarnAppTest, AStartWithArgumentsRegistersNothing) {
    // The quotes around the argument reach the main window unchanged.
    EXPECT_EQ(start({QStringLiteral("\"C:\\Pics\\a.JPG\"")}),
              QStringLiteral("XP|\"C:\\Pics\\a.JPG\""));
    EXPECT_FALSE(registryText().contains(QStringLiteral("Uninstall\\Orvane")));
    EXPECT_FALSE(registryText().contains(QStringLiteral("jpg_auto_file")));
    EXPECT_FALSE(files::exists(kXpDesktop));
    // A Linux path from the desktop becomes its Windows form.
    const QString picture = writeFile(QStringLiteral("C:\\My Documents\\beach.jpg"), "x");
    EXPECT_EQ(start({linuxPath(picture)}), QStringLiteral("XP|C:\\My Documents\\beach.jpg"));
}

TEST_F(VarnAppTest, AVarnIniInTheStartupFolderSkipsTheRegistrations) {
    // An empty file is enough: its presence decides, and the main window is still run.
    writeFile(QStringLiteral("C:\\Program Files\\Orvane\\varn.ini"), "");
    EXPECT_EQ(start(), QStringLiteral("XP|"));
    EXPECT_FALSE(registryText().contains(QStringLiteral("jpg_auto_file")));
}

TEST_F(VarnAppTest, ShortcutsFollowTheVersion) {
    struct Case {
        const char* version;
        const char* desktop;
        const char* startMenu;
    } cases[] = {
        {"98", "C:\\Windows\\Desktop\\Orvane.lnk", "C:\\Windows\\Start Menu\\Programs\\Orvane.lnk"},
        {"ME", "C:\\Windows\\Desktop\\Orvane.lnk", "C:\\Windows\\Start Menu\\Programs\\Orvane.lnk"},
        {"NT", "C:\\Windows\\Profiles\\All Users\\Desktop\\Orvane.lnk",
         "C:\\Windows\\Profiles\\All Users\\Start Menu\\Programs\\Orvane.lnk"},
        {"2000", "C:\\Documents and Settings\\All Users\\Desktop\\Orvane.lnk",
         "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Orvane.lnk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Set before the machine is prepared anew, so that the preparation and the start-up see
        // the same version.
        qputenv("ORVANE_WINDOWS", c.version);
        host::system::prepareFreshMachine();
        EXPECT_EQ(start(), QString::fromLatin1(c.version) + u'|');
        EXPECT_TRUE(files::opensForReading(QString::fromLatin1(c.desktop)));
        EXPECT_TRUE(files::opensForReading(QString::fromLatin1(c.startMenu)));
    }
}

TEST_F(VarnAppTest, UnsupportedWindowsIsRefused) {
    for (const char* version : {"95", "Vista", "OS/2"}) {
        SCOPED_TRACE(version);
        qputenv("ORVANE_WINDOWS", version);
        const QString page = expectRefusal();
        EXPECT_TRUE(page.contains(
            QStringLiteral("Orvane Minimum Requirements:<br>Windows 98/98SE/ME/NT/2000/XP.")))
            << page.toStdString();
    }
    // The same test then starts normally under ME, which shows that the refusals came from the
    // version alone.
    qputenv("ORVANE_WINDOWS", "ME");
    EXPECT_EQ(start(), QStringLiteral("ME|"));
}

TEST_F(VarnAppTest, ANarrowOrPaletteDisplayIsRefusedAndTheSettingsOpen) {
    QStringList started;
    host::system::setProcessObserverForTests(
        [&](const host::system::StartedProcess& process) { started = process.command; });
    qputenv("ORVANE_DISPLAY_SETTINGS", "display-settings --now");
    // Each screen misses one requirement only: the first has 32 bit color but is 800 wide, the
    // second is 1024 wide but has 8 bit color.
    for (const char* screen : {"800x600x32", "1024x768x8"}) {
        SCOPED_TRACE(screen);
        started.clear();
        qputenv("ORVANE_SCREEN", screen);
        const QString page = expectRefusal();
        EXPECT_TRUE(
            page.contains(QStringLiteral("Orvane Minimum Requirements:<br>Screen Resolution of at "
                                         "least 1024 x 768 and 16 bit color.")));
        // The command from the variable arrives split at its space into program and argument.
        EXPECT_EQ(started, (QStringList{"display-settings", "--now"}));
    }
    qunsetenv("ORVANE_DISPLAY_SETTINGS");
    // A height of 600 is accepted although the message asks for 768: width and color depth decide,
    // and 1024 and 16 are just enough.
    qputenv("ORVANE_SCREEN", "1024x600x16");
    EXPECT_EQ(start(), QStringLiteral("XP|"));
}

TEST_F(VarnAppTest, AWorkFolderThatCannotBeWrittenFallsBackToThePlainBox) {
    qputenv("ORVANE_WINDOWS", "95");
    // Constructed only for its effect on the folders, before the work folder is made read-only.
    CAppFolders make;
    files::injectFailure(kWork, files::InjectedFailure::ReadOnly);
    // The page box is still opened first and needs its own answer; the plain message box follows
    // it.
    ModalScript::expect<CHtmlMessageDlg>([](CHtmlMessageDlg&) {});
    ModalScript::answerMessage(host::ui::IDOK);
    EXPECT_EQ(start(), QStringLiteral("<not run>"));
    ASSERT_EQ(ModalScript::messages().size(), 1u);
    const auto& box = ModalScript::messages()[0];
    EXPECT_EQ(
        box.text,
        QStringLiteral("Orvane Minimum Requirements:   \n\nWindows 98/98SE/ME/NT/2000/XP.    "));
    EXPECT_EQ(box.caption, QStringLiteral("Orvane"));
    EXPECT_EQ(box.icon, host::ui::MessageIcon::Error);
}

TEST_F(VarnAppTest, AnExistingOptionsFileIsNeverRewritten) {
    CAppFolders make;
    // The file is empty, so a start that judged by content instead of existence would fill it with
    // the defaults.
    writeFile(kWork + "options.ini", "");
    start();
    EXPECT_EQ(readFile(kWork + "options.ini"), QByteArray());
}

TEST_F(VarnAppTest, TheFontSizeGoesToTheFirstKeyThatExists) {
    const QString scripts =
        QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\International\\Scripts\\3");
    const QString latin =
        QStringLiteral("SOFTWARE\\Microsoft\\Internet Explorer\\International\\1252");
    // With this key gone and the 1252 key not yet made, the first call below finds neither and
    // must not create one. Once the 1252 key exists, the second call writes the size there.
    registry::deleteKey(Hive::CurrentUser, scripts).ignore(host::Because::CleanUp);
    CVarnApp app;
    app.SetBrowserFontSize();
    EXPECT_FALSE(registry::keyExists(Hive::CurrentUser, latin));
    EXPECT_TRUE(registry::createKey(Hive::CurrentUser, latin).ok());
    app.SetBrowserFontSize();
    EXPECT_TRUE(registry::queryValue(Hive::CurrentUser, latin, "IEFontSize"));
}
