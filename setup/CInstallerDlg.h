#pragma once

#include "SetupWindow.h"

// The installer's only window, shown when a step of the installation failed:
// the steps to take by hand.
class CInstallerDlg : public CSetupWindow {
    Q_OBJECT
public:
    enum { IDD = 102 };

    explicit CInstallerDlg(QWidget* parent = nullptr);
};
