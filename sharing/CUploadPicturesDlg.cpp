/*
 * Collects server, user, password and folder, and sends the queued files over one FTP connection.
 * Opening the dialog loads the stored settings into the members and from there into the edit
 * boxes; Upload goes the other way, edit boxes to members, then checks them and runs UploadFiles
 * on the spot. A file that fails is reported and counted, and the rest still go. Messages shown
 * during a run go through ReportDuringUpload, which relies on a wait cursor being set.
 */
#include "CUploadPicturesDlg.h"

#include "CFtpUploader.h"
#include "FtpSettings.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "ShownNames.h"
#include "UploadRules.h"
#include "WaitCursor.h"
#include "ui/DialogControls.h"
#include "ui/TypedTextLimit.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

using host::ui::placeControl;

namespace {

QLabel* label(const char* text, QWidget* parent) {
    return new QLabel(QString::fromLatin1(text), parent);
}

// Caps what can be typed, so each box is made with the limit that belongs to its setting.
QLineEdit* limitedEdit(QWidget* parent, int limit) {
    auto* edit = new QLineEdit(parent);
    host::ui::limitTypedText(edit, limit);
    return edit;
}

} // namespace

CUploadPicturesDlg::CUploadPicturesDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), progress_(new QProgressBar(this)),
      passwordEdit_(limitedEdit(this, kLongestFtpPassword)),
      serverEdit_(limitedEdit(this, kLongestServer)), userEdit_(limitedEdit(this, kLongestFtpUser)),
      folderEdit_(limitedEdit(this, kLongestFtpFolder)) {
    setWindowTitle(QStringLiteral("FTP (Upload) Pictures"));
    setTemplateSize(250, 128);
    setFixedSize(size());

    placeControl(label("Server:", this), -1, 7, 9, 42, 8);
    placeControl(serverEdit_, IDC_SERVER, 52, 7, 191, 14);
    placeControl(label("User ID:", this), -1, 7, 27, 42, 8);
    placeControl(userEdit_, IDC_USER, 52, 25, 191, 14);
    placeControl(label("Password:", this), -1, 7, 45, 42, 8);
    placeControl(passwordEdit_, IDC_PASSWORD, 52, 43, 191, 14);
    passwordEdit_->setEchoMode(QLineEdit::Password);
    placeControl(label("Folder:", this), -1, 7, 63, 42, 8);
    placeControl(folderEdit_, IDC_FOLDER, 52, 61, 191, 14);
    placeControl(label("Progress:", this), -1, 7, 84, 42, 8);
    placeControl(progress_, IDC_PROGRESS, 52, 82, 191, 12);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    const auto [upload, help, close] =
        host::ui::placeButtonRow(this, 106,
                                 {{QStringLiteral("Upload"), host::ui::IDOK, 7},
                                  {QStringLiteral("Help"), IDC_HELP_BUTTON, 100},
                                  {QStringLiteral("Close"), host::ui::IDCANCEL, 193}});
    // Kept because OnInitDialog decides whether it can be pressed, once the file list is known.
    uploadButton_ = upload;
    connect(upload, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(help, &QPushButton::clicked, this, [this] { OnHelp(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// Repeated calls add to the list; a path given twice is sent twice.
void CUploadPicturesDlg::AddFiles(const QStringList& files) {
    fileList_ += files;
}

void CUploadPicturesDlg::ControlsToMembers() {
    password_ = passwordEdit_->text();
    server_ = serverEdit_->text();
    user_ = userEdit_->text();
    folder_ = folderEdit_->text();
}

void CUploadPicturesDlg::MembersToControls() {
    passwordEdit_->setText(password_);
    serverEdit_->setText(server_);
    userEdit_->setText(user_);
    folderEdit_->setText(folder_);
}

// Relies on AddFiles, htmlFile and musicFile having been set before: the caption and the state of
// the Upload button are worked out here once and not again. Upload is disabled when the count
// comes to no pictures.
bool CUploadPicturesDlg::OnInitDialog() {
    const int count = int(fileList_.size());
    setWindowTitle(UploadCaption(count, htmlFile, musicFile));
    uploadButton_->setEnabled(UploadedPictureCount(count, htmlFile, musicFile) > 0);
    LoadFtpSettings();
    MembersToControls();
    return true;
}

// Binds ftpSettings_ to its file as well as reading it, so this has to run before SaveFtpSettings.
// It changes only the members; MembersToControls shows them.
void CUploadPicturesDlg::LoadFtpSettings() {
    ftpSettings_ = FtpSettingsFile(FtpSettingsPath());
    const FtpSettings settings = ftpSettings_.Load();
    server_ = settings.server;
    user_ = settings.user;
    password_ = settings.password;
    folder_ = settings.folder;
}

// Two things can go wrong: the file is not saved at all, or it is saved but the password part
// failed, which is asked about only after a successful save. Both are reported through
// ReportDuringUpload, so a wait cursor should be up when this is called.
void CUploadPicturesDlg::SaveFtpSettings() {
    const host::Status saved = ftpSettings_.Save({server_, user_, password_, folder_});
    if (!saved.ok()) {
        const UnsavedSettingsMessage unsaved =
            UnsavedSettingsText(QStringLiteral("FTP settings"), ftpSettings_.file(), saved);
        ReportDuringUpload(unsaved.html, unsaved.plain);
        return;
    }
    if (const host::Status& unsealed = ftpSettings_.PasswordFailure(); !unsealed.ok()) {
        const UnsavedSettingsMessage unsaved = UnsealedPasswordText(ftpSettings_.file(), unsealed);
        ReportDuringUpload(unsaved.html, unsaved.plain);
    }
}

// The folder is not checked, since an empty one is allowed and means no change of folder.
bool CUploadPicturesDlg::ValidateFields() {
    if (const auto refusal = CheckUploadFields(server_, user_, password_)) {
        ReportMessage(*refusal);
        return false;
    }
    return true;
}

void CUploadPicturesDlg::OnOK() {
    // Comes first because the checks and the upload read the members, not the edit boxes.
    ControlsToMembers();
    if (fileList_.isEmpty()) {
        ReportMessage(kNoPicturesSelected);
        return;
    }
    if (!ValidateFields())
        return;
    UploadFiles();
}

void CUploadPicturesDlg::ReportDuringUpload(const QString& messageHtml, const QString& plainText) {
    // The arrow comes back while the box shows, as the old wait cursor gave
    // way to every window but the busy one.
    QGuiApplication::restoreOverrideCursor();
    ReportMessage(messageHtml, plainText);
    // Puts back what was taken off above. Qt keeps override cursors on a stack, so without this
    // the WaitCursor in UploadFiles would end with nothing of its own left to remove.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

// The name is escaped for the HTML message and passed through ShownName for the plain one, so
// markup characters in it cannot change the page.
void CUploadPicturesDlg::ReportNaming(const char* message, const QString& named) {
    ReportDuringUpload(QString::fromLatin1(message) + HtmlEscape(named),
                       QString::fromLatin1(message) + ShownName(named));
}

void CUploadPicturesDlg::ReportFailedFile(const QString& localPath, const QString& oldFileKeptAs) {
    const QString failed = QString::fromLatin1(kUnableToUpload);
    QString html = failed + HtmlEscape(localPath);
    QString plain = failed + ShownName(localPath);
    if (!oldFileKeptAs.isEmpty()) {
        const QString kept = QString::fromLatin1(kServerFileKeptAs);
        html += QStringLiteral("<p>") + kept + HtmlEscape(oldFileKeptAs);
        plain += u'\n' + kept + oldFileKeptAs;
    }
    ReportDuringUpload(html, plain);
}

void CUploadPicturesDlg::SetProgress(int position) {
    // QProgressBar ignores a value outside its range, so an unclamped 104 would leave the bar
    // where it was instead of at 100.
    progress_->setValue(std::clamp(position, progress_->minimum(), progress_->maximum()));
}

void CUploadPicturesDlg::UploadFiles() {
    // A copy, so that the count and the indexes below hold even if OnCancel clears fileList_ while
    // a message is up.
    const QStringList files = fileList_;
    const int count = int(files.size());
    progress_->setRange(0, 100);
    // Has to outlive each message below, including those from SaveFtpSettings.
    const WaitCursor wait;
    SetProgress(0);
    CFtpUploader uploader(server_, user_, password_);
    if (!uploader.Connect().ok()) {
        // A failed connection still stores the settings after the message.
        ReportNaming(kUnableToConnect, server_);
        SaveFtpSettings();
        return;
    }
    if (!folder_.isEmpty() && !uploader.ChangeFolder(folder_).ok()) {
        // Closed before the message, so the connection is not held open while the box waits for an
        // answer.
        uploader.Close();
        ReportNaming(kUnableToChangeFolder, folder_);
        return;
    }
    SetProgress(UploadProgressPosition(0, count));
    int failures = 0;
    // The bar moves on after a failed file too, as it counts files tried. With 5 files and 2
    // failures the loop ends at position 5 of 5 and the summary is given 3 of 5.
    for (int i = 0; i < count; ++i) {
        if (const host::ftp::Uploaded put = uploader.PutFile(files[i]); !put.status.ok()) {
            ReportFailedFile(files[i], put.oldFileKeptAs);
            ++failures;
        }
        SetProgress(UploadProgressPosition(i + 1, count));
    }
    uploader.Close();
    SetProgress(100);
    const QString summary = UploadSummary(count - failures, count, htmlFile);
    ReportDuringUpload(summary, summary);
    // Stored however many files failed. fileList_ is left alone, so pressing Upload again sends
    // the same files.
    SaveFtpSettings();
    MembersToControls();
}

void CUploadPicturesDlg::OnCancel() {
    // Emptied so that a later showing of the same object does not start with the old files.
    fileList_.clear();
    EndDialog(host::ui::IDCANCEL);
}

void CUploadPicturesDlg::OnHelp() {
    ShowHelpPage(QString::fromLatin1(kUploadHelpTitle), UploadHelpText(), 950, 320);
}
