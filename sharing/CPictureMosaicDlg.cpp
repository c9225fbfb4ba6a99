/*
 * Runs the window in which a mosaic, a named list of picture paths, is put together, previewed,
 * saved, burned, printed or turned into an album. The list widget and pictures_ run in parallel,
 * and selected_ is an index into both, or -1 for none. Handlers that need the name start with
 * TakeValues, change the members, then bring buttons, preview and name box up to date. modified_
 * decides whether leaving the mosaic raises the save question, and savedPath_ holds the file the
 * list was last saved to or read from.
 */
#include "CPictureMosaicDlg.h"

#include "BurnFolder.h"
#include "CAppFolders.h"
#include "CCdDvdWizardDlg.h"
#include "CProgressPopupWnd.h"
#include "CRecentFolders.h"
#include "HtmlEscape.h"
#include "HtmlMessage.h"
#include "MosaicFile.h"
#include "MosaicRules.h"
#include "PathParts.h"
#include "PictureNames.h"
#include "PicturePathList.h"
#include "PicturePrinting.h"
#include "ShownNames.h"
#include "StorableNames.h"
#include "files/Files.h"
#include "gfx/PictureFile.h"
#include "gfx/Resampler.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"
#include "ui/TypedTextLimit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

namespace files = host::files;
using host::ui::placeControl;

namespace {

// Dropped paths longer than this are passed over without a message.
constexpr int kLongestDroppedName = 260;

// The push buttons and what each runs: two above the list and Help beside
// the name, then the row along the bottom.
struct ButtonRow {
    int id;
    const char* text;
    int x, y, width;
    // View runs OnOK and Close runs OnCancel, so these buttons end the dialog through its ordinary
    // overrides.
    void (CPictureMosaicDlg::*handler)();
};
const ButtonRow kButtons[] = {
    {CPictureMosaicDlg::IDC_HELP, "Help", 261, 7, 50, &CPictureMosaicDlg::OnHelp},
    {CPictureMosaicDlg::IDC_ADD_PICTURE, "Add Picture", 7, 26, 60,
     &CPictureMosaicDlg::OnAddPicture},
    {CPictureMosaicDlg::IDC_DELETE_PICTURE, "Delete Picture", 71, 26, 60,
     &CPictureMosaicDlg::OnDeletePicture},
    {CPictureMosaicDlg::IDC_VIEW, "View", 7, 236, 50, &CPictureMosaicDlg::OnOK},
    {CPictureMosaicDlg::IDC_OPEN, "Open", 61, 236, 50, &CPictureMosaicDlg::OnOpen},
    {CPictureMosaicDlg::IDC_DELETE, "Delete", 115, 236, 50, &CPictureMosaicDlg::OnDelete},
    {CPictureMosaicDlg::IDC_SAVE, "Save", 169, 236, 50, &CPictureMosaicDlg::OnSave},
    {CPictureMosaicDlg::IDC_BURN, "Burn", 223, 236, 50, &CPictureMosaicDlg::OnBurn},
    {CPictureMosaicDlg::IDC_ALBUM, "Album", 277, 236, 50, &CPictureMosaicDlg::OnAlbum},
    {CPictureMosaicDlg::IDC_PRINT_ALL, "Print All", 331, 236, 50, &CPictureMosaicDlg::OnPrintAll},
    {CPictureMosaicDlg::IDC_CLOSE, "Close", 523, 236, 50, &CPictureMosaicDlg::OnCancel},
};

QString workFolder() {
    return CAppFolders().GetWorkFolder();
}

// A message built of a path or a name, the same in both boxes.
void reportSame(const QString& text) {
    // The first text is read as HTML, so characters such as & and < in a file name must be escaped
    // there; the second is plain and takes the name as shown.
    ReportMessage(HtmlEscape(ShownName(text)), ShownName(text));
}

} // namespace

CPictureMosaicDlg::CPictureMosaicDlg(QWidget* parent) : CWatchingDialog(RemovalTest::Root, parent) {
    setWindowTitle(QStringLiteral("Picture Mosaics/DVD Slide Show"));
    setTemplateSize(580, 256);
    setFixedSize(size());
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    createControls();
}

CPictureMosaicDlg::~CPictureMosaicDlg() = default;

void CPictureMosaicDlg::createControls() {
    placeControl(new QLabel(QStringLiteral("Mosaic Name:"), this), -1, 7, 9, 46, 10);
    nameEdit_ = placeControl(new QLineEdit(this), IDC_NAME, 55, 7, 200, 14);
    // The name of a mosaic file opened stays whole, and Save refuses it.
    host::ui::limitTypedText(nameEdit_, kLongestTypedMosaicName);

    pictureList_ = placeControl(CreatePicturePathList(this), IDC_PICTURES, 7, 44, 343, 186);
    // Lets eventFilter see the arrow and Delete keys before the list handles them itself.
    pictureList_->installEventFilter(this);
    connect(pictureList_, &QTreeWidget::itemClicked, this, [this] { OnListClick(); });

    // The preview is painted by the window itself inside the group's frame.
    placeControl(new QGroupBox(QStringLiteral("Picture"), this), IDC_PICTURE_GROUP, 357, 14, 213,
                 216);

    for (const ButtonRow& row : kButtons) {
        auto* button = placeControl(new QPushButton(QString::fromLatin1(row.text), this), row.id,
                                    row.x, row.y, row.width, 14);
        // Qt would otherwise make a focused button the default one, and Enter would press it
        // instead of View.
        button->setAutoDefault(false);
        // The handler is copied into the lambda because row exists just for this turn of the loop.
        connect(button, &QPushButton::clicked, this,
                [this, handler = row.handler] { (this->*handler)(); });
    }
    control<QPushButton>(IDC_VIEW)->setDefault(true);
    setAcceptDrops(true);
}

// Shows whatever name and pictures the members already hold. The buttons start disabled, and
// UpdateButtons then sets them from the name, the number of pictures and the selection.
bool CPictureMosaicDlg::OnInitDialog() {
    FillPictureList();
    for (int id : {IDC_DELETE, IDC_DELETE_PICTURE, IDC_BURN, IDC_PRINT_ALL})
        control(id)->setEnabled(false);
    UpdateButtons();
    RepaintPreview();
    ShowValues();
    return true;
}

// Brings the typed name into name_. The checks, the project path and the button states read name_,
// not the box, so a handler that relies on the name calls this first.
void CPictureMosaicDlg::TakeValues() {
    name_ = nameEdit_->text();
}

void CPictureMosaicDlg::ShowValues() {
    // setText moves the cursor to the end and drops the undo history, so an unchanged name is left
    // alone.
    if (nameEdit_->text() != name_)
        nameEdit_->setText(name_);
}

// Rebuilds the rows in the order of pictures_, which keeps row n equal to pictures_[n]. It does
// not touch selected_; callers have to set that afterwards.
void CPictureMosaicDlg::FillPictureList() {
    pictureList_->clear();
    for (const QString& picture : pictures_)
        pictureList_->addTopLevelItem(new QTreeWidgetItem(QStringList{picture}));
}

// Adds to the end of both the list and the widget, so their indexes stay equal. Checking for
// duplicates is left to the caller.
void CPictureMosaicDlg::AppendPicture(const QString& path) {
    pictures_.append(path);
    pictureList_->addTopLevelItem(new QTreeWidgetItem(QStringList{path}));
}

// Sets the member and the highlighted row together; -1 clears the highlight. Selecting from code
// does not raise itemClicked, so OnListClick does not run and the caller must update the buttons
// and the preview.
void CPictureMosaicDlg::SelectRow(int row) {
    selected_ = row;
    if (row >= 0 && row < pictureList_->topLevelItemCount())
        pictureList_->setCurrentItem(pictureList_->topLevelItem(row));
    else
        pictureList_->clearSelection();
}

void CPictureMosaicDlg::UpdateButtons() {
    const MosaicButtonStates states =
        MosaicButtonsFor(name_.isEmpty(), int(pictures_.size()), selected_ >= 0);
    applyEnabling(control(IDC_DELETE), states.deleteProject);
    applyEnabling(control(IDC_DELETE_PICTURE), states.deletePicture);
    applyEnabling(control(IDC_BURN), states.burn);
    applyEnabling(control(IDC_PRINT_ALL), states.printAll);
}

// ---- The list ---------------------------------------------------------------

void CPictureMosaicDlg::OnAddPicture() {
    TakeValues();
    {
        // folder.ini is written as this goes.
        CRecentFolders recent;
        const QStringList chosen =
            host::ui::pickOpenFiles(QStringLiteral("Select Picture"), PicturePickerFilter(),
                                    recent.GetPictureFolder(), true);
        for (const QString& path : chosen) {
            // Kept on a line of the project file, a path must fit on one.
            if (!AcceptChosenPath(path))
                continue;
            // Done before the duplicate check, so a picture already in the mosaic still makes its
            // folder the remembered one.
            recent.SetPictureFolderFromPath(path);
            if (IsPictureInMosaic(pictures_, path))
                reportSame(path + QStringLiteral(" is already in this mosaic."));
            else
                AppendPicture(path);
        }
        // A mosaic holding exactly one picture gets it selected and previewed at once; with more,
        // the selection stays as it was.
        if (pictures_.size() == 1) {
            SelectRow(0);
            pictureList_->setFocus();
            RepaintPreview();
        }
        UpdateButtons();
        modified_ = true;
        // Points the current directory at the work folder once the picker is done, as OnOpen does;
        // failing to do so does not matter to the list.
        files::setCurrentDirectory(workFolder()).ignore(host::Because::BestEffort);
    }
    ShowValues();
}

// Takes the dropped files one by one: a refused file is reported or skipped and the rest still go
// in. Unlike the picker, a drop can bring files of other kinds, so the name is tested for a
// picture format here.
void CPictureMosaicDlg::OnDropFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (path.isEmpty() || path.size() > kLongestDroppedName)
            continue;
        if (IsPictureInMosaic(pictures_, path))
            reportSame(path + QStringLiteral(" is already in this mosaic."));
        else if (!IsPictureFileName(path))
            reportSame(GetFileNamePart(path) + QStringLiteral(" - file format is not supported."));
        else
            AppendPicture(path);
    }
    if (pictures_.size() == 1) {
        SelectRow(0);
        RepaintPreview();
    }
    UpdateButtons();
    modified_ = true;
}

void CPictureMosaicDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts a drag on the mere presence of URLs; unsuitable files are sorted out in OnDropFiles
    // after the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CPictureMosaicDlg::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    OnDropFiles(DroppedFilePaths(*event->mimeData()));
}

// Also reached through the Delete key. Removing row 2 of four leaves row 1 selected, and removing
// row 0 leaves the new row 0 selected.
void CPictureMosaicDlg::OnDeletePicture() {
    TakeValues();
    if (selected_ < 0 || selected_ >= pictures_.size())
        return;
    pictures_.removeAt(selected_);
    // takeTopLevelItem hands the item over to the caller, so it must be deleted here. The same
    // index was just removed from pictures_, and both removals are needed to keep the rows in
    // step.
    delete pictureList_->takeTopLevelItem(selected_);
    // The picture before the one removed, or the new first; none once empty.
    SelectRow(pictures_.isEmpty() ? -1 : std::max(0, selected_ - 1));
    if (pictures_.isEmpty()) {
        control(IDC_DELETE_PICTURE)->setEnabled(false);
        control(IDC_BURN)->setEnabled(false);
    }
    if (pictures_.size() < 2)
        control(IDC_PRINT_ALL)->setEnabled(false);
    pictureList_->setFocus();
    UpdateButtons();
    modified_ = true;
    RepaintPreview();
    ShowValues();
}

void CPictureMosaicDlg::OnListClick() {
    QTreeWidgetItem* item = pictureList_->currentItem();
    // The current item can be unselected, for example after a Ctrl+click; selected_ then keeps its
    // former row.
    if (item && item->isSelected())
        selected_ = pictureList_->indexOfTopLevelItem(item);
    UpdateButtons();
    RepaintPreview();
}

// Moves the selection by one row and stops at either end. With nothing selected, selected_ is -1,
// so Down goes to row 0 and Up does nothing.
void CPictureMosaicDlg::OnListKeyDown(int key) {
    if (key == Qt::Key_Delete) {
        OnDeletePicture();
        return;
    }
    if (key == Qt::Key_Down && selected_ + 1 < pictures_.size())
        SelectRow(selected_ + 1);
    else if (key == Qt::Key_Up && selected_ > 0)
        SelectRow(selected_ - 1);
    else
        return;
    UpdateButtons();
    RepaintPreview();
}

bool CPictureMosaicDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pictureList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Delete) {
            OnListKeyDown(key);
            // Stops the list from handling the key too, since its own move would add to the one
            // SelectRow has just made. The arrows are swallowed at the ends of the list as well.
            return true;
        }
    }
    return CWatchingDialog::eventFilter(watched, event);
}

// ---- The preview ------------------------------------------------------------

void CPictureMosaicDlg::RepaintPreview() {
    // Cleared first, so that no selection, an empty target or a failed decode leaves the area
    // blank instead of showing the former picture.
    preview_ = QImage();
    previewRect_ = QRect();
    if (selected_ >= 0 && selected_ < pictures_.size()) {
        const QString& path = pictures_[selected_];
        const QRect target = MosaicPreviewRect(host::gfx::pictureSize(path));
        if (!target.isEmpty()) {
            const QImage decoded = host::gfx::loadPictureForDisplay(path, target.size());
            if (!decoded.isNull()) {
                // The decoder only gets near the size; the rest is bicubic.
                preview_ = decoded.size() == target.size()
                               ? decoded
                               : host::gfx::resizeBicubic(decoded, target.size());
                previewRect_ = target;
            }
        }
    }
    // The whole fixed area is repainted, not just previewRect_, because the former picture may
    // have covered more of it. repaint draws at once, without waiting for the event loop.
    repaint(kMosaicPreviewArea);
}

// Drops the image without repainting; OnOK and OnCancel call it just before the dialog ends.
void CPictureMosaicDlg::ReleasePreview() {
    preview_ = QImage();
    previewRect_ = QRect();
}

void CPictureMosaicDlg::paintEvent(QPaintEvent* event) {
    CWatchingDialog::paintEvent(event);
    if (preview_.isNull())
        return;
    QPainter painter(this);
    // preview_ already has the size of previewRect_, so the corner is enough and nothing is scaled
    // here.
    painter.drawImage(previewRect_.topLeft(), preview_);
}

// ---- Projects -----------------------------------------------------------------

bool CPictureMosaicDlg::ValidateMosaic() {
    if (const auto refused = CheckMosaic(name_, int(pictures_.size()))) {
        ReportMessage(*refused);
        return false;
    }
    return true;
}

bool CPictureMosaicDlg::SaveMosaic() {
    // The name makes the path, so it is checked even where the mosaic is
    // saved without the other checks (the save question).
    if (const auto refused = CheckMosaicName(name_)) {
        ReportMessage(*refused);
        return false;
    }
    const QString path = MosaicProjectPath(name_);
    const host::Status written = WriteMosaicFile(path, pictures_);
    if (!written.ok()) {
        // Said, since the save question's Yes would otherwise close the
        // window on a mosaic that was never stored.
        const QString text = QStringLiteral("Unable to save your mosaic.");
        ReportMessage(text + QStringLiteral("<p>") + HtmlEscape(written.text()),
                      text + QStringLiteral("    \n") + written.text());
        return false;
    }
    // Reached after a successful write. On a failure modified_ stays set, so the save question
    // comes up again later.
    savedPath_ = path;
    modified_ = false;
    ReportMessage(
        {"Your mosaic was saved successfully.", "Your mosaic was saved successfully.    "},
        host::ui::MessageIcon::Information);
    return true;
}

void CPictureMosaicDlg::OnSave() {
    TakeValues();
    // Delete is enabled after both steps succeed; a refused check skips the writing.
    if (ValidateMosaic() && SaveMosaic())
        control(IDC_DELETE)->setEnabled(true);
    ShowValues();
}

// Tells the caller whether it may go on: true when nothing changed, when the user declined, or
// when the save succeeded. False means a wanted save failed, and OnOpen, OnAlbum and OnCancel then
// stop, so the unsaved list is kept.
bool CPictureMosaicDlg::SaveIfWanted() {
    if (!modified_ || !AskQuestion(QStringLiteral("Do you want to save this mosaic?   ")))
        return true;
    return SaveMosaic();
}

void CPictureMosaicDlg::OnOpen() {
    TakeValues();
    if (!SaveIfWanted())
        return;
    const QStringList chosen = host::ui::pickOpenFiles(
        QStringLiteral("Select Mosaic"), QStringLiteral("Picture Mosaic (*.pmf)|*.pmf||"),
        CAppFolders().GetMosaicFolder(), false);
    files::setCurrentDirectory(workFolder()).ignore(host::Because::BestEffort);
    // When the picker is cancelled nothing is loaded, and the steps below run on the mosaic
    // already in the window.
    if (!chosen.isEmpty())
        LoadMosaic(chosen.first());
    const bool any = !pictures_.isEmpty();
    // LoadMosaic leaves no row selected, so the first one is chosen here.
    SelectRow(any ? 0 : -1);
    for (int id : {IDC_DELETE_PICTURE, IDC_DELETE, IDC_BURN})
        control(id)->setEnabled(any);
    UpdateButtons();
    RepaintPreview();
    ShowValues();
}

// The file is read into a local first: if that fails, the present mosaic, its name and its
// modified mark stay as they were. Buttons, preview and name box are left to the caller.
void CPictureMosaicDlg::LoadMosaic(const QString& path) {
    if (path.isEmpty())
        return;
    std::optional<QStringList> read = ReadMosaicPictures(path);
    if (!read)
        return;
    pictures_ = *read;
    name_ = MosaicNameOfFile(path);
    FillPictureList();
    // The old index referred to the replaced list and might lie beyond the end of the new one.
    selected_ = -1;
    // The list is the file's now: View hands it back unchanged.
    savedPath_ = path;
    modified_ = false;
}

void CPictureMosaicDlg::OnDelete() {
    TakeValues();
    if (name_.isEmpty())
        return;
    // The name becomes part of the path to delete, so it must pass the same check as for saving.
    if (const auto refused = CheckMosaicName(name_)) {
        ReportMessage(*refused);
        return;
    }
    // The file goes for good: the user is asked first.
    if (!AskQuestion(QStringLiteral("Are you sure you want to delete ") + ShownName(name_) +
                     QStringLiteral("?    ")))
        return;
    const QString path = MosaicProjectPath(name_);
    // The window is emptied after the file is gone; when deleting fails, the list and the name
    // stay and can still be used.
    if (!files::deleteFile(path).ok()) {
        ReportMessage(
            {"Unable to delete. File is in use.", "Unable to delete. File is in use.    "});
        return;
    }
    // Forgets the saved path if it was this file, with paths that differ just in case counted as
    // the same. A different saved path is kept.
    if (savedPath_.compare(path, Qt::CaseInsensitive) == 0)
        savedPath_.clear();
    name_.clear();
    pictures_.clear();
    pictureList_->clear();
    selected_ = -1;
    for (int id : {IDC_DELETE, IDC_DELETE_PICTURE, IDC_BURN, IDC_PRINT_ALL})
        control(id)->setEnabled(false);
    control(IDC_SAVE)->setEnabled(true);
    UpdateButtons();
    RepaintPreview();
    // Emptying the window is no change worth saving, so the next Open or Close does not ask.
    modified_ = false;
    ShowValues();
}

// ---- Burn, Print All, Album, Help ---------------------------------------------

void CPictureMosaicDlg::OnBurn() {
    TakeValues();
    if (pictures_.isEmpty())
        return;
    const QString burnFolder = CAppFolders().GetBurnFolder();
    // Has to come before the copying, so that leftovers of an earlier burn do not end up on this
    // disc.
    EmptyBurnFolder(burnFolder);
    {
        CProgressPopupWnd popup(true);
        // The popup is a convenience: if it cannot be created, the pictures are copied without
        // progress.
        const bool shown = popup.Create(this, QStringLiteral("Orvane"), true);
        if (shown) {
            popup.SetRange(0, int(pictures_.size()), 1);
            popup.SetText(QStringLiteral("Collecting all selected pictures..."));
        }
        CopyPicturesNumbered(pictures_, burnFolder,
                             [&](const QString& picture, const host::Status& copied) {
                                 // A failed copy is reported with the picture's path and still
                                 // counts as a step, so the bar moves on past it.
                                 if (!copied.ok())
                                     reportSame(QStringLiteral("Unable to add: ") + picture);
                                 if (shown) {
                                     popup.StepIt();
                                     // Esc only hides the popup; the copying goes on.
                                     popup.PeekAndPump(true);
                                 }
                             });
        // The popup is taken down before the wizard opens over the same window.
        popup.DestroyWindow();
    }
    BurnFolderWithWizard(this, burnFolder, DiscFolder::VideoTs);
}

void CPictureMosaicDlg::OnPrintAll() {
    TakeValues();
    // Prints the list as it stands, saved or not.
    PrintProofSheets(this, pictures_, watchedFolder_,
                     QStringLiteral("Print all pictures. Try to fit to 1 page."));
}

void CPictureMosaicDlg::OnAlbum() {
    TakeValues();
    // After a No to the save question the album is still built, from the unsaved list; a failed
    // save stops here.
    if (!SaveIfWanted())
        return;
    // buildAlbum is supplied from outside the dialog; while it is not set, the button does no more
    // than offer to save.
    if (buildAlbum)
        buildAlbum(*this, pictures_);
    ShowValues();
}

void CPictureMosaicDlg::OnHelp() {
    ShowHelpPage(
        QStringLiteral("Picture Mosaics/DVD Slide Show"),
        {{QStringLiteral("black"),
          QStringLiteral(
              "Picture Mosaics/DVD Slide Show projects allow you to group and display pictures "
              "together regardless of whether they are located in the same folder or not.<p>For "
              "example, if you keep your pictures in different folders organized by date, you "
              "would have a folder for July 2001, July 2002, July 2003 and etc. Let's say that "
              "you want to see all pictures from July 4th across all years. To accomplish that "
              "you should create a Picture Mosaics/DVD Slide Show Project.<p>Now, you can group "
              "pictures any way you want it without changing the way they are organized. You can "
              "also burn it to a CD or a DVD to create a CD or a DVD slide show for viewing on "
              "your TV. (Tip: use only JPG pictures for DVD shows on your TV. Most DVD players "
              "can display only JPG pictures.)")}},
        950, 360);
}

// ---- View and Close -------------------------------------------------------------

void CPictureMosaicDlg::OnOK() {
    TakeValues();
    if (!ValidateMosaic())
        return;
    if (modified_ && !SaveMosaic())
        return;
    ReleasePreview();
    EndDialog(host::ui::IDOK);
}

void CPictureMosaicDlg::OnCancel() {
    TakeValues();
    // After a Yes whose save fails, the window stays open and the user can correct the name or
    // decline next time.
    if (!SaveIfWanted())
        return;
    ReleasePreview();
    EndDialog(host::ui::IDCANCEL);
}

void CPictureMosaicDlg::OnWatchedVolumeRemoved() {
    // The pictures' drive is gone: nothing to save, nothing to ask.
    modified_ = false;
    // With modified_ cleared, SaveIfWanted returns true at once, so OnCancel goes straight to
    // closing.
    OnCancel();
}
