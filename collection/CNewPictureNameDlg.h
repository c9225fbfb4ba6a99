#pragma once

#include "RemovableMedia.h"

class QLineEdit;

// Asks for a new picture, prefix or folder name and accepts only one that
// the program's naming rules allow. It watches either the drive of a folder
// (root mode) or the picture file being renamed.
class CNewPictureNameDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 255 };
    static constexpr int IDC_NAME = 1339;

    explicit CNewPictureNameDlg(QWidget* parent = nullptr);

    // Root mode: the dialog closes when the drive of this folder goes.
    void SetWatchedFolder(const QString& folder);
    // File mode: the dialog closes when this picture can no longer be read.
    void SetPicturePath(const QString& path);
    // The caption to show instead of "New Picture Name".
    void SetTitle(const QString& title) { title_ = title; }
    // The accepted name; empty after Cancel.
    QString GetName() const { return name_; }

    int rootMode() const { return rootMode_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    QString watchedFile() const override { return picturePath_; }

private:
    QLineEdit* nameEdit_;
    QString name_;
    int rootMode_ = 0;
    QString picturePath_;
    QString title_;
};
