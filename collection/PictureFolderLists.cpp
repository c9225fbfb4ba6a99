/*
 * Moves folders between a display list and an exclude list while keeping each list's selection on
 * a valid row or at -1. Excluding and including share moveSelectedTo, and moving up and down share
 * swapSelected. The resulting lists, selections and flags are then read by FolderControlStates,
 * which runs through a table of rules to say which dialog controls are enabled. It changes nothing
 * itself, so it has to be called again after each change to the lists.
 */
#include "PictureFolderLists.h"

#include <QSet>

void PictureFolderLists::SelectDisplay(int row) {
    if (row >= 0 && row < display_.size())
        displaySelection_ = row;
}

void PictureFolderLists::SelectExclude(int row) {
    if (row >= 0 && row < exclude_.size())
        excludeSelection_ = row;
}

// Ticking the box only sets the flag. Unticking appends the excluded folders, which leaves the row
// numbers of the display list, and so its selection, valid.
void PictureFolderLists::ToggleCustomize() {
    if (customize) {
        customize = false;
        display_ += exclude_;
        exclude_.clear();
        excludeSelection_ = -1;
    } else {
        customize = true;
    }
}

// With A, B, C and B selected, B moves and the selection goes to row 0, A. With A selected, row 0
// stays selected and is now B. Taking the last remaining folder leaves -1. The other list keeps
// its selection, because appending does not shift its rows.
void PictureFolderLists::moveSelectedTo(QStringList* from, int* selection, QStringList* to) {
    if (*selection < 0 || *selection >= from->size())
        return;
    to->append(from->takeAt(*selection));
    if (from->isEmpty())
        *selection = -1;
    else if (*selection > 0)
        --*selection;
}

void PictureFolderLists::ExcludeSelected() {
    moveSelectedTo(&display_, &displaySelection_, &exclude_);
}

void PictureFolderLists::IncludeSelected() {
    moveSelectedTo(&exclude_, &excludeSelection_, &display_);
}

// An offset of -1 moves up and +1 moves down. At either end of the list, or with nothing selected,
// it returns before listChanged is set.
void PictureFolderLists::swapSelected(int offset) {
    const int other = displaySelection_ + offset;
    if (displaySelection_ < 0 || other < 0 || other >= display_.size())
        return;
    display_.swapItemsAt(displaySelection_, other);
    displaySelection_ = other;
    listChanged = true;
}

void PictureFolderLists::MoveUp() {
    swapSelected(-1);
}

void PictureFolderLists::MoveDown() {
    swapSelected(+1);
}

// Both lists are updated because an excluded folder can lie below the renamed one and would
// otherwise come back with a path that no longer exists.
void PictureFolderLists::CarryRename(const FolderRename& rename) {
    CarryPaths(&display_, {rename});
    CarryPaths(&exclude_, {rename});
    listChanged = true;
    renamePending = true;
}

int PictureFolderLists::AddFolders(const QStringList& found) {
    // A folder in the exclude list is not added again: including it later
    // would put it in the collection twice.
    QSet<QString> listed(display_.cbegin(), display_.cend());
    listed.unite(QSet<QString>(exclude_.cbegin(), exclude_.cend()));
    int added = 0;
    for (const QString& folder : found) {
        if (listed.contains(folder))
            continue;
        // Remembering each added folder also drops repeats within the found list itself.
        listed.insert(folder);
        display_.append(folder);
        ++added;
    }
    listChanged = true;
    return added;
}

namespace {

// One rule: the state while the collection is customized, and whether the
// control is disabled (or left as it is) while it is not.
struct Rule {
    FolderControl control;
    bool (*whileCustomizing)(const PictureFolderLists&);
    // When true, the control gets no entry while the collection is not customized, so the dialog
    // leaves it in its current state.
    bool keptOtherwise;
};

bool always(const PictureFolderLists&) {
    return true;
}
bool displaySelected(const PictureFolderLists& l) {
    return l.displaySelection() >= 0;
}
bool excludeSelected(const PictureFolderLists& l) {
    return l.excludeSelection() >= 0;
}
bool aboveFirst(const PictureFolderLists& l) {
    return l.displaySelection() > 0;
}
// With three folders, rows 0 and 1 pass and row 2 does not. The first test is needed because -1 is
// also less than the last row.
bool aboveLast(const PictureFolderLists& l) {
    return l.displaySelection() >= 0 && l.displaySelection() < l.display().size() - 1;
}
// Something to save: a display list that the user changed.
bool somethingToSave(const PictureFolderLists& l) {
    return !l.display().isEmpty() && (!l.exclude().isEmpty() || l.listChanged);
}

// The order of the rules is the order of the returned states. A control without a rule here is
// never reported.
constexpr Rule kRules[] = {
    {FolderControl::Exclude, displaySelected, false},
    {FolderControl::Rename, displaySelected, false},
    {FolderControl::Include, excludeSelected, false},
    {FolderControl::DisplayList, always, false},
    {FolderControl::ExcludeList, always, false},
    {FolderControl::Restore, always, false},
    {FolderControl::AddFolders, always, false},
    {FolderControl::Save, somethingToSave, true},
    {FolderControl::MoveUp, aboveFirst, false},
    {FolderControl::MoveDown, aboveLast, false},
};

} // namespace

std::vector<std::pair<FolderControl, bool>> FolderControlStates(const PictureFolderLists& lists) {
    std::vector<std::pair<FolderControl, bool>> states;
    for (const Rule& rule : kRules) {
        if (lists.customize)
            states.emplace_back(rule.control, rule.whileCustomizing(lists));
        else if (!rule.keptOtherwise)
            states.emplace_back(rule.control, false);
    }
    return states;
}
