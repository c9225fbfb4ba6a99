/*
 * Shows the uninstall dialog modally, then turns the removal result it holds into the exit code.
 */
#include "CUninstallApp.h"

#include "CUninstallDlg.h"

int CUninstallApp::Run() {
    InitInstance();
    return exitCode_;
}

bool CUninstallApp::InitInstance() {
    CUninstallDlg dialog;
    dialog.DoModal();
    exitCode_ = dialog.removal() == CUninstallDlg::Removal::VarnRunning ? 1 : 0;
    return false;
}
