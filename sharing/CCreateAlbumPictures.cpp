// The album builder's picture list: the selection, adding and dropping,
// removing, moving and resizing.

#include "AlbumMessages.h"
#include "CAppFolders.h"
#include "CCreateAlbumDlg.h"
#include "CRecentFolders.h"
#include "HtmlEscape.h"
#include "PictureNames.h"
#include "PicturePathList.h"
#include "WaitCursor.h"
#include "files/Files.h"
#include "ui/MessageBox.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTreeWidget>

namespace files = host::files;

// ---- Selection ------------------------------------------------------------

void CCreateAlbumDlg::OnListClick() {
    QTreeWidgetItem* item = pictureList_->currentItem();
    // An item can be current in the list without being selected, so both are tested. A click that
    // leaves nothing selected only refreshes the control states.
    if (item && item->isSelected()) {
        model_.Select(pictureList_->indexOfTopLevelItem(item));
        ShowPreview();
    }
    ApplyControlStates();
}

void CCreateAlbumDlg::OnListKeyDown(int key) {
    if (key == Qt::Key_Delete) {
        OnRemove();
        return;
    }
    // Here the model leads and the list follows: the step is made in the model, and
    // SelectCurrentItem then moves the highlight. A step that returns false, or another key,
    // leaves everything as it is.
    const bool moved =
        (key == Qt::Key_Down && model_.StepDown()) || (key == Qt::Key_Up && model_.StepUp());
    if (!moved)
        return;
    SelectCurrentItem();
    ApplyControlStates();
    ShowPreview();
}

// The reverse of OnListKeyDown: the list has already moved its highlight, and the model is made to
// follow. Nothing is redrawn when no row is selected or when Select returns false.
void CCreateAlbumDlg::FollowListSelection() {
    QTreeWidgetItem* item = pictureList_->currentItem();
    if (!item || !item->isSelected())
        return;
    if (!model_.Select(pictureList_->indexOfTopLevelItem(item)))
        return;
    ApplyControlStates();
    ShowPreview();
}

bool CCreateAlbumDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == pictureList_ && event->type() == QEvent::KeyPress && !forwardingListKey_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Delete) {
            OnListKeyDown(key);
            // The key is consumed, so the list does not also move its own highlight after the
            // model has stepped.
            return true;
        }
        // Every other key the list moves its selection by (Home, End, the
        // page keys, a typed letter) moves the album's current picture with
        // it, so the highlight and the picture the buttons act on stay one.
        forwardingListKey_ = true;
        // The event sent here passes through this filter again. The flag sends that second pass on
        // to the base class and so to the list; without it the filter would call itself without
        // end. sendEvent returns only after the event is handled, so the list's selection is
        // already the new one when FollowListSelection reads it.
        QCoreApplication::sendEvent(pictureList_, event);
        forwardingListKey_ = false;
        FollowListSelection();
        return true;
    }
    return CWatchingDialog::eventFilter(watched, event);
}

// ---- Adding pictures ------------------------------------------------------

void CCreateAlbumDlg::ShowOnlyPicture() {
    if (model_.pictureCount() != 1)
        return;
    model_.Select(0);
    SelectCurrentItem();
    ShowPreview();
}

void CCreateAlbumDlg::OnAdd() {
    TakeValues();
    {
        // folder.ini is written back as this block ends.
        CRecentFolders recent;
        const QStringList chosen =
            host::ui::pickOpenFiles(QStringLiteral("Select Picture"), PicturePickerFilter(),
                                    recent.GetPictureFolder(), false);
        if (!chosen.isEmpty()) {
            // The folder is remembered before the album is asked, so it is kept even when the
            // picture is refused.
            recent.SetPictureFolderFromPath(chosen.first());
            if (const auto refused = model_.Add(chosen.first()))
                ReportSame(*refused);
            FillPictureList();
        }
    }
    files::setCurrentDirectory(CAppFolders().GetWorkFolder()).ignore(host::Because::BestEffort);
    ShowOnlyPicture();
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnDropFiles(const QStringList& paths) {
    TakeValues();
    // The model gets all the dropped paths in one call. Each refusal it returns is reported before
    // the list is filled again.
    for (const QString& refused : model_.Drop(paths))
        ReportSame(refused);
    FillPictureList();
    ShowOnlyPicture();
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only after the drag was accepted, so a drag without URLs never gets as
    // far as dropEvent, which therefore does not test for them again.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CCreateAlbumDlg::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    OnDropFiles(DroppedFilePaths(*event->mimeData()));
}

// ---- Removing, moving, resizing ---------------------------------------------

void CCreateAlbumDlg::OnRemove() {
    TakeValues();
    // RemoveRefusal is asked first because it can give a reason to show. A false from
    // RemoveCurrent ends the handler without a message.
    if (const auto refused = model_.RemoveRefusal()) {
        Report(*refused);
        return;
    }
    if (!model_.RemoveCurrent())
        return;
    FillPictureList();
    SelectCurrentItem();
    ShowPreview();
    UpdateSizeText();
    ShowValues();
}

void CCreateAlbumDlg::OnMoveUp() {
    TakeValues();
    // A move the model turns down leaves the list as it is. After a move that was made, the rows
    // are rebuilt and the highlight is put back on the current picture.
    if (!model_.MoveUp())
        return;
    FillPictureList();
    SelectCurrentItem();
    ShowValues();
}

void CCreateAlbumDlg::OnMoveDown() {
    TakeValues();
    if (!model_.MoveDown())
        return;
    FillPictureList();
    SelectCurrentItem();
    ShowValues();
}

void CCreateAlbumDlg::OnEdit() {
    TakeValues();
    const AlbumPicture* picture = model_.current();
    // quickResize is a callback set from outside and may be empty; editing then does nothing.
    if (!picture || !quickResize)
        return;
    QString copy;
    {
        // The inner block ends the wait cursor as soon as the copy is made, before the preview is
        // redrawn or a message can appear.
        WaitCursor wait;
        copy = quickResize(picture->currentPath);
    }
    // An empty path means there is no edited copy, and the album keeps the picture it has.
    if (copy.isEmpty())
        return;
    model_.TakeEditedCopy(copy);
    FillPictureList();
    UpdateSizeText();
    ShowPreview();
    ShowValues();
}

void CCreateAlbumDlg::OnListDblClk() {
    QTreeWidgetItem* item = pictureList_->currentItem();
    if (!item)
        return;
    // The row number is used as the picture's index, so the list must hold its rows in the model's
    // order.
    model_.Select(pictureList_->indexOfTopLevelItem(item));
    ApplyControlStates();
    // The last four characters are compared without regard to case: PHOTO.JPG passes, while
    // photo.jpeg ends in jpeg and gets the message.
    if (model_.current()->currentPath.right(4).toLower() == QLatin1String(".jpg"))
        OnEdit();
    else
        Report(albummessages::kOnlyJpgEdited);
}

void CCreateAlbumDlg::OnResizeAll() {
    TakeValues();
    if (!resizeAll || model_.pictureCount() == 0)
        return;
    const QStringList currentPaths = model_.CurrentPaths();
    // Brings the index into the list: with three pictures, -1 becomes 0 and 5 becomes 2. The empty
    // album was turned away above, because the upper bound would then be -1, below the lower one,
    // which std::clamp does not allow.
    const int current = std::clamp(model_.currentIndex(), 0, int(currentPaths.size()) - 1);
    QStringList resized, failed;
    // A false result drops both lists and changes nothing in the album.
    if (!resizeAll(watchedFolder_, currentPaths[current], currentPaths, &resized, &failed))
        return;
    model_.TakeResizedCopies(resized, failed);
    FillPictureList();
    if (!failed.isEmpty())
        ShowResizeFailures(failed);
    SelectCurrentItem();
    UpdateSizeText();
    ShowPreview();
    ShowValues();
}
