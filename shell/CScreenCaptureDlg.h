#pragma once

#include "ui/Dialog.h"

#include <QString>

class QCheckBox;

// Confirms the saving of a pasted clipboard picture, offers to e-mail it,
// and names it by today's date.
class CScreenCaptureDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 223 };
    static constexpr int IDC_EMAIL = 1220;

    explicit CScreenCaptureDlg(QWidget* parent = nullptr);

    // Set by the caller: the capture comes from the clipboard.
    int pasteMode = 0;
    // "Email screen capture" is ticked.
    int email = 0;

    // The name made on OK: two-digit month, day, then the year ("07-04-2005").
    QString GetPictureName() const { return pictureName_; }

    // Volume removals concern nothing here.
    bool OnVolumeBroadcast(const host::ui::VolumeBroadcast& broadcast) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    QCheckBox* emailBox_;
    QString pictureName_;
};

// The date name of a capture at this time.
QString CaptureNameFor(const QDateTime& time);
