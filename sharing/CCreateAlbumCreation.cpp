// The album builder's Create: the album or screensaver file, its password
// and the screensaver it may become.

#include "AlbumCreation.h"
#include "AlbumPassword.h"
#include "BurnFolder.h"
#include "CAppFolders.h"
#include "CCdDvdWizardDlg.h"
#include "CCreateAlbumDlg.h"
#include "CEmailDlg.h"
#include "CEnterPasswordDlg.h"
#include "CRecentFolders.h"
#include "CSfxWriter.h"
#include "EmailSending.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "ShownNames.h"
#include "SystemFolder.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "files/StreamFiles.h"
#include "files/TextFile.h"
#include "gfx/PictureFile.h"
#include "system/Screensaver.h"
#include "system/System.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <optional>

namespace files = host::files;

namespace {

// Where the project file packed into an album is written from the album as
// it stands, so the album never carries a stale project and the user's own
// saved project is left as it was.
QString stagingParent() {
    return host::system::tempPath();
}

} // namespace

void CCreateAlbumDlg::OnOK() {
    TakeValues();
    // The title names files: one with a path's characters is never used.
    if (!ValidateAlbum() || !CheckTitleRule())
        return;
    if (modified_ && AskToSave())
        OnSave();
    CreateAlbum();
    ShowValues();
}

void CCreateAlbumDlg::CreateAlbum() {
    const QString work = CAppFolders().GetWorkFolder();
    CRecentFolders recent;
    // The kind the album is made as is the one the builder shows, the same
    // one the packed project file says.
    const bool screensaver = kindBox_->currentIndex() == 1;
    const bool withPassword = passwordOption_ && !screensaver;
    const bool withMusic = !project_.musicPath.isEmpty() && !screensaver;

    const int fileCount =
        int(project_.pictures.size()) + 2 + (withPassword ? 1 : 0) + (withMusic ? 1 : 0);
    if (fileCount > kMostAlbumFiles) {
        Report(QStringLiteral("Your album has too many pictures.<p>An album holds at most %1 "
                              "files: its pictures, its music and %2 files of its own.")
                   .arg(kMostAlbumFiles)
                   .arg(fileCount - int(project_.pictures.size()) - (withMusic ? 1 : 0)),
               QStringLiteral("Your album has too many pictures.    "));
        recent.Save().ignore(host::Because::BestEffort);
        return;
    }

    QString title, filter, folder;
    if (screensaver) {
        const auto systemFolder = KnownSystemFolderFor(windowsVersion_);
        if (!systemFolder) {
            Report(QStringLiteral("Your version of Windows was not recognized.<p>(We support "
                                  "Windows 95, 98, 98SE, NT, 2000 and XP)"),
                   QStringLiteral("Your version of Windows was not recognized.   \n(We support "
                                  "Windows 95, 98, 98SE, NT, 2000 and XP)   "));
            recent.Save().ignore(host::Because::BestEffort);
            return;
        }
        title = QStringLiteral("Create Screensaver - Do NOT change this folder");
        filter = QStringLiteral("Screensaver (*.scr)|*.scr||");
        folder = *systemFolder;
    } else {
        title = QStringLiteral("Create Picture Album");
        filter = QStringLiteral("Picture Album (*.exe)|*.exe||");
        folder = recent.GetAlbumFolder();
    }
    // The picker gives a name typed without ".exe" or ".scr" its extension
    // and asks before the album replaces what that name holds.
    const QString output = host::ui::pickSaveFile(title, filter, folder, QString());
    if (output.isEmpty()) {
        recent.Save().ignore(host::Because::BestEffort);
        return;
    }
    recent.SetAlbumFolderFromPath(output);
    if (screensaver && ScreensaverName(output).size() > kLongestScreensaverName) {
        Report(QStringLiteral("Your screensaver name should be 25 characters or less.<p>"
                              "(Necessary to work properly on all versions of Windows.)"),
               QStringLiteral("Your screensaver name should be 25 characters or less.   \n"
                              "(Necessary to work properly on all versions of Windows.)   "));
        recent.Save().ignore(host::Because::BestEffort);
        return;
    }

    std::optional<WaitCursor> wait(std::in_place);
    const QString unable = screensaver ? QStringLiteral("Unable to create your Screensaver.")
                                       : QStringLiteral("Unable to create your Picture Album.");

    // The project as the builder shows it, in a folder of its own.
    AlbumProject packed = project_;
    packed.screensaver = screensaver;
    if (screensaver) {
        packed.musicPath.clear();
        packed.autoPlay = false;
        packed.durationIndex = -1;
    }
    const QString projectName = project_.title + QStringLiteral(".paf");
    const host::Result<QString> stagingFolder =
        files::createPrivateFolder(stagingParent(), QStringLiteral("album-"));
    const QString staging = stagingFolder.value_or({});
    bool staged = stagingFolder.ok();
    const QString projectPath = staging + u'\\' + projectName;
    staged = staged && ::WriteProjectFile(projectPath, packed, [](const QString& path) {
                           return host::gfx::pictureSize(path);
                       }).ok();
    const auto cleanUp = [&] {
        if (staging.isEmpty())
            return;
        files::deleteFile(projectPath).ignore(host::Because::CleanUp);
        files::removeFolder(staging).ignore(host::Because::CleanUp);
    };
    if (!staged) {
        cleanUp();
        Report(unable, unable + QStringLiteral("    "));
        recent.Save().ignore(host::Because::BestEffort);
        return;
    }
    // Without album.ini the player finds no project, and so no picture.
    if (!WriteAlbumIni(work + projectName)) {
        cleanUp();
        Report(unable, unable + QStringLiteral("    "));
        recent.Save().ignore(host::Because::BestEffort);
        return;
    }
    const QString albumIni = work + QStringLiteral("album.ini");

    QString passwordIni;
    if (withPassword) {
        CEnterPasswordDlg password(this);
        password.SetWatchedFolder(watchedFolder_);
        const int answer = password.DoModal();
        if (answer == host::ui::IDOK) {
            const QString record = MakePasswordRecord(password.GetPassword());
            passwordIni = work + QStringLiteral("password.ini");
            if (record.isEmpty() || !WritePasswordIni(record, passwordIni)) {
                cleanUp();
                Report(unable + QStringLiteral("<p>Its password could not be recorded."),
                       unable + QStringLiteral("   \nIts password could not be recorded.    "));
                recent.Save().ignore(host::Because::BestEffort);
                return;
            }
        } else if (password.closedByRemoval) {
            cleanUp();
            Report(unable + QStringLiteral("<p>The drive was removed."),
                   unable + QStringLiteral("   \nThe drive was removed.    "));
            recent.Save().ignore(host::Because::BestEffort);
            return;
        }
    }

    QStringList pictures;
    for (const AlbumPicture& picture : project_.pictures)
        pictures.append(picture.currentPath);
    // The pictures go in under the names the packed project gives them.
    const QStringList names = AlbumEntryNames(project_.pictures);
    const QStringList order = AlbumFileOrder(pictures, albumIni, projectPath, passwordIni,
                                             withMusic ? project_.musicPath : QString());
    CSfxWriter writer;
    writer.Reset();
    for (qsizetype i = 0; i < order.size(); ++i) {
        const QString name = i < names.size() ? names[i] : order[i].section(u'\\', -1);
        if (writer.AddFile(order[i], name))
            continue;
        // An album without one of its files would be reported made and
        // play without it.
        cleanUp();
        const QString missing = QStringLiteral("Unable to add: ") + order[i];
        Report(unable + QStringLiteral("<p>") + HtmlEscape(missing),
               unable + QStringLiteral("    \n") + ShownName(missing));
        recent.Save().ignore(host::Because::BestEffort);
        return;
    }

    // The album is written beside its place and takes it only when whole, so
    // a failure never costs an album that was there before.
    files::setCurrentDirectory(work).ignore(host::Because::BestEffort);
    const QString partial = output + QStringLiteral(".partial");
    int result = writer.Create(CSfxWriter::playerResourceId, partial);
    if (result == CSfxWriter::Done && !files::replaceWithFile(partial, output).ok())
        result = CSfxWriter::CannotWrite;
    if (result != CSfxWriter::Done)
        files::deleteFile(partial).ignore(host::Because::CleanUp);
    cleanUp();

    if (result != CSfxWriter::Done) {
        Report(unable, unable + QStringLiteral("    "));
    } else if (!screensaver) {
        Report(QStringLiteral("Your Picture Album was created successfully."),
               QStringLiteral("Your Picture Album was created successfully.    "),
               host::ui::MessageIcon::Information);
    } else if (IsActiveScreensaverPath(output)) {
        ActivateScreensaver(output);
    } else {
        Report(QStringLiteral("Your Screensaver was created successfully."),
               QStringLiteral("Your Screensaver was created successfully.    "),
               host::ui::MessageIcon::Information);
    }
    // The Email dialog is the user's to fill in, without the wait cursor.
    wait.reset();
    if (result == CSfxWriter::Done && emailOption_) {
        const ZipResult zipped = ZipAlbum(output);
        if (zipped == ZipResult::Failed)
            Report(QStringLiteral("Unable to create your Zip File."),
                   QStringLiteral("Unable to create your Zip File.    "));
        else if (zipped == ZipResult::Written && !EmailZip(output))
            Report(QString::fromLatin1(kUnableToSendEmail.html),
                   QString::fromLatin1(kUnableToSendEmail.plain));
    }
    if (result == CSfxWriter::Done && burnOption_) {
        const QString burnFolder = CAppFolders().GetBurnFolder();
        EmptyFolder(burnFolder);
        const QString copy = burnFolder + output.section(u'\\', -1);
        if (files::copyFile(output, copy, files::CopyMode::Overwrite).ok()) {
            BurnFolderWithWizard(this, burnFolder, DiscFolder::PictureAlbum);
        } else {
            ReportSame(QStringLiteral("Unable to add: ") + output);
        }
    }
    recent.Save().ignore(host::Because::BestEffort);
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

void CCreateAlbumDlg::ActivateScreensaver(const QString& path) {
    const host::Result<QString> shortPath = host::system::shortPathName(path);
    const bool active =
        shortPath &&
        host::system::writeProfileString(QStringLiteral("boot"), QStringLiteral("SCRNSAVE.EXE"),
                                         *shortPath, QStringLiteral("system.ini"))
            .ok() &&
        host::system::setScreenSaverActive(true).ok();
    if (active)
        Report(QStringLiteral("Your Screensaver was created successfully.<p>It was also set as "
                              "your active screensaver."),
               QStringLiteral("Your Screensaver was created successfully.    \nIt was also set "
                              "as your active screensaver."),
               host::ui::MessageIcon::Information);
    else
        Report(QStringLiteral("Your Screensaver was created successfully."),
               QStringLiteral("Your Screensaver was created successfully.    "),
               host::ui::MessageIcon::Information);
}

QString CCreateAlbumDlg::MakePasswordRecord(const QString& password) {
    return makePasswordRecord(password);
}

bool CCreateAlbumDlg::WritePasswordIni(const QString& record, const QString& path) {
    return files::replaceFile(path, record.toLatin1()).ok();
}

void CCreateAlbumDlg::EmptyFolder(const QString& folder) {
    EmptyBurnFolder(folder);
}
