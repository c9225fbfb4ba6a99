#pragma once

#include "ui/Dialog.h"

class QLineEdit;

// Enter Password: asks for the album's password before any picture is
// unpacked.
class CAlbumPasswordDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 198 };
    static constexpr int IDC_PASSWORD = 1042;
    static constexpr int maxLength = 50;

    explicit CAlbumPasswordDlg(QWidget* parent = nullptr);

    // After OK: the entry; empty after Close.
    QString password;

    QLineEdit* edit() const { return edit_; }

protected:
    void OnOK() override;
    void OnCancel() override;

private:
    QLineEdit* edit_;
};
