#pragma once

#include "OwnFiles.h"
#include "SetupWindow.h"

#include <QStringList>

// The uninstaller's only window. Before it shows, it removes the program:
// Varn.exe, the uninstall entry, the shortcuts and the files of the
// program's folders; then it asks the user to delete the program folder,
// where the running uninstaller lies.
class CUninstallDlg : public CSetupWindow {
    Q_OBJECT
public:
    enum { IDD = 102 };

    explicit CUninstallDlg(QWidget* parent = nullptr);

    enum class Removal { NotRun, Removed, VarnRunning };
    // Removes everything, in order; stops with a message before anything is
    // removed while Varn.exe cannot be deleted (as while Varn runs).
    Removal RemoveProgram();
    // What the window's initialisation did: VarnRunning ends the program
    // with exit code 1 and no window.
    Removal removal() const { return removal_; }

    bool DeleteUninstallKey();
    // Deletes every file directly in the folder, read-only ones included;
    // sub-folders, files in use and (when the user chose to keep them) the
    // user's own files stay. A folder that is a link is never entered.
    void DeleteFolderFiles(const QString& folder);

protected:
    bool OnInitDialog() override;

private:
    // Asks once whether the user's own files go too, when there are any.
    void AskAboutOwnFiles(const QStringList& folders);

    Removal removal_ = Removal::NotRun;
    bool keepOwnFiles_ = false;
};
