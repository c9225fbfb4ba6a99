#pragma once

#include "RemovableMedia.h"

class QCheckBox;
class QLineEdit;

// Copies the browser's selected picture into a destination folder, optionally
// under a new name, and never over an existing file. The destination is
// remembered in folder.ini between uses; the dialog can also delete the
// pictures of the destination folder.
class CCopyPictureDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 267 };
    static constexpr int IDC_COPY_PICTURE = 1; // the OK button
    static constexpr int IDC_DESTINATION = 1104;
    static constexpr int IDC_SET_DESTINATION = 1292;
    static constexpr int IDC_DELETE_PICTURES = 1300;
    static constexpr int IDC_RENAME_PICTURE = 1338;
    static constexpr int IDC_TO_LABEL = 1365;

    explicit CCopyPictureDlg(QWidget* parent = nullptr);

    // The picture to copy (full path).
    void SetPicturePath(const QString& path) { picturePath_ = path; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    QString watchedFile() const override { return picturePath_; }

private:
    void OnSetDestination();
    void OnDeletePictures();
    void OnRenamePicture();
    void ControlsToMembers();
    void MembersToControls();

    QCheckBox* renameBox_;
    QLineEdit* destinationEdit_;
    QLineEdit* toLabel_;
    QString destination_ = QStringLiteral("C:\\My Documents\\My Pictures");
    int renameFlag_ = 0;
    QString newName_;
    QString picturePath_;
};
