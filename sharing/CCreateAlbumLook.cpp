// The album builder's captions, text options, music, kind, auto play and
// options, and its look with the preview pages that show it.

#include "AlbumMessages.h"
#include "AlbumPages.h"
#include "CAppFolders.h"
#include "CCreateAlbumDlg.h"
#include "CTextOptionsDlg.h"
#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PathParts.h"
#include "TextOptions.h"
#include "WindowsVersionName.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace files = host::files;

namespace {

QString workFolder() {
    return CAppFolders().GetWorkFolder();
}

QString musicFolderFor(const QString& version) {
    const host::system::WindowsVersionRow* row = WindowsVersionRowOf(version);
    if (!row || !*row->windowsFolder)
        return QString();
    return QLatin1String(row->windowsFolder) + QStringLiteral("Media\\");
}

} // namespace

// ---- Captions and text options ----------------------------------------------

void CCreateAlbumDlg::OnDescriptionTick() {
    // The handlers of this window keep one order: TakeValues first, then the change to the model,
    // then ShowValues where the window has to follow.
    TakeValues();
    model_.SetDescriptionMode(descriptionTick_->isChecked());
    ShowValues();
}

void CCreateAlbumDlg::OnAddDescription() {
    TakeValues();
    // A refusal comes back as a message. It is reported and the handler ends before the preview
    // and the values are refreshed.
    if (const auto refused = model_.AddDescription()) {
        Report(*refused);
        return;
    }
    ShowPreview();
    ShowValues();
}

void CCreateAlbumDlg::OnDeleteDescription() {
    TakeValues();
    if (const auto refused = model_.DeleteDescription()) {
        Report(*refused);
        return;
    }
    ShowValues();
    ShowPreview();
}

// The style goes to the model whether or not the file opened; without a file it is whatever
// ReadTextOptions left in the fresh CaptionStyle. The return value tells the caller only if the
// file was opened.
bool CCreateAlbumDlg::LoadTextOptions() {
    CaptionStyle read;
    const bool opened = ReadTextOptions(workFolder() + kTextOptionsFileName, &read);
    model_.StartStyle(read);
    return opened;
}

void CCreateAlbumDlg::OnTextOptions() {
    TakeValues();
    CTextOptionsDlg options;
    options.SetWatchedFolder(watchedFolder_);
    options.albumNote = 1;
    // Only OK hands the new style to the model and redraws the preview. ShowValues runs after a
    // cancel too.
    if (options.DoModal() == host::ui::IDOK) {
        model_.SetStyle(options.style());
        ShowPreview();
    }
    ShowValues();
}

// ---- Music, kind, auto play, options -------------------------------------------

void CCreateAlbumDlg::OnMusicTick() {
    TakeValues();
    model_.SetMusicOption(musicTick_->isChecked());
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnAddMusic() {
    TakeValues();
    const QStringList chosen = host::ui::pickOpenFiles(
        QStringLiteral("Select Music"),
        QStringLiteral("Music (*.mid)|*.mid|Music (*.wav)|*.wav|Music (*.au)|*.au||"),
        musicFolderFor(windowsVersion_), false);
    // value(0) of an empty list is an empty string, so a cancelled picker still reaches
    // ChooseMusic, with an empty path. Only the size text is left alone in that case.
    model_.ChooseMusic(chosen.value(0));
    if (!chosen.isEmpty())
        UpdateSizeText();
    // The current directory is set to the work folder after the picker, whether or not a file was
    // chosen. A failure here is ignored and the choice stands.
    files::setCurrentDirectory(workFolder()).ignore(host::Because::BestEffort);
    ShowValues();
}

void CCreateAlbumDlg::OnDeleteMusic() {
    TakeValues();
    model_.DeleteMusic();
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnKindChange() {
    TakeValues();
    // One change of kind can bring several messages. Each is reported before the size and the
    // controls are refreshed.
    for (const MessageText& told : model_.ChangeKind(screensaverKind()))
        Report(told);
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnAutoPlayTick() {
    TakeValues();
    model_.SetAutoPlay(autoPlayTick_->isChecked());
    // The test reads the model and not the tick box, so the durations are filled in only if the
    // model has auto play on after the call. The first duration is then selected.
    if (model_.project().autoPlay) {
        FillDurationBox();
        durationBox_->setCurrentIndex(0);
    }
    ShowValues();
}

void CCreateAlbumDlg::OnDurationChange() {
    TakeValues();
    model_.ChangeDuration();
}

void CCreateAlbumDlg::OnPasswordTick() {
    TakeValues();
    model_.SetPasswordOption(passwordTick_->isChecked());
}

void CCreateAlbumDlg::OnEmailTick() {
    TakeValues();
    model_.SetEmailOption(emailTick_->isChecked());
}

void CCreateAlbumDlg::OnBurnTick() {
    TakeValues();
    model_.SetBurnOption(burnTick_->isChecked());
}

// ---- Look and the preview pages ------------------------------------------------

void CCreateAlbumDlg::OnEffectChange() {
    TakeValues();
    // A false result ends the handler with nothing redrawn. The lines below use current() without
    // a test, so SetEffect may return true only while there is a current picture.
    if (!model_.SetEffect(effectBox_->currentIndex()))
        return;
    const QString infoPage = workFolder() + kPictureInfoPageName;
    WritePictureInfoPage(infoPage, model_.current()->currentPath);
    preview_->Navigate(infoPage);
    // ShowPreview comes before the effects page because that page is given the path of the preview
    // page, which has to be written by then. The effects page is the last one the browser is sent
    // to.
    ShowPreview();
    WriteEffectsPage();
}

void CCreateAlbumDlg::OnColorChange() {
    TakeValues();
    if (!model_.SetColor(colorBox_->currentIndex()))
        return;
    // The picture information goes into the preview page's own file here. ShowPreview then writes
    // the real preview over the same file and navigates to it again. As with the effect, SetColor
    // may return true only while a picture is current.
    const QString page = workFolder() + kPreviewPageName;
    WritePictureInfoPage(page, model_.current()->currentPath);
    preview_->Navigate(page);
    ShowPreview();
}

// Does nothing without a current picture and shows no message, unlike ShowPreview, which tells the
// user to select one.
void CCreateAlbumDlg::ShowCurrentCaption() {
    if (!model_.current())
        return;
    model_.ShowCurrentCaption();
    descriptionEdit_->setText(model_.descriptionText());
    ApplyControlStates();
}

void CCreateAlbumDlg::ShowPreview() {
    if (!model_.current()) {
        Report(albummessages::kSelectPicture);
        return;
    }
    // The caption is brought up to date first, because the page below is built from the same
    // descriptionText.
    ShowCurrentCaption();
    const AlbumPicture& picture = *model_.current();
    PreviewPicture shown;
    shown.path = picture.currentPath;
    shown.opens = files::opensForReading(picture.currentPath);
    // The size is read only from a file that opens. A picture that does not open still gets a
    // page, with opens false and the size left at its default.
    if (shown.opens)
        shown.size = host::gfx::pictureSize(picture.currentPath);
    const QString page = workFolder() + kPreviewPageName;
    // If the page cannot be written, the user is told to free some space and the browser stays on
    // the page it had.
    if (!WriteGeneratedPage(page,
                            PreviewPageText(model_.project(), shown, model_.descriptionText()))
             .ok()) {
        Report(kFreeSomeSpace);
        return;
    }
    preview_->Navigate(page);
}

void CCreateAlbumDlg::ShowBlankPreview() {
    const QString page = workFolder() + kPreviewPageName;
    // The browser moves only to a page that was written; a failed write leaves the old page up
    // without a message.
    if (WriteGeneratedPage(page, BlankPreviewText()).ok())
        preview_->Navigate(page);
}

void CCreateAlbumDlg::WritePictureInfoPage(const QString& pagePath, const QString& picturePath) {
    const AlbumProject& project = model_.project();
    WriteGeneratedPage(pagePath,
                       PictureInfoPageText(picturePath, project.color, project.effectName))
        .ignore(host::Because::PageOnlyShown);
}

void CCreateAlbumDlg::WriteEffectsPage() {
    const QString page = workFolder() + kEffectsPageName;
    if (WriteGeneratedPage(page,
                           EffectsPageText(workFolder() + kPreviewPageName, model_.project().color))
            .ok())
        preview_->Navigate(page);
}

void CCreateAlbumDlg::ShowResizeFailures(const QStringList& failedPaths) {
    QStringList names;
    // Only the file names are listed: C:\Pics\a.jpg is shown as a.jpg.
    for (const QString& path : failedPaths)
        names.append(GetFileNamePart(path));
    ShowFailedResizeList(names);
}
