// The browser's edit sessions: the selected picture, or one chosen in the
// editor with Open, and the list brought up to date with what was saved.

#include "CPictureBrowserDlg.h"
#include "PathParts.h"
#include "PictureListWidget.h"
#include "PictureRows.h"
#include "files/Files.h"

void CPictureBrowserDlg::EditSelectedPicture() {
    if (!editPicture || pictures_.current() < 0)
        return;
    const QString path = pictures_.currentPath();
    const EditSessionResult session = editPicture(path);
    if (session.result == host::ui::IDOK) {
        // A picture saved under a new name may belong to this folder: the
        // list is made again, as after a change of folder.
        if (!session.saveAsPath.isEmpty())
            OnSelchangeFolder();
        else if (session.saved)
            UpdateEditedRow(path);
    }
    if (!session.nextPicturePath.isEmpty())
        EditPictureAt(session.nextPicturePath);
}

void CPictureBrowserDlg::EditPictureAt(const QString& picturePath) {
    if (!editPicture)
        return;
    const EditSessionResult session = editPicture(picturePath);
    if (!session.nextPicturePath.isEmpty())
        EditPictureAt(session.nextPicturePath);
}

void CPictureBrowserDlg::UpdateEditedRow(const QString& picturePath) {
    QTreeWidgetItem* item = pictureList_->topLevelItem(pictures_.current());
    if (!item)
        return;
    const host::Result<host::files::FileInfo> info = host::files::fileInfo(picturePath);
    if (!info) {
        // The saved picture cannot be looked at (its drive went, another
        // program took it): the list shows the folder as it now is rather
        // than a row with no date and no size.
        OnSelchangeFolder();
        return;
    }
    const PictureRow row{GetFileNamePart(picturePath), PictureDateText(info->modified),
                         PictureSizeText(info->size)};
    pictures_.update(pictures_.current(), row);
    item->setText(0, row.fileName);
    item->setText(1, row.date);
    item->setText(2, row.size);
    SelectListRow(pictures_.current());
    pictureList_->setFocus();
    ShowPreviewPage(picturePath);
    RedrawPictureArea();
}
