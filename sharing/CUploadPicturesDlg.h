#pragma once

#include "FtpSettings.h"
#include "RemovableMedia.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QProgressBar;
class QPushButton;

// "Upload Pictures": sends a list of files to a folder of an FTP server with
// a progress bar, and keeps the server, user, password and folder in
// ftp.ini. It stays open after an upload, for another one; nothing is read
// back from it. It closes as cancelled when the drive of its watched folder
// goes.
class CUploadPicturesDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 211 };
    static constexpr int IDC_PROGRESS = 1370;
    static constexpr int IDC_PASSWORD = 1371;
    static constexpr int IDC_SERVER = 1372;
    static constexpr int IDC_USER = 1373;
    static constexpr int IDC_FOLDER = 1374;
    static constexpr int IDC_HELP_BUTTON = 1375;

    explicit CUploadPicturesDlg(QWidget* parent = nullptr);

    // Before DoModal: the files (full local paths), appended in order.
    void AddFiles(const QStringList& files);
    // Set by the caller: the list ends with one HTML file, and one music
    // file besides; they change only the caption and the closing message.
    int htmlFile = 0;
    int musicFile = 0;

    // The window's steps, as its buttons run them.
    void LoadFtpSettings();
    void SaveFtpSettings();
    bool ValidateFields();
    void OnHelp();

    QProgressBar* progressBar() const { return progress_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void ControlsToMembers();
    void MembersToControls();
    void UploadFiles();
    void SetProgress(int position);
    void ReportDuringUpload(const QString& messageHtml, const QString& plainText);
    // A message that names what the user typed or chose, escaped for the page.
    void ReportNaming(const char* message, const QString& named);
    // A file that did not go up, and where the server's file of its name is
    // kept when that is no longer under its name.
    void ReportFailedFile(const QString& localPath, const QString& oldFileKeptAs);

    QProgressBar* progress_;
    QLineEdit* passwordEdit_;
    QLineEdit* serverEdit_;
    QLineEdit* userEdit_;
    QLineEdit* folderEdit_;
    QPushButton* uploadButton_ = nullptr;

    QString password_;
    QString server_;
    QString user_;
    QString folder_;
    QStringList fileList_;
    FtpSettingsFile ftpSettings_;
};
