/*
 * Takes the program from its arguments to the main window's modal run and on to the final
 * clean-up. Run joins the arguments into one command line, InitInstance checks the Windows version
 * and the display, prepares fonts, options and first-time registration, then shows the window, and
 * ExitInstance deletes the mailed copies. InitInstance fills startupFolder_ and
 * windowsVersionName_ first, because RegisterUninstall, CreateShortcuts and the main window read
 * them later.
 */
#include "CVarnApp.h"

#include "BrowserFontSize.h"
#include "CAppFolders.h"
#include "CMainViewerDlg.h"
#include "EmailTools.h"
#include "HtmlMessage.h"
#include "ProgramExecutables.h"
#include "StartMessages.h"
#include "WindowsVersionName.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "registry/Registry.h"
#include "system/System.h"

#include <QDir>
#include <QFileInfo>

namespace files = host::files;
namespace registry = host::registry;
using registry::Hive;

namespace {

// Used for the .jpg association, whatever folder the program was started from; the shortcuts and
// the uninstall entry are built from the current folder instead.
const QString kProgramPath = QStringLiteral("C:\\Program Files\\Orvane\\Varn.exe");

// The link's file name in the version's desktop and start-menu folders.
const QString kShortcutName = QStringLiteral("Orvane.lnk");

// Each entry carries its own line end, because WriteDefaultTextOptions writes them one after
// another and adds nothing.
const char* const kDefaultTextOptions[] = {
    "Font:Arial\n", "Size:4\n",    "Color:white\n",  "Background:black\n",
    "Bold:Yes\n",   "Italic:No\n", "Underline:No\n",
};

// Sets a key's value, creating the key first; a key that cannot be created
// is skipped, as every registration here is best effort.
void setKeyString(Hive hive, const QString& key, const QString& name, const QString& value) {
    if (registry::createKey(hive, key).ok())
        registry::setString(hive, key, name, value).ignore(host::Because::BestEffort);
}

// A letter and a colon are enough, so C:\a.jpg and C:a.jpg both count; the size test keeps text[1]
// within the string.
bool looksLikeWindowsPath(const QString& text) {
    return text.size() >= 2 && text[1] == u':' && text[0].isLetter();
}

} // namespace

CVarnApp::CVarnApp() {
    RegisterProgramExecutables();
}

QString CVarnApp::CommandLineFromArguments(const QStringList& arguments) {
    QStringList parts;
    for (const QString& argument : arguments) {
        QString unquoted = argument;
        // A lone quote character both starts and ends with a quote; the size test leaves it as it
        // is.
        if (unquoted.startsWith(u'"') && unquoted.endsWith(u'"') && unquoted.size() >= 2)
            unquoted = unquoted.mid(1, unquoted.size() - 2);
        // A text starting with a slash counts as a Linux path even if nothing exists there, while
        // a relative name such as a.jpg counts only when it is found from the current directory.
        if (!looksLikeWindowsPath(unquoted) &&
            (unquoted.startsWith(u'/') || QFileInfo::exists(unquoted))) {
            parts.append(files::windowsPath(QFileInfo(unquoted).absoluteFilePath()));
        } else {
            // The original argument goes in, with its quotes if it had them; a converted path
            // above goes in without.
            parts.append(argument);
        }
    }
    return parts.join(u' ');
}

int CVarnApp::Run(int argc, char** argv) {
    QStringList arguments;
    // argv[0] is the program itself, so the arguments start at 1.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return Run(arguments);
}

int CVarnApp::Run(const QStringList& arguments) {
    commandLine_ = CommandLineFromArguments(arguments);
    // The result is not needed: InitInstance returns false on each of its paths, and ExitInstance
    // has to run after a refused start as well.
    InitInstance();
    return ExitInstance();
}

bool CVarnApp::InitInstance() {
    // The program's fixed folders come back on every construction.
    CAppFolders folders;
    startupFolder_ = CAppFolders::GetCurrentFolder();
    DetectWindowsVersion();
    if (windowsVersionName_.isEmpty() || windowsVersionName_ == QStringLiteral("95")) {
        ReportMessage(
            QStringLiteral("Orvane Minimum Requirements:<br>Windows 98/98SE/ME/NT/2000/XP."),
            QStringLiteral(
                "Orvane Minimum Requirements:   \n\nWindows 98/98SE/ME/NT/2000/XP.    "));
        return false;
    }
    // The graphics stand-in needs no library start-up of its own.
    if (!CheckDisplay()) {
        ReportMessage(kScreenTooSmall);
        // Desk.cpl is the Windows display settings applet, where the resolution and colours can be
        // changed before the next start.
        RunControlPanel(QStringLiteral("Desk.cpl"));
        return false;
    }
    SetBrowserFontSize();
    WriteDefaultTextOptions();
    QString startFile;
    // A command line takes the place of the set-up test, so first-time registration waits for a
    // start without arguments. It is repeated on such starts until varn.ini exists in the start-up
    // folder, so its steps must bear being run again.
    if (!commandLine_.isEmpty()) {
        startFile = commandLine_;
    } else if (!IsSetUpDone(startupFolder_)) {
        RegisterUninstall();
        CreateShortcuts();
        RegisterJpgAssociation();
    }
    // The hook is reached only after the checks and preparations above, registry writes and
    // shortcuts included, and it leaves before a CMainViewerDlg is constructed.
    if (runMainWindow) {
        runMainWindow(windowsVersionName_, startFile);
        return false;
    }
    CMainViewerDlg mainWindow;
    mainWindow.SetWindowsVersion(windowsVersionName_);
    mainWindow.onEmailCapture = [&mainWindow](const QString& captureJpegPath) {
        EmailPictureWithEditor(&mainWindow, captureJpegPath);
    };
    if (!startFile.isEmpty())
        mainWindow.SetStartFile(startFile);
    mainWindow.DoModal();
    return false;
}

int CVarnApp::ExitInstance() {
    DeleteMailedCopies();
    return 0;
}

// Returns whether the version could be read; InitInstance ignores this and judges by the stored
// name.
bool CVarnApp::DetectWindowsVersion() {
    const host::system::WindowsVersion version = host::system::windowsVersion();
    windowsVersionName_ = WindowsVersionName(version);
    return version.ok;
}

bool CVarnApp::CheckDisplay() {
    const host::system::Screen screen = host::system::screen();
    // A width of 1024 passes and 1023 does not; the height is not tested, and a palette display is
    // refused at any width.
    return screen.width > 1023 && !screen.hasPalette();
}

bool CVarnApp::RunControlPanel(const QString& applet) {
    return host::system::startProcess(QStringLiteral("CONTROL.EXE %1").arg(applet)).ok();
}

void CVarnApp::SetBrowserFontSize() {
    SetWebControlFontSize();
}

void CVarnApp::WriteDefaultTextOptions() {
    const QString path = CAppFolders().GetWorkFolder() + QStringLiteral("options.ini");
    // An options file that can be read is left alone, so choices saved in it survive the next
    // start.
    if (files::opensForReading(path))
        return;
    files::TextFileWriter file(path);
    for (const char* line : kDefaultTextOptions)
        file.write(QString::fromLatin1(line));
    file.close().ignore(host::Because::BestEffort);
}

bool CVarnApp::IsSetUpDone(const QString& folder) {
    return files::opensForReading(folder + QStringLiteral("varn.ini"));
}

void CVarnApp::RegisterUninstall() {
    const QString key =
        QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvane");
    setKeyString(Hive::LocalMachine, key, QStringLiteral("DisplayName"), QStringLiteral("Orvane"));
    setKeyString(Hive::LocalMachine, key, QStringLiteral("UninstallString"),
                 startupFolder_ + QStringLiteral("uninstall.exe"));
}

void CVarnApp::RegisterJpgAssociation() {
    struct Row {
        const char* key;
        QString value;
    };
    // The rows form a chain: .jpg names the type jpg_auto_file, whose open command starts the
    // program with the chosen file in place of %1. The program path contains a space and is
    // therefore quoted. The values are written under an empty name, which in the registry is the
    // key's default value.
    const Row rows[] = {
        {".jpg", QStringLiteral("jpg_auto_file")},
        {"jpg_auto_file", QStringLiteral("JPG File")},
        {"jpg_auto_file\\shell\\open", QString()},
        {"jpg_auto_file\\shell\\open\\command", u'"' + kProgramPath + QStringLiteral("\" %1")},
    };
    for (const Row& row : rows)
        setKeyString(Hive::ClassesRoot, QString::fromLatin1(row.key), QString(), row.value);
    for (const Row& row : rows) {
        setKeyString(Hive::LocalMachine,
                     QStringLiteral("SOFTWARE\\Classes\\") + QString::fromLatin1(row.key),
                     QString(), row.value);
    }
}

void CVarnApp::CreateShortcuts() {
    const QString folder = CAppFolders::GetCurrentFolder();
    host::system::Shortcut link;
    link.target = folder + QStringLiteral("Varn.exe");
    link.description = QStringLiteral("Orvane");
    link.workingDirectory = folder;
    link.iconLocation = link.target;
    link.iconIndex = 0;
    link.desktopIcon = QStringLiteral("orvane");
    link.keyPrefix = QStringLiteral("X-Orvane-");
    // Only the versions whose shortcut folders the program knows get links.
    const host::system::WindowsVersionRow* version = WindowsVersionRowOf(windowsVersionName_);
    // The null test must come first, since the second test reads through the row. Only the desktop
    // folder is tested for being empty; a row that has one is taken to have a programs folder too.
    if (!version || !*version->desktopFolder)
        return;
    for (const char* folder : {version->desktopFolder, version->programsFolder})
        host::system::writeShortcut(QString::fromLatin1(folder) + kShortcutName, link)
            .ignore(host::Because::BestEffort);
}

bool CVarnApp::ShowHtmlMessage(const QString& text) {
    // The leading :: picks the free function; without it this method would call itself.
    return ::ShowHtmlMessage(text);
}
