/*
 * Runs the dialog that edits the collection's display and exclude folder lists. The folders and
 * both selections live in lists_, and the trees are a view of them: a command changes lists_, then
 * ShowLists refills the trees and UpdateButtons sets what is enabled. Highlight changes travel the
 * other way, from the trees into lists_. A rename reaches the disk at once, while the display list
 * is handed over only when OnOK copies it. A caller sets folders, filter text and customize flag
 * before the dialog opens, then reads the end code together with restoreFlag and renamedFolders.
 */
#include "CManagePictureFoldersDlg.h"

#include "CNewPictureNameDlg.h"
#include "CProgressPopupWnd.h"
#include "HtmlMessage.h"
#include "NoteEdit.h"
#include "PictureListWidget.h"
#include "SearchProgress.h"
#include "StorableNames.h"
#include "WaitCursor.h"
#include "ui/DialogControls.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

using host::ui::placeControl;

namespace {

// In pixels, as QHeaderView expects, not in the dialog units used for the layout.
constexpr int kColumnWidth = 820;

struct ButtonRow {
    int id;
    const char* text;
    int x, y, width;
};
// Positions fit the 606 by 293 template: Close ends at 549 + 50 = 599, the right edge of the
// lists, which start at 7 and are 592 wide. The rows at 35, 168 and 272 are 14 high and sit in the
// gaps around the lists, so moving a list means moving the row beside it too.
const ButtonRow kButtons[] = {
    {CManagePictureFoldersDlg::IDC_MOVE_UP, "Move Up", 7, 35, 50},
    {CManagePictureFoldersDlg::IDC_MOVE_DOWN, "Move Down", 61, 35, 50},
    {CManagePictureFoldersDlg::IDC_RENAME, "Rename", 115, 35, 50},
    {CManagePictureFoldersDlg::IDC_INCLUDE_FOLDER, "Include Folder", 7, 168, 60},
    {CManagePictureFoldersDlg::IDC_EXCLUDE_FOLDER, "Exclude Folder", 71, 168, 60},
    {CManagePictureFoldersDlg::IDC_ADD_FOLDERS, "Add Folder(s)", 135, 168, 60},
    {host::ui::IDOK, "Save", 7, 272, 50},
    {CManagePictureFoldersDlg::IDC_RESTORE, "Restore All Folders", 61, 272, 80},
    {host::ui::IDCANCEL, "Close", 549, 272, 50},
};

// The controls the button rules decide, by their ids.
struct ControlRow {
    FolderControl control;
    int id;
};
// Close and the customize box have no row, so UpdateButtons leaves them alone. A control that
// FolderControlStates reports needs a row here, or its state is silently passed over.
constexpr ControlRow kControls[] = {
    {FolderControl::DisplayList, CManagePictureFoldersDlg::IDC_DISPLAY_LIST},
    {FolderControl::ExcludeList, CManagePictureFoldersDlg::IDC_EXCLUDE_LIST},
    {FolderControl::MoveUp, CManagePictureFoldersDlg::IDC_MOVE_UP},
    {FolderControl::MoveDown, CManagePictureFoldersDlg::IDC_MOVE_DOWN},
    {FolderControl::Rename, CManagePictureFoldersDlg::IDC_RENAME},
    {FolderControl::Include, CManagePictureFoldersDlg::IDC_INCLUDE_FOLDER},
    {FolderControl::Exclude, CManagePictureFoldersDlg::IDC_EXCLUDE_FOLDER},
    {FolderControl::AddFolders, CManagePictureFoldersDlg::IDC_ADD_FOLDERS},
    {FolderControl::Save, host::ui::IDOK},
    {FolderControl::Restore, CManagePictureFoldersDlg::IDC_RESTORE},
};

PictureListWidget* folderList(QWidget* parent, const QString& title) {
    auto* list = new PictureListWidget(parent);
    list->setHeaderLabels({title});
    list->header()->resizeSection(0, kColumnWidth);
    return list;
}

// A click beside the rows leaves the remembered row selected.
void selectRow(PictureListWidget* widget, int row) {
    QTreeWidgetItem* selected = widget->topLevelItem(row);
    // topLevelItem gives null for -1 and for a row past the end, so a list that is empty or has no
    // selection ends up with nothing highlighted.
    if (!selected) {
        widget->clearSelection();
        return;
    }
    widget->setCurrentItem(selected);
    selected->setSelected(true);
    widget->scrollToItem(selected);
}

// Refills the tree and restores the highlight. The selection arrives as a copy, and that matters:
// clearing the tree can fire itemSelectionChanged, whose handler writes the tree's row back into
// lists_, yet the wanted row is still known afterwards.
void showList(PictureListWidget* widget, const QStringList& folders, int selection) {
    widget->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(folders.size());
    for (const QString& folder : folders)
        items << new QTreeWidgetItem(QStringList{folder});
    // One call inserts all the rows. The tree then owns the items, and the next clear deletes
    // them.
    widget->addTopLevelItems(items);
    selectRow(widget, selection);
}

} // namespace

CManagePictureFoldersDlg::CManagePictureFoldersDlg(const ViewerSettingsStore& storedSettings,
                                                   QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), pictureFilter_(storedSettings) {
    setWindowTitle(QStringLiteral("Manage Picture Folders"));
    setTemplateSize(606, 293);
    setFixedSize(size());
    createControls();
}

void CManagePictureFoldersDlg::createControls() {
    auto* group = new QGroupBox(
        QStringLiteral("Select folders to display and folders to exclude from your picture "
                       "collection"),
        this);
    group->setGeometry(host::ui::dialogUnitsToPixels(7, 3, 592, 28));
    customizeBox_ =
        placeControl(new QCheckBox(QStringLiteral("customize your picture collection"), this),
                     IDC_CUSTOMIZE, 14, 16, 200, 10);
    for (const ButtonRow& row : kButtons) {
        placeControl(new QPushButton(QString::fromLatin1(row.text), this), row.id, row.x, row.y,
                     row.width, 14);
    }
    placeControl(
        MakeNoteEdit(this,
                     QStringLiteral("Hint: use Move Up and Move Down buttons to change order of "
                                    "your picture folders."),
                     150, kNoteBlue),
        IDC_ORDER_HINT, 171, 37, 428, 10);
    placeControl(
        MakeNoteEdit(this,
                     QStringLiteral("Hint: use the Add Folder(s) button to add folders from "
                                    "multiple drives or from accross the network."),
                     125, kNoteBlue),
        IDC_ADD_HINT, 199, 170, 400, 10);
    displayList_ = placeControl(folderList(this, QStringLiteral("Display Folders")),
                                IDC_DISPLAY_LIST, 7, 53, 592, 110);
    excludeList_ = placeControl(folderList(this, QStringLiteral("Exclude Folders")),
                                IDC_EXCLUDE_LIST, 7, 186, 592, 80);

    connect(customizeBox_, &QCheckBox::toggled, this, [this] { OnCustomize(); });
    // The arrow keys move the highlight as a click does; a command acts on
    // the folder the user sees highlighted.
    connect(displayList_, &QTreeWidget::itemSelectionChanged, this, [this] {
        // lists_ must learn the new row before UpdateButtons runs, since the states are worked out
        // from lists_ and not from the tree.
        lists_.SelectDisplay(displayList_->selectedRow());
        UpdateButtons();
    });
    connect(excludeList_, &QTreeWidget::itemSelectionChanged, this, [this] {
        lists_.SelectExclude(excludeList_->selectedRow());
        UpdateButtons();
    });
    connect(displayList_, &PictureListWidget::clickedAnywhere, this,
            [this] { selectRow(displayList_, lists_.displaySelection()); });
    connect(excludeList_, &PictureListWidget::clickedAnywhere, this,
            [this] { selectRow(excludeList_, lists_.excludeSelection()); });

    struct Command {
        int id;
        std::function<void()> run;
    };
    const Command commands[] = {
        {IDC_EXCLUDE_FOLDER, [this] { apply(&PictureFolderLists::ExcludeSelected, displayList_); }},
        {IDC_INCLUDE_FOLDER, [this] { apply(&PictureFolderLists::IncludeSelected, excludeList_); }},
        {IDC_MOVE_UP, [this] { apply(&PictureFolderLists::MoveUp, displayList_); }},
        {IDC_MOVE_DOWN, [this] { apply(&PictureFolderLists::MoveDown, displayList_); }},
        {IDC_RENAME, [this] { OnRename(); }},
        {IDC_ADD_FOLDERS, [this] { OnAddFolders(); }},
        {host::ui::IDOK, [this] { OnOK(); }},
        {IDC_RESTORE, [this] { OnRestore(); }},
        {host::ui::IDCANCEL, [this] { OnCancel(); }},
    };
    // The table is local, but connect copies each function, so the handlers outlive it. The
    // buttons are looked up by id, so this loop has to come after the one over kButtons that
    // creates them.
    for (const Command& command : commands)
        connect(control<QPushButton>(command.id), &QPushButton::clicked, this, command.run);
}

bool CManagePictureFoldersDlg::OnInitDialog() {
    // Both lists start disabled and UpdateButtons below has the last word on them. The customize
    // flag and the filter text are read in this method, so they must be set before the dialog
    // opens.
    displayList_->setEnabled(false);
    excludeList_->setEnabled(false);
    host::ui::setCheckedQuietly(customizeBox_, lists_.customize);
    ShowLists();
    UpdateButtons();
    setWindowTitle(QStringLiteral("Manage Picture Folders - current filter: ") + filterText_);
    return true;
}

void CManagePictureFoldersDlg::UpdateButtons() {
    for (const auto& [which, enabled] : FolderControlStates(lists_)) {
        for (const ControlRow& row : kControls) {
            if (row.control == which)
                control(row.id)->setEnabled(enabled);
        }
    }
}

void CManagePictureFoldersDlg::ShowLists() {
    showList(displayList_, lists_.display(), lists_.displaySelection());
    showList(excludeList_, lists_.exclude(), lists_.excludeSelection());
}

// Runs one list command, then redraws whatever may depend on it. The focus moves to a list at the
// end because UpdateButtons may have just disabled the button that was clicked, and a disabled
// button cannot keep the keyboard focus.
void CManagePictureFoldersDlg::apply(void (PictureFolderLists::*operation)(), QWidget* focus) {
    (lists_.*operation)();
    ShowLists();
    UpdateButtons();
    focus->setFocus();
}

void CManagePictureFoldersDlg::OnCustomize() {
    // Toggles only when box and flag disagree, so a call with the two already equal cannot bring
    // lists_ out of step with the box.
    if (lists_.customize != customizeBox_->isChecked())
        lists_.ToggleCustomize();
    ShowLists();
    UpdateButtons();
}

// Renames the selected display folder on disk straight away; closing the dialog does not undo it.
// The lists, the record and the keywords change only after the disk rename succeeded, so a
// cancelled prompt, an empty name or an error leaves them as they were.
void CManagePictureFoldersDlg::OnRename() {
    if (lists_.displaySelection() < 0)
        return;
    const QString oldPath = lists_.display()[lists_.displaySelection()];
    CNewPictureNameDlg name(this);
    name.SetWatchedFolder(oldPath);
    name.SetTitle(QStringLiteral("New Folder Name"));
    if (name.DoModal() != host::ui::IDOK || name.GetName().isEmpty())
        return;
    const QString newPath = RenamedFolderPath(oldPath, name.GetName());
    // A drive has no folder around it to be renamed in.
    const host::Status moved = newPath.isEmpty() ? host::Status(host::ERROR_INVALID_NAME)
                                                 : RenameFolderOnDisk({oldPath, newPath});
    if (moved.code() == host::ERROR_ALREADY_EXISTS) {
        ReportMessage(QStringLiteral("Folder with the same name already exists."),
                      QStringLiteral("Folder with the same name already exists.   "));
        return;
    }
    if (!moved.ok()) {
        const QString text = QStringLiteral("Error: ") + moved.text();
        ReportMessage(text, text);
        return;
    }
    const FolderRename rename{oldPath, newPath};
    // Successive renames stay separate steps: A to B and then B to C gives two records, which a
    // reader must apply in that order.
    renamedFolders.append(rename);
    lists_.CarryRename(rename);
    // The dialog's filter has its own keyword store, which would otherwise keep the pictures'
    // keywords under the old path for the rest of the dialog.
    pictureFilter_.keywordStore.RenameFolder(rename.from, rename.to);
    ShowLists();
    UpdateButtons();
}

// The matcher captures this and reads the filter and its text at each call, so it sees later
// changes to them and must not outlive the dialog.
PictureMatcher CManagePictureFoldersDlg::pictureMatcher() {
    return [this](const QString& path, const host::files::FolderEntry& entry) {
        return IsCollectionPicture(pictureFilter_, filterText_, path, entry);
    };
}

bool CManagePictureFoldersDlg::FolderHasPictures(const QString& folder) {
    return FolderSearch(pictureMatcher()).folderHasPictures(folder);
}

// Gathers the folders in found and passes them to lists_ in one go after the scan. It does not
// redraw; a caller with the dialog on screen does that, as OnAddFolders does.
void CManagePictureFoldersDlg::AddPictureFolders(const QString& folder) {
    WaitCursor wait;
    FolderSearch search(pictureMatcher());
    // Declared before progress, which is given its address: locals are destroyed in reverse order,
    // so progress goes first, then the popup, and the wait cursor last.
    CProgressPopupWnd popup(true);
    SearchProgress progress(this, &popup);
    progress.CountFirst(search, folder);
    QStringList found;
    search.scanFolders(folder, progress.WalkStep(), [&](const QString& f) { found << f; });
    lists_.AddFolders(found);
    progress.Finish();
}

void CManagePictureFoldersDlg::OnAddFolders() {
    const QString chosen = host::ui::pickFolder(QStringLiteral("Select Drive or Folder To Add..."));
    if (chosen.isEmpty() || !AcceptChosenPath(chosen))
        return;
    AddPictureFolders(chosen);
    ShowLists();
    UpdateButtons();
}

// The one place that fills displayFolders_, so GetDisplayFolders has a result only after this end.
// The flag becomes true even when the box is unchecked, because saving puts the list in use.
void CManagePictureFoldersDlg::OnOK() {
    lists_.customize = true;
    displayFolders_ = lists_.display();
    restoreFlag = 0;
    EndDialog(host::ui::IDOK);
}

// Restore and Close can both end with IDCANCEL, and restoreFlag tells them apart: 1 here, 0 there.
// Answering no leaves the dialog open and unchanged. A pending rename does not turn this into a
// save, but renamedFolders still reports it.
void CManagePictureFoldersDlg::OnRestore() {
    if (!AskQuestion(QStringLiteral("Restore will search your hard drive for pictures including "
                                    "in all excluded folders.   \nAll folders with pictures will "
                                    "be added to your view. Do you want to proceed?   ")))
        return;
    lists_.customize = false;
    restoreFlag = 1;
    EndDialog(host::ui::IDCANCEL);
}

// With a rename pending, Close acts as Save, so the list with the folder's new name is handed
// over. A caller can therefore get IDOK and a true customize flag although the user pressed Close.
void CManagePictureFoldersDlg::OnCancel() {
    if (lists_.renamePending) {
        OnOK();
        return;
    }
    lists_.customize = false;
    restoreFlag = 0;
    EndDialog(host::ui::IDCANCEL);
}

// The flag has to be cleared before OnCancel, which would otherwise go through OnOK. This way the
// dialog ends with IDCANCEL, customize false and restoreFlag 0.
void CManagePictureFoldersDlg::OnWatchedVolumeRemoved() {
    // The drive went away: a rename done on it is not saved as the list.
    lists_.renamePending = false;
    OnCancel();
}
