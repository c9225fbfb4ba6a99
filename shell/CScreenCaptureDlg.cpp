/*
 * Asks for confirmation of a capture, records whether it is to be e-mailed, and names it by the
 * current date. The checkbox keeps `email` in step while the dialog is open; OK adds the name, and
 * Close resets both, so a caller that reads them after Close finds 0 and an empty name.
 */
#include "CScreenCaptureDlg.h"

#include "system/System.h"
#include "ui/DialogControls.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QPushButton>

using host::ui::placeControl;

// The time of day is left out, so captures of one day share a name until FreeCaptureName numbers
// them.
QString CaptureNameFor(const QDateTime& time) {
    return time.toString(QStringLiteral("MM-dd-yyyy"));
}

CScreenCaptureDlg::CScreenCaptureDlg(QWidget* parent)
    : host::ui::Dialog(parent), emailBox_(new QCheckBox(QStringLiteral("Email screen capture"))) {
    setWindowTitle(QStringLiteral("Screen Capture"));
    setTemplateSize(186, 87);
    setFixedSize(size());
    auto* group = placeControl(new QGroupBox(this), -1, 7, 7, 172, 48);
    // As a child of the group box, the checkbox is placed relative to the group's corner, not the
    // dialog's.
    emailBox_->setParent(group);
    emailBox_->setObjectName(QString::number(IDC_EMAIL));
    emailBox_->setGeometry(host::ui::dialogUnitsToPixels(14, 20, 120, 10));
    const auto [ok, close] =
        host::ui::placeButtonRow(this, 66,
                                 {{QStringLiteral("OK"), host::ui::IDOK, 7},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 129}});
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(emailBox_, &QCheckBox::toggled, this,
            [this](bool checked) { email = checked ? 1 : 0; });
}

bool CScreenCaptureDlg::OnInitDialog() {
    if (pasteMode)
        setWindowTitle(QStringLiteral("Save Image from Clipboard"));
    return true;
}

void CScreenCaptureDlg::OnOK() {
    pictureName_ = CaptureNameFor(host::system::now());
    EndDialog(host::ui::IDOK);
}

void CScreenCaptureDlg::OnCancel() {
    // A tick may already have set this to 1.
    email = 0;
    pictureName_.clear();
    EndDialog(host::ui::IDCANCEL);
}

bool CScreenCaptureDlg::OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) {
    return broadcast.event == host::ui::DBT_DEVICEREMOVECOMPLETE;
}
