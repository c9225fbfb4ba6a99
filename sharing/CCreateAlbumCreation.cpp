// The album builder's Create: the questions and the messages around the
// creation of the album or screensaver file (CreateAlbumFile), then its
// e-mail and its disc.

#include "AlbumMessages.h"
#include "BurnFolder.h"
#include "CAppFolders.h"
#include "CCdDvdWizardDlg.h"
#include "CCreateAlbumDlg.h"
#include "CEmailDlg.h"
#include "CEnterPasswordDlg.h"
#include "CRecentFolders.h"
#include "EmailSending.h"
#include "PathParts.h"
#include "ShownNames.h"
#include "SystemFolder.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "ui/MessageBox.h"

#include <optional>

namespace files = host::files;

void CCreateAlbumDlg::OnOK() {
    TakeValues();
    // The title names files: one with a path's characters is never used.
    if (!ValidateAlbum() || !CheckTitleRule())
        return;
    if (model_.isModified() && AskToSave())
        OnSave();
    CreateAlbum();
    ShowValues();
}

void CCreateAlbumDlg::CreateAlbum() {
    // folder.ini is written back however the creation ends.
    CRecentFolders recent;
    // The kind the album is made as is the one the builder shows, the same
    // one the packed project file says.
    const bool screensaver = screensaverKind();
    AlbumFileRequest request;
    request.project = model_.PackedProject(screensaver);
    request.workFolder = CAppFolders().GetWorkFolder();
    request.withPassword = model_.passwordOption() && !screensaver;
    request.withMusic = !request.project.musicPath.isEmpty();
    if (const auto refused =
            CheckAlbumFileCount(model_.pictureCount(), request.withPassword, request.withMusic)) {
        Report(*refused);
        return;
    }
    request.outputPath = ChooseAlbumFile(screensaver, recent);
    if (request.outputPath.isEmpty())
        return;
    recent.SetAlbumFolderFromPath(request.outputPath);
    if (screensaver && ScreensaverName(request.outputPath).size() > kLongestScreensaverName) {
        Report(albummessages::kScreensaverNameTooLong);
        return;
    }

    std::optional<WaitCursor> wait(std::in_place);
    const AlbumCreated created = CreateAlbumFile(request, [this] { return AskPassword(); });
    Report(created.message);
    // The Email dialog and the wizard are the user's to work, without the
    // wait cursor.
    wait.reset();
    if (!created.written)
        return;
    if (model_.emailOption())
        EmailAlbum(request.outputPath);
    if (model_.burnOption())
        BurnAlbum(request.outputPath);
}

QString CCreateAlbumDlg::ChooseAlbumFile(bool screensaver, const CRecentFolders& recent) {
    if (!screensaver) {
        return host::ui::pickSaveFile(QStringLiteral("Create Picture Album"),
                                      QStringLiteral("Picture Album (*.exe)|*.exe||"),
                                      recent.GetAlbumFolder(), QString());
    }
    const auto systemFolder = KnownSystemFolderFor(windowsVersion_);
    if (!systemFolder) {
        Report(albummessages::kWindowsNotRecognized);
        return QString();
    }
    // The picker gives a name typed without ".exe" or ".scr" its extension
    // and asks before the album replaces what that name holds.
    return host::ui::pickSaveFile(QStringLiteral("Create Screensaver - Do NOT change this folder"),
                                  QStringLiteral("Screensaver (*.scr)|*.scr||"), *systemFolder,
                                  QString());
}

PasswordAnswer CCreateAlbumDlg::AskPassword() {
    CEnterPasswordDlg password(this);
    password.SetWatchedFolder(watchedFolder_);
    if (password.DoModal() == host::ui::IDOK)
        return {PasswordAnswer::Entered, password.GetPassword()};
    if (password.closedByRemoval)
        return {PasswordAnswer::DriveRemoved, QString()};
    return {};
}

void CCreateAlbumDlg::EmailAlbum(const QString& albumPath) {
    const ZipResult zipped = ZipAlbum(albumPath);
    if (zipped == ZipResult::Failed)
        Report(albummessages::kCannotZip);
    else if (zipped == ZipResult::Written && !EmailZip(albumPath))
        Report(kUnableToSendEmail);
}

ZipResult CCreateAlbumDlg::ZipAlbum(const QString& albumPath) {
    return ZipAlbumFile(albumPath, [](const QString& zipPath) {
        return AskQuestion(ShownName(GetFileNamePart(zipPath)) +
                           QStringLiteral(" already exists.\nDo you want to replace it?    "));
    });
}

bool CCreateAlbumDlg::EmailZip(const QString& albumPath) {
    const QString zipPath = AlbumZipPath(albumPath);
    CEmailDlg dialog(this);
    dialog.SetAttachmentName(GetFileNamePart(zipPath));
    dialog.SetAttachmentPath(zipPath);
    if (dialog.DoModal() != host::ui::IDOK)
        return true;
    return SendEmail(dialog.GetRecipients(), dialog.GetSubject(), dialog.GetMessageText(), zipPath);
}

void CCreateAlbumDlg::BurnAlbum(const QString& albumPath) {
    const QString burnFolder = CAppFolders().GetBurnFolder();
    EmptyFolder(burnFolder);
    const QString copy = burnFolder + albumPath.section(u'\\', -1);
    if (files::copyFile(albumPath, copy, files::CopyMode::Overwrite).ok())
        BurnFolderWithWizard(this, burnFolder, DiscFolder::PictureAlbum);
    else
        ReportSame(QStringLiteral("Unable to add: ") + albumPath);
}

void CCreateAlbumDlg::EmptyFolder(const QString& folder) {
    EmptyBurnFolder(folder);
}
