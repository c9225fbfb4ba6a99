/*
 * Fills the setup window with a fixed list of steps to do by hand and adds no behaviour of its own
 * to CSetupWindow.
 */
#include "CInstallerDlg.h"

namespace {

// The steps repeat what CInstallerApp tries by itself, so a change to its library table or control
// name belongs here too. The paths are fixed text and do not follow ProgramFolder.
QStringList manualSteps() {
    const QString control = QStringLiteral("TwainControlX.ocx");
    return {
        QStringLiteral("1)  If your operating system is Windows 98, Windows 98 SE or Windows ME, "
                       "please delete: "),
        QStringLiteral("    C:\\Program Files\\Orvane\\WnASPI32.dll"),
        QStringLiteral("2)  If your operating system is Windows XP, please delete: "),
        QStringLiteral("    C:\\Program Files\\Orvane\\gdiplus.dll"),
        QStringLiteral("3)  Please register ") + control +
            QStringLiteral(", required for scanners, webcams and digital cameras:"),
        QStringLiteral("    Go to C:\\Program Files\\Orvane, open command prompt and enter: "
                       "regsvr32 ") +
            control,
    };
}

} // namespace

CInstallerDlg::CInstallerDlg(QWidget* parent)
    : CSetupWindow(QStringLiteral("Orvane Installer was unable to verify your install"),
                   QStringLiteral("Install Information - please verify all steps (make sure "
                                  "Orvane is not running first)"),
                   manualSteps(), Qt::AlignLeft, 372, parent) {}
