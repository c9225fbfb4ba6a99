#pragma once

#include "AlbumProject.h"
#include "RemovableMedia.h"

#include <QString>
#include <optional>

class QLineEdit;

// Why an entered album password is refused, in the order the checks run;
// nothing when it is accepted. A refusal of blanks also empties the box.
struct PasswordRefusal {
    AlbumMessage message;
    bool emptyBox = false;
};
std::optional<PasswordRefusal> CheckPasswordEntry(const QString& password);

// "Enter Password": asks for the password of an album being created.
class CEnterPasswordDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 197 };
    static constexpr int IDC_PASSWORD = 1290;

    explicit CEnterPasswordDlg(QWidget* parent = nullptr);

    QString GetPassword() const { return password_; }
    // Set when the dialog closed because the watched volume was removed.
    int closedByRemoval = 0;

    QLineEdit* passwordEdit() const { return edit_; }

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnWatchedVolumeRemoved() override;

private:
    QLineEdit* edit_;
    QString password_;
};
