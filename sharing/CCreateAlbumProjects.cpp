// The album builder's projects: Save, Open and Delete of the project file,
// and the close of the window.

#include "AlbumMessages.h"
#include "CAppFolders.h"
#include "CCreateAlbumDlg.h"
#include "HtmlEscape.h"
#include "PageTables.h"
#include "ShownNames.h"
#include "files/Files.h"
#include "files/TextFile.h"
#include "gfx/PictureFile.h"
#include "ui/MessageBox.h"

#include <QComboBox>
#include <QTreeWidget>

namespace files = host::files;

// The title goes into the path as it is: Summer becomes Summer.paf in the work folder. Save and
// Delete therefore call CheckTitleRule before they ask for the path.
QString CCreateAlbumDlg::ProjectPath() const {
    return CAppFolders().GetWorkFolder() + model_.project().title + QStringLiteral(".paf");
}

// Shows the message itself, so a caller only has to stop when this returns false.
bool CCreateAlbumDlg::CheckTitleRule() {
    if (IsTitleValid(model_.project().title))
        return true;
    Report(albummessages::kTitleCharacters);
    return false;
}

void CCreateAlbumDlg::OnSave() {
    TakeValues();
    // The title is checked first; ValidateAlbum runs only once the title has passed.
    if (!CheckTitleRule() || !ValidateAlbum())
        return;
    const QString path = ProjectPath();
    // The kind is stored before WriteProjectFile is handed the project. The writer gets the
    // picture sizes through the callback.
    model_.SetSavedKind(screensaverKind());
    const host::Status written = WriteProjectFile(
        path, model_.project(), [](const QString& file) { return host::gfx::pictureSize(file); });
    // A save that did not happen says so, and why.
    if (!written.ok()) {
        const QString reason = written.text().trimmed();
        // The message has two forms: the first is HTML and needs the reason escaped, the second is
        // plain text and takes it as it is.
        ReportMessage(QStringLiteral("Unable to save your album.<p>") + HtmlEscape(reason),
                      QStringLiteral("Unable to save your album.    \n") + reason);
        return;
    }
    Report(albummessages::kSaved, host::ui::MessageIcon::Information);
    // Reached only after a successful write; every earlier return leaves the model without being
    // told of a save.
    model_.Saved();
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
    if (model_.isModified() && AskToSave())
        OnSave();
    const QString path = ChooseProjectFile();
    // A cancelled picker gives an empty path, and the open album then stays. The two refreshes
    // below run in either case.
    if (!path.isEmpty())
        LoadProject(path);
    UpdateSizeText();
    ApplyControlStates();
}

void CCreateAlbumDlg::LoadProject(const QString& path) {
    TakeValues();
    if (path.isEmpty())
        return;
    // The file is read in full before the model is touched, so a file that cannot be read leaves
    // the album in the window as it was.
    std::optional<AlbumProject> opened = ReadProjectFile(path);
    if (!opened) {
        // A file no album project reaches is refused unread; the user is told.
        if (files::lineFileStatus(path).code() == host::ERROR_FILE_TOO_LARGE)
            Report(albummessages::kTooLargeToOpen);
        return;
    }
    // The user hears once of the pictures left out.
    const QStringList refused = model_.Open(*std::move(opened));
    // The list is filled from the opened album before the highlight is set, and the window shows
    // the album before the message about left out pictures appears.
    FillPictureList();
    SelectCurrentItem();
    ShowOpenedAlbum();
    if (!refused.isEmpty())
        ReportLeftOut(refused);
}

// Names at most five pictures and counts the rest: eight refusals give five lines and (and 3
// more), while five give just their five lines.
void CCreateAlbumDlg::ReportLeftOut(const QStringList& refused) {
    constexpr int kNamed = 5;
    QStringList named = refused.mid(0, kNamed);
    if (refused.size() > kNamed)
        named.append(QStringLiteral("(and %1 more)").arg(refused.size() - kNamed));
    QStringList escaped;
    // Each line is escaped before the lines are joined, so the br tags between them stay tags.
    for (const QString& line : named)
        escaped.append(HtmlEscape(line));
    ReportMessage(QStringLiteral("Some pictures of this album were left out:<p>") +
                      escaped.join(QStringLiteral("<br>")),
                  QStringLiteral("Some pictures of this album were left out:    \n") +
                      ShownName(named.join(u'\n')));
}

void CCreateAlbumDlg::ShowOpenedAlbum() {
    model_.ShowOpened();
    const AlbumProject& project = model_.project();
    kindBox_->setCurrentIndex(project.screensaver ? 1 : 0);
    if (project.autoPlay) {
        // The box needs its rows before the saved index can be selected in it.
        FillDurationBox();
        durationBox_->setCurrentIndex(project.durationIndex);
    }
    FillEffectBox();
    FillColorBox();
    ShowValues();
    // An album without pictures gets the blank page, because ShowPreview without a current picture
    // would only ask the user to select one.
    if (project.pictures.isEmpty())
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
    // An album that was never saved has no file, so the delete is tried, and its failure reported,
    // only when the path opens.
    if (files::opensForReading(path) && !files::deleteFile(path).ok())
        Report(albummessages::kCannotDelete);
    model_.Empty();
    pictureList_->clear();
    ShowEmptyAlbum();
}

// Sets the boxes from the model's color and effect, so OnDelete calls it only after the model was
// emptied.
void CCreateAlbumDlg::ShowEmptyAlbum() {
    colorBox_->setCurrentIndex(ColorIndexFromName(model_.project().color));
    effectBox_->setCurrentIndex(model_.project().effectNumber);
    UpdateSizeText();
    ShowValues();
    ShowBlankPreview();
}

void CCreateAlbumDlg::OnCancel() {
    TakeValues();
    // The question is asked only when the album was modified. The model is closed and the list
    // cleared after any save, since OnSave still needs the project.
    if (model_.isModified() && AskToSave())
        OnSave();
    model_.Close();
    pictureList_->clear();
    EndDialog(host::ui::IDCANCEL);
}

void CCreateAlbumDlg::OnWatchedVolumeRemoved() {
    // With the modified mark cleared, OnCancel is meant to close without asking to save, as the
    // watched volume is gone.
    model_.ClearModified();
    OnCancel();
}
