#pragma once

#include "FolderRename.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The two lists of Manage Picture Folders: the folders the collection
// displays, in their order, and those the user took out of it in this
// session (exclusions are never stored), with the selection of each.
class PictureFolderLists {
public:
    // Appends to the display folders, in order.
    void SetDisplayFolders(const QStringList& folders) { display_ += folders; }

    const QStringList& display() const { return display_; }
    const QStringList& exclude() const { return exclude_; }
    // -1 for none.
    int displaySelection() const { return displaySelection_; }
    int excludeSelection() const { return excludeSelection_; }

    // A click: a row selects it; a click beside the rows (-1) keeps the
    // selection as it was.
    void SelectDisplay(int row);
    void SelectExclude(int row);

    // Unticking the box puts every excluded folder back at the end of the
    // display list.
    void ToggleCustomize();
    // The selected folder goes to the end of the other list; the selection
    // moves to the entry above it, or to the new first entry.
    void ExcludeSelected();
    void IncludeSelected();
    // The selected folder and its neighbour change places; the selection follows it.
    void MoveUp();
    void MoveDown();

    // After the selected folder was renamed on disk: it and every folder
    // below it, in either list, take the new path.
    void CarryRename(const FolderRename& rename);
    // Add Folder(s): the folders found go to the end of the display list,
    // except those either list already holds. Returns how many were added.
    int AddFolders(const QStringList& found);

    bool customize = false;
    // Set by Move Up, Move Down, Rename and Add Folder(s): Save then needs no exclusion.
    bool listChanged = false;
    // A rename is done on disk, so Close saves the list.
    bool renamePending = false;

private:
    static void moveSelectedTo(QStringList* from, int* selection, QStringList* to);
    void swapSelected(int offset);

    QStringList display_;
    QStringList exclude_;
    int displaySelection_ = -1;
    int excludeSelection_ = -1;
};

// The controls whose state the dialog's button rules decide.
enum class FolderControl {
    DisplayList,
    ExcludeList,
    MoveUp,
    MoveDown,
    Rename,
    Include,
    Exclude,
    AddFolders,
    Save,
    Restore,
};

// The controls to enable (true) or disable (false) for the lists as they
// are; a control the rules leave as it is has no entry.
std::vector<std::pair<FolderControl, bool>> FolderControlStates(const PictureFolderLists& lists);
