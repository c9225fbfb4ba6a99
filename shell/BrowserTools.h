#pragma once

class CPictureBrowserDlg;

// Fills the browser's hooks with the tools of the subsystems the browser may
// not depend on itself.
void ConnectBrowserTools(CPictureBrowserDlg& browser);
