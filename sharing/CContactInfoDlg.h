#pragma once

#include "RemovableMedia.h"

#include <QString>

class QLineEdit;

// "Contact Information": the name and address of one of "My Contacts".
// It closes as cancelled when its watched file (the e-mail's attachment)
// can no longer be read.
class CContactInfoDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 212 };
    static constexpr int IDC_EMAIL = 1360;
    static constexpr int IDC_NAME = 1361;

    explicit CContactInfoDlg(QWidget* parent = nullptr);

    void SetName(const QString& name) { name_ = name; }
    void SetEmail(const QString& email) { email_ = email; }
    QString GetName() const { return name_; }
    QString GetEmail() const { return email_; }

    QLineEdit* nameEdit() const { return nameEdit_; }
    QLineEdit* emailEdit() const { return emailEdit_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ControlsToMembers();
    void MembersToControls();

    QLineEdit* emailEdit_;
    QLineEdit* nameEdit_;
    QString email_;
    QString name_;
};
