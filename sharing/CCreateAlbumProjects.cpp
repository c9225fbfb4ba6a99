// The album builder's projects: Save, Open and Delete of the project file,
// and the close of the window.

#include "AlbumPages.h"
#include "CAppFolders.h"
#include "CCreateAlbumDlg.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "PageTables.h"
#include "ShownNames.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "gfx/PictureFile.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace files = host::files;

QString CCreateAlbumDlg::ProjectPath() const {
    return CAppFolders().GetWorkFolder() + project_.title + QStringLiteral(".paf");
}

host::Status CCreateAlbumDlg::WriteProjectFile(const QString& path) {
    return ::WriteProjectFile(path, project_,
                              [](const QString& file) { return host::gfx::pictureSize(file); });
}

bool CCreateAlbumDlg::CheckTitleRule() {
    if (IsTitleValid())
        return true;
    Report(QStringLiteral("Please use only letters and numbers in the title."),
           QStringLiteral("Please use only letters and numbers in the title.    "));
    return false;
}

void CCreateAlbumDlg::OnSave() {
    TakeValues();
    if (!CheckTitleRule() || !ValidateAlbum())
        return;
    const QString path = ProjectPath();
    project_.screensaver = kindBox_->currentIndex() == 1;
    // A save that did not happen says so, and why.
    if (const host::Status written = WriteProjectFile(path); !written.ok()) {
        const QString reason = written.text().trimmed();
        Report(QStringLiteral("Unable to save your album.<p>") + HtmlEscape(reason),
               QStringLiteral("Unable to save your album.    \n") + reason);
        return;
    }
    Report(QStringLiteral("Your album was saved successfully."),
           QStringLiteral("Your album was saved successfully.    "),
           host::ui::MessageIcon::Information);
    projectDeletable_ = true;
    modified_ = false;
    ShowValues();
}

bool CCreateAlbumDlg::AskToSave() {
    return AskQuestion(QStringLiteral("Do you want to save this album?   "));
}

QString CCreateAlbumDlg::ChooseProjectFile() {
    const QStringList chosen = host::ui::pickOpenFiles(
        QStringLiteral("Select Album"), QStringLiteral("Picture Album (*.paf)|*.paf||"),
        CAppFolders().GetWorkFolder(), false);
    return chosen.isEmpty() ? QString() : chosen.first();
}

void CCreateAlbumDlg::OnOpen() {
    TakeValues();
    if (modified_ && AskToSave())
        OnSave();
    const QString path = ChooseProjectFile();
    if (!path.isEmpty())
        LoadProject(path);
    UpdateSizeText();
    ApplyControlStates();
}

void CCreateAlbumDlg::LoadProject(const QString& path) {
    TakeValues();
    if (path.isEmpty())
        return;
    std::optional<AlbumProject> opened = ReadProjectFile(path);
    if (!opened) {
        // A file no album project reaches is refused unread; the user is told.
        if (files::lineFileStatus(path).code() == host::ERROR_FILE_TOO_LARGE)
            Report(QStringLiteral("Unable to open this album.<p>The file is too large to be an "
                                  "album project."),
                   QStringLiteral("Unable to open this album.   \nThe file is too large to be an "
                                  "album project.    "));
        return;
    }
    // A shared project may name anything: it gets no picture that Add would
    // have refused, and the user hears once of those left out.
    const QStringList refused = KeepAddablePictures(&opened->pictures);
    // The copies made for the album that is closed now are nobody's any more.
    DeleteBuilderCopies();
    project_ = *opened;
    descriptionText_.clear();
    passwordOption_ = false;
    currentIndex_ = project_.pictures.isEmpty() ? -1 : 0;
    FillPictureList();
    SelectCurrentItem();
    ShowOpenedAlbum();
    if (!refused.isEmpty())
        ReportLeftOut(refused);
}

void CCreateAlbumDlg::ReportLeftOut(const QStringList& refused) {
    constexpr int kNamed = 5;
    QStringList named = refused.mid(0, kNamed);
    if (refused.size() > kNamed)
        named.append(QStringLiteral("(and %1 more)").arg(refused.size() - kNamed));
    QStringList escaped;
    for (const QString& line : named)
        escaped.append(HtmlEscape(line));
    Report(QStringLiteral("Some pictures of this album were left out:<p>") +
               escaped.join(QStringLiteral("<br>")),
           QStringLiteral("Some pictures of this album were left out:    \n") +
               ShownName(named.join(u'\n')));
}

void CCreateAlbumDlg::ShowOpenedAlbum() {
    if (project_.screensaver) {
        kindBox_->setCurrentIndex(1);
        project_.musicPath.clear();
        musicOption_ = false;
        project_.autoPlay = false;
        project_.durationIndex = -1;
    } else {
        kindBox_->setCurrentIndex(0);
        musicOption_ = !project_.musicPath.isEmpty();
        if (project_.autoPlay) {
            FillDurationBox();
            durationBox_->setCurrentIndex(project_.durationIndex);
        }
    }
    passwordOption_ = false;
    descriptionMode_ = std::any_of(project_.pictures.begin(), project_.pictures.end(),
                                   [](const AlbumPicture& p) { return !p.caption.isEmpty(); });
    descriptionText_ = descriptionMode_ ? project_.pictures.first().caption : QString();
    projectDeletable_ = !project_.title.isEmpty();
    FillEffectBox();
    if (project_.color.isEmpty())
        project_.color = QStringLiteral("white");
    FillColorBox();
    ShowValues();
    if (project_.pictures.isEmpty())
        ShowBlankPreview();
    else
        ShowPreview();
}

void CCreateAlbumDlg::OnDelete() {
    TakeValues();
    // The title names the file to delete: one that is not a plain name
    // ("..\\..\\My Documents\\victim") never reaches a path.
    if (!CheckTitleRule())
        return;
    const QString path = ProjectPath();
    if (files::opensForReading(path) && !files::deleteFile(path).ok())
        Report(QStringLiteral("Unable to delete.<p>File is in use."),
               QStringLiteral("Unable to delete.   \nFile is in use.    "));
    DeleteBuilderCopies();
    const CaptionStyle style = project_.style;
    project_ = AlbumProject();
    project_.style = style;
    pictureList_->clear();
    descriptionText_.clear();
    descriptionMode_ = musicOption_ = passwordOption_ = emailOption_ = burnOption_ = false;
    currentIndex_ = -1;
    projectDeletable_ = false;
    ShowEmptyAlbum();
    modified_ = false;
}

void CCreateAlbumDlg::ShowEmptyAlbum() {
    colorBox_->setCurrentIndex(ColorIndexFromName(project_.color));
    effectBox_->setCurrentIndex(project_.effectNumber);
    UpdateSizeText();
    ShowValues();
    ShowBlankPreview();
}

bool CCreateAlbumDlg::WriteAlbumIni(const QString& projectPath) {
    if (projectPath.isEmpty())
        return false;
    const QString path = CAppFolders().GetWorkFolder() + QStringLiteral("album.ini");
    return files::replaceFile(path, AlbumIniText(projectPath).toUtf8()).ok();
}

void CCreateAlbumDlg::OnCancel() {
    TakeValues();
    if (modified_ && AskToSave())
        OnSave();
    DeleteBuilderCopies();
    project_.pictures.clear();
    pictureList_->clear();
    EndDialog(host::ui::IDCANCEL);
}

void CCreateAlbumDlg::OnWatchedVolumeRemoved() {
    modified_ = false;
    OnCancel();
}
