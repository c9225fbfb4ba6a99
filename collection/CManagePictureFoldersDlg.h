#pragma once

#include "CPictureFilter.h"
#include "FolderSearch.h"
#include "PictureFolderLists.h"
#include "RemovableMedia.h"

class PictureListWidget;
class QCheckBox;

// "Manage Picture Folders": the user arranges the folders of the collection
// in a display list and an exclude list, renames a folder on disk, adds the
// picture folders found under a drive or folder, and saves the list or asks
// for a new search of everything (Restore All Folders).
class CManagePictureFoldersDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 271 };
    static constexpr int IDC_MOVE_UP = 1037;
    static constexpr int IDC_MOVE_DOWN = 1038;
    static constexpr int IDC_EXCLUDE_FOLDER = 1036;
    static constexpr int IDC_INCLUDE_FOLDER = 1047;
    static constexpr int IDC_RESTORE = 1132;
    static constexpr int IDC_ADD_FOLDERS = 1336;
    static constexpr int IDC_DISPLAY_LIST = 1374;
    static constexpr int IDC_EXCLUDE_LIST = 1375;
    static constexpr int IDC_CUSTOMIZE = 1378;
    static constexpr int IDC_ADD_HINT = 1380;
    static constexpr int IDC_ORDER_HINT = 1381;
    static constexpr int IDC_RENAME = 1398;

    // The stored viewer settings give the listing's own filter its type list.
    explicit CManagePictureFoldersDlg(const ViewerSettingsStore& storedSettings,
                                      QWidget* parent = nullptr);

    // Appends to the display folders, in order.
    void SetDisplayFolders(const QStringList& folders) { lists_.SetDisplayFolders(folders); }
    // The browser's picture-type list: shown in the caption, used by the folder test.
    void SetFilterText(const QString& types) { filterText_ = types; }
    // Whether the saved display list is in use; 1 after Save, 0 after Close
    // and Restore All Folders.
    void SetCustomize(bool customize) { lists_.customize = customize; }
    bool GetCustomize() const { return lists_.customize; }
    // After IDOK: the display list in its order.
    QStringList GetDisplayFolders() const { return displayFolders_; }

    // The folder test of the browser with this dialog's filter.
    bool FolderHasPictures(const QString& folder);
    // Add Folder(s): the folders below the chosen one that hold matching
    // pictures, or the folder itself when none below it does.
    void AddPictureFolders(const QString& folder);

    // Set by Restore All Folders, which ends the dialog with IDCANCEL.
    int restoreFlag = 0;
    // Every folder renamed on disk while the dialog was open, in order,
    // whichever way it ended: what named them must follow.
    QList<FolderRename> renamedFolders;

    const PictureFolderLists& lists() const { return lists_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnWatchedVolumeRemoved() override;

private:
    void createControls();
    void UpdateButtons();
    void ShowLists();
    void OnCustomize();
    void OnRename();
    void OnAddFolders();
    void OnRestore();
    void apply(void (PictureFolderLists::*operation)(), QWidget* focus);
    PictureMatcher pictureMatcher();

    PictureFolderLists lists_;
    QStringList displayFolders_;
    QString filterText_;
    PictureListWidget* displayList_;
    PictureListWidget* excludeList_;
    QCheckBox* customizeBox_;
    CPictureFilter pictureFilter_;
};
