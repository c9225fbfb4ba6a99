#pragma once

#include "EmailContacts.h"
#include "RemovableMedia.h"

#include <QSize>
#include <QString>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// "Email": one e-mail with one attachment (a picture, a screen capture or an
// album's .zip): the recipients, partly taken from "My Contacts", a subject
// and a short message. It shows the attachment's name, size and resolution
// and can make an edited copy of a picture to send instead. It sends
// nothing itself: its callers read what it holds after IDOK and hand it to
// the mailer. It closes as cancelled when the attachment can no longer be
// read.
class CEmailDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 208 };
    static constexpr int IDC_TO = 1340;
    static constexpr int IDC_SUBJECT = 1341;
    static constexpr int IDC_MESSAGE = 1342;
    static constexpr int IDC_FILENAME = 1343;
    static constexpr int IDC_SIZE = 1344;
    static constexpr int IDC_RESOLUTION = 1345;
    static constexpr int IDC_EDIT_COPY = 1346;
    static constexpr int IDC_EDIT_PICTURE = 1347;
    static constexpr int IDC_CLEAR = 1348;
    static constexpr int IDC_CONTACTS = 1349;
    static constexpr int IDC_ADD_TO_RECIPIENTS = 1350;
    static constexpr int IDC_ADD_CONTACT = 1351;
    static constexpr int IDC_EDIT_CONTACT = 1352;
    static constexpr int IDC_DELETE_CONTACT = 1353;

    explicit CEmailDlg(QWidget* parent = nullptr);

    // Before DoModal: the name the attachment is shown under, and its file.
    void SetAttachmentName(const QString& name) { attachmentName_ = name; }
    void SetAttachmentPath(const QString& path) { attachmentPath_ = path; }

    // After IDOK.
    QString GetRecipients() const { return recipients_; }
    QString GetSubject() const { return subject_; }
    QString GetMessageText() const { return messageText_; }
    // The edited copy when m_attachmentEdited is set.
    QString GetAttachmentPath() const { return attachmentPath_; }
    // Set once the user made an edited copy of the picture.
    int m_attachmentEdited = 0;

    // The editor's Quick Resize/Rotate on a picture, which shell/ fills in:
    // the file that holds the edited picture afterwards (a new copy, or the
    // picture itself when it was already one of the editor's copies), or
    // nothing when the user did not confirm. Edit does nothing while it is
    // not set.
    std::function<QString(const QString& picturePath)> editPicture;

    // The window's steps, as their controls run them.
    void LoadEmailSettings();
    void LoadContacts();
    void SaveEmailSettings();
    void SaveContacts();
    void ShowAttachmentSize();
    bool CanEditAttachment() const;
    void ShowAttachmentResolution();
    void OnClear();
    void OnContactClick();
    void OnAddContact();
    void OnEditContact();
    void OnDeleteContact();
    void OnAddToRecipients();
    void OnEditCopyToggled();
    void OnEditPicture();

    // What the window shows, for the tests.
    const ContactList& contacts() const { return contacts_; }
    int selectedContact() const { return selectedRow_; }
    QString sizeText() const { return sizeText_; }
    QString resolutionText() const { return resolutionText_; }
    QLineEdit* recipientsEdit() const { return toEdit_; }
    QLineEdit* subjectEdit() const { return subjectEdit_; }
    QPlainTextEdit* messageEdit() const { return messageEdit_; }
    QTreeWidget* contactList() const { return contactList_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    QString watchedFile() const override { return attachmentPath_; }

private:
    void ControlsToMembers();
    void MembersToControls();
    void FillContactList();
    void SelectContact(int row);
    void EnableContactButtons(bool enabled);

    QCheckBox* editCopyBox_;
    QTreeWidget* contactList_;
    QPlainTextEdit* messageEdit_;
    QLineEdit* subjectEdit_;
    QLineEdit* toEdit_;
    QLineEdit* nameBox_;
    QLineEdit* sizeBox_;
    QLineEdit* resolutionBox_;
    QPushButton* editPictureButton_;

    QString messageText_;
    QString subject_;
    QString recipients_;
    QString attachmentName_;
    QString sizeText_;
    QString resolutionText_;
    int selectedRow_ = -1;
    QString attachmentPath_;
    int editCopy_ = 0;
    QSize pictureSize_{0, 0};
    EmailSettingsFile emailSettings_;
    ContactList contacts_;
    // Selection changes made by the window itself are not the user's clicks.
    bool selecting_ = false;
};
