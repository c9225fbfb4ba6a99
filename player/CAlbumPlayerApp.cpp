/*
 * Turns the process's arguments into one mode of running and carries that mode out. Run calls
 * InitInstance, which checks the system, parses the switch, checks for a second instance and the
 * screen, and then runs the dialog, preview or album window to its end; ExitInstance follows
 * whatever the outcome. screensaverFlag links the two: it is set from the mode, cleared again by
 * the settings and password modes, and tells ExitInstance whether to end the system's screensaver
 * state.
 */
#include "CAlbumPlayerApp.h"

#include "BrowserFontSize.h"
#include "CAlbumPlayerDlg.h"
#include "CScreensaverPreviewWnd.h"
#include "CSlideShowSettingsDlg.h"
#include "HtmlMessage.h"
#include "MessagePages.h"
#include "PlayerFolders.h"
#include "PlayerMessages.h"
#include "PlayerPages.h"
#include "StartMessages.h"
#include "SystemFolder.h"
#include "WindowsVersionName.h"
#include "registry/Registry.h"
#include "system/Instances.h"
#include "system/System.h"

#include <QApplication>

namespace {

// Reads the decimal window handle after a switch, skipping blanks and colons first: both "/p 1234"
// and "/p:1234" give 1234. The result is 0 when no digit follows.
quint64 handleAfter(const QString& text, int from) {
    int i = from;
    while (i < text.size() && (text[i] == u' ' || text[i] == u':'))
        ++i;
    quint64 value = 0;
    bool any = false;
    // No further digit is taken once the value has reached 2^56, so the largest possible result,
    // just under 10 * 2^56, still fits in 64 bits.
    while (i < text.size() && text[i].isDigit() && value < (quint64(1) << 56)) {
        value = value * 10 + quint64(text[i].unicode() - '0');
        any = true;
        ++i;
    }
    return any ? value : 0;
}

} // namespace

CAlbumPlayerApp::CommandLine CAlbumPlayerApp::GetScreensaverMode(const QString& line) {
    int i = 0;
    // A quoted program name ends at its closing quote, so spaces inside it do not count. In
    // "a.exe" /s with its quotes, the closing quote is at 6, i becomes 7, and the steps below
    // bring it to the slash at 8. A missing closing quote uses up the whole line, which means a
    // plain run.
    if (line.startsWith(u'"')) {
        i = int(line.indexOf(u'"', 1));
        i = i < 0 ? int(line.size()) : i + 1;
    } else {
        i = int(line.indexOf(u' '));
        if (i < 0)
            i = int(line.size());
    }
    if (i < line.size())
        ++i;
    while (i < line.size() && line[i] == u' ')
        ++i;
    CommandLine result;
    if (i >= line.size())
        return result;
    // The dash or slash is optional, so a bare "s" is taken as the switch too.
    if (line[i] == u'-' || line[i] == u'/')
        ++i;
    if (i >= line.size())
        return result;
    switch (line[i].toLower().unicode()) {
    case 's':
        result.mode = ScreensaverRun;
        break;
    case 'p':
    case 'l':
        result.mode = Preview;
        result.parent = handleAfter(line, i + 1);
        break;
    case 'c':
        result.mode = Settings;
        result.parent = handleAfter(line, i + 1);
        // "/c" and "/c:0" count alike here, since handleAfter gives 0 for both.
        result.foregroundParent = result.parent == 0;
        break;
    case 'a':
        result.mode = PasswordChange;
        result.parent = handleAfter(line, i + 1);
        break;
    default:
        break;
    }
    return result;
}

QString CAlbumPlayerApp::WindowsCommandLine(const QStringList& arguments) {
    QString line;
    for (int i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            line += u' ';
        // Only the program's path is quoted, because GetScreensaverMode needs the quotes to step
        // over spaces in it; the other arguments go in as they are.
        line += i == 0 ? u'"' + arguments[i] + u'"' : arguments[i];
    }
    return line;
}

bool CAlbumPlayerApp::CheckSingleInstance() {
    switch (host::system::createNamedMutex(QStringLiteral("QOXA"))) {
    case host::system::MutexResult::Created:
        return true;
    case host::system::MutexResult::Failed:
        ReportMessage(playermessages::kMutexFailed);
        return false;
    case host::system::MutexResult::AlreadyExists:
        ReportMessage(playermessages::kAlreadyRunning);
        return false;
    }
    return false;
}

bool CAlbumPlayerApp::InitInstance(const QStringList& arguments, int* exitCode) {
    *exitCode = 0;
    versionName = WindowsVersionName();
    if (versionName.isEmpty()) {
        ReportMessage(playermessages::kWindowsTooOld);
        return false;
    }
    const CommandLine command = GetScreensaverMode(WindowsCommandLine(arguments));
    // The three screensaver modes skip the single-instance check below, so they can start while an
    // album is open. A plain run and a password change must pass it.
    screensaverFlag =
        command.mode == Settings || command.mode == Preview || command.mode == ScreensaverRun ? 1
                                                                                              : 0;
    if (!screensaverFlag && !CheckSingleInstance())
        return false;
    SetWebControlFontSize();
    const host::system::Screen screen = host::system::screen();
    // The same test as Varn's: at least 1024 pixels wide, no palette.
    if (screen.width <= 1023 || screen.hasPalette()) {
        ReportMessage(kScreenTooSmall);
        host::system::startProcess(QStringLiteral("CONTROL.EXE Desk.cpl"))
            .ignore(host::Because::BestEffort);
        return false;
    }
    switch (command.mode) {
    case Settings: {
        CSlideShowSettingsDlg dialog;
        dialog.screensaverMode = 1;
        // The settings mode ends with its dialog: no window is left to say
        // that the seconds were not kept, and the screensaver goes on with
        // those it had.
        if (dialog.DoModal() == host::ui::IDOK)
            WriteScreensaverSeconds(versionName, dialog.seconds)
                .ignore(host::Because::NobodyToTell);
        // With the flag cleared, ExitInstance leaves the screensaver state alone, which this mode
        // did not set.
        screensaverFlag = 0;
        return false;
    }
    case PasswordChange:
        screensaverFlag = 0;
        return false;
    case Preview:
        *exitCode = RunPreview(command.parent);
        return false;
    case ScreensaverRun:
        // Paired with the call in ExitInstance, which screensaverFlag, still 1 in this mode, lets
        // through.
        host::system::setScreensaverRunning(true);
        [[fallthrough]];
    case PlainRun: {
        CAlbumPlayerDlg window;
        if (!containerPath_.isEmpty())
            window.SetContainerPath(containerPath_);
        // Has to be set before DoModal, because the window looks at it while it opens the album.
        if (command.mode == ScreensaverRun)
            window.SetStart(CAlbumPlayerDlg::Start::ScreensaverRun);
        window.DoModal();
        *exitCode = window.exitCode();
        return false;
    }
    }
    return false;
}

int CAlbumPlayerApp::RunPreview(quint64 parent) {
    // Needs versionName, which InitInstance has filled by now; the page is written before the
    // preview window is created.
    WriteGeneratedPage(SystemFolderFor(versionName) + QStringLiteral("logo.htm"), LogoPageText())
        .ignore(host::Because::PageOnlyShown);
    CScreensaverPreviewWnd preview;
    if (!preview.Create(parent))
        return 0;
    return QApplication::exec();
}

void CAlbumPlayerApp::ExitInstance() {
    if (screensaverFlag)
        host::system::setScreensaverRunning(false);
    // Every mode writes pages of its own (the preview's logo.htm, the
    // settings' help.htm); none stays behind.
    RemoveGeneratedPages();
}

int CAlbumPlayerApp::Run(const QStringList& arguments) {
    int exitCode = 0;
    // The result is not needed: InitInstance has run its mode to the end before it returns, and
    // what it has to report is in exitCode.
    InitInstance(arguments, &exitCode);
    ExitInstance();
    return exitCode;
}
