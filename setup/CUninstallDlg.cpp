#include "CUninstallDlg.h"

#include "ProgramFolder.h"
#include "files/Files.h"
#include "registry/Registry.h"
#include "ui/MessageBox.h"

#include <QFontInfo>

namespace files = host::files;
using host::ui::MessageButtons;
using host::ui::MessageIcon;

namespace {

// Every place a version of Windows keeps the desktop and start-menu
// shortcuts that Varn makes; which of them this one used does not matter.
const char* const kShortcuts[] = {
    "C:\\Windows\\Desktop\\Orvane.lnk",
    "C:\\Windows\\Start Menu\\Programs\\Orvane.lnk",
    "C:\\Windows\\Profiles\\All Users\\Desktop\\Orvane.lnk",
    "C:\\Windows\\Profiles\\All Users\\Start Menu\\Programs\\Orvane.lnk",
    "C:\\Documents and Settings\\All Users\\Desktop\\Orvane.lnk",
    "C:\\Documents and Settings\\All Users\\Start Menu\\Programs\\Orvane.lnk",
};

const char* const kProgramSubFolders[] = {"Albums", "Mosaic", "ScreenCapture", "Burn"};

QStringList programSubFolders() {
    QStringList folders;
    for (const char* name : kProgramSubFolders)
        folders << ProgramFolderPath(QString::fromLatin1(name));
    return folders;
}

// The files of a folder, without its sub-folders; nothing for a folder that
// is a link, so no emptying reaches past the program's own folders.
std::vector<QString> filesIn(const QString& folder) {
    std::vector<QString> found;
    if (files::isLink(folder))
        return found;
    const files::Listing listing = files::listFolder(folder + QStringLiteral("\\*.*"));
    for (const files::FolderEntry& entry : listing.entries) {
        if (!entry.isFolder)
            found.push_back(entry.name);
    }
    return found;
}

} // namespace

CUninstallDlg::CUninstallDlg(QWidget* parent)
    : CSetupWindow(QStringLiteral("Orvane Uninstaller"), QString(),
                   {QStringLiteral("Orvane has been removed from your computer."),
                    QStringLiteral("To finish, please delete folder: C:\\Program Files\\Orvane")},
                   Qt::AlignHCenter, 250, parent) {}

bool CUninstallDlg::OnInitDialog() {
    // The Windows face names reach the installed fonts through the alias
    // file in the program folder, which fontconfig reads when a font is
    // first matched: here, before the folder is emptied, not as the window
    // is drawn after it, when the file is gone and no font would be found.
    QFontInfo(font()).family();
    removal_ = RemoveProgram();
    if (removal_ == Removal::VarnRunning)
        EndDialog(host::ui::IDCANCEL);
    return true;
}

CUninstallDlg::Removal CUninstallDlg::RemoveProgram() {
    const QString varn = ProgramFolderPath(QStringLiteral("Varn.exe"));
    if (files::opensForReading(varn) && !files::deleteFile(varn).ok()) {
        host::ui::messageBox(QStringLiteral("Please close Orvane first and then try again.   "),
                             QStringLiteral("Orvane"), MessageIcon::Information);
        return Removal::VarnRunning;
    }
    DeleteUninstallKey();
    for (const char* shortcut : kShortcuts) {
        // Most of them were never made.
        files::deleteFile(QString::fromLatin1(shortcut)).ignore(host::Because::BestEffort);
    }
    const QStringList subFolders = programSubFolders();
    AskAboutOwnFiles(subFolders + QStringList{ProgramFolder()});
    for (const QString& folder : subFolders) {
        DeleteFolderFiles(folder);
        // It stays when something is left in it.
        files::removeFolder(folder).ignore(host::Because::BestEffort);
    }
    DeleteFolderFiles(ProgramFolder());
    return Removal::Removed;
}

bool CUninstallDlg::DeleteUninstallKey() {
    return host::registry::deleteKey(
               host::registry::Hive::LocalMachine,
               QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Orvane"))
        .ok();
}

void CUninstallDlg::AskAboutOwnFiles(const QStringList& folders) {
    OwnFiles found;
    for (const QString& folder : folders) {
        for (const QString& name : filesIn(folder))
            found.count(OwnFileKindOf(folder, name));
    }
    if (!found.any())
        return;
    keepOwnFiles_ =
        host::ui::messageBox(OwnFilesQuestion(found), QStringLiteral("Orvane"),
                             MessageIcon::Question, MessageButtons::YesNo) != host::ui::IDYES;
}

void CUninstallDlg::DeleteFolderFiles(const QString& folder) {
    for (const QString& name : filesIn(folder)) {
        if (keepOwnFiles_ && OwnFileKindOf(folder, name) != OwnFileKind::None)
            continue;
        const QString path = folder + u'\\' + name;
        // Files in use stay; whatever could not be made writable stays too.
        files::makeWritable(path).ignore(host::Because::NextStepReports);
        files::deleteFile(path).ignore(host::Because::BestEffort);
    }
}
