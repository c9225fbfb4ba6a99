/*
 * Shows a menu of picture tools, one button and one line of text each, and ends with the tool the
 * user picked. The table kTools drives it all: the constructor builds the rows from it, and
 * OnInitDialog applies the enabled_ flags to its buttons. A click goes to Pick, which stores the
 * choice and ends with IDOK, while OnCancel resets the choice and ends with IDCANCEL. Flags must
 * therefore be changed before the dialog opens to show on the buttons.
 */
#include "CManagePicturesDlg.h"

#include "NoteEdit.h"
#include "ui/DialogControls.h"

#include <QLineEdit>
#include <QPushButton>

using host::ui::placeControl;

namespace {

// The longest description, that of Search, has 99 characters.
constexpr int kDescriptionLimit = 100;
constexpr int kRowHeight = 20;

// The buttons from top to bottom, each with the line beside it.
struct ToolRow {
    CManagePicturesDlg::Choice choice;
    int button;
    const char* text;
    int description;
    const char* says;
};
const ToolRow kTools[] = {
    {CManagePicturesDlg::Folders, CManagePicturesDlg::IDC_FOLDERS, "Folders", 1374,
     "Manage picture folders on multiple drives or across the network."},
    {CManagePicturesDlg::Filters, CManagePicturesDlg::IDC_FILTERS, "Filters", 1377,
     "Filter search results by date, size, filename, keyword and picture format(s)."},
    {CManagePicturesDlg::Search, CManagePicturesDlg::IDC_SEARCH, "Search", 1389,
     "Search for pictures on any hard drive, cd, dvd, removable drive, memory card or across "
     "the network."},
    {CManagePicturesDlg::Transfer, CManagePicturesDlg::IDC_TRANSFER, "Transfer", 1376,
     "Transfer pictures from any cd, dvd, removable drive, memory card or digital camera."},
    {CManagePicturesDlg::Acquire, CManagePicturesDlg::IDC_ACQUIRE, "Acquire", 1375,
     "Acquire pictures from scanners and webcams."},
    {CManagePicturesDlg::Burn, CManagePicturesDlg::IDC_BURN, "Burn", 1378,
     "Burn all folder pictures to cd and/or dvd."},
    {CManagePicturesDlg::Archive, CManagePicturesDlg::IDC_ARCHIVE, "Archive", 1379,
     "Archive all pictures in your collection as defined by folder and filter options."},
};

} // namespace

CManagePicturesDlg::CManagePicturesDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent) {
    enabled_.fill(true);
    setWindowTitle(QStringLiteral("Manage Pictures"));
    // The height comes from kChoices but the rows come from kTools, so a new tool must be added to
    // both. The seven rows start at 7, 27 and so on to 127.
    setTemplateSize(500, 7 + kChoices * kRowHeight);
    setFixedSize(size());
    int y = 7;
    for (const ToolRow& tool : kTools) {
        auto* button = placeControl(new QPushButton(QString::fromLatin1(tool.text), this),
                                    tool.button, 7, y, 50, 14);
        button->setDefault(tool.choice == Search);
        // In a dialog, Qt makes push buttons auto-default, so a focused one would take Enter over
        // from Search; this turns it off for the others.
        button->setAutoDefault(tool.choice == Search);
        connect(button, &QPushButton::clicked, this,
                [this, choice = tool.choice] { Pick(choice); });
        // The text is 10 high beside a button of 14, so an offset of 2 centres it.
        placeControl(
            MakeNoteEdit(this, QString::fromLatin1(tool.says), kDescriptionLimit, kNoteBlue),
            tool.description, 63, y + 2, 430, 10);
        y += kRowHeight;
    }
}

// Gives 0 for a choice without a row, such as None.
int CManagePicturesDlg::ButtonOf(Choice tool) {
    for (const ToolRow& row : kTools) {
        if (row.choice == tool)
            return row.button;
    }
    return 0;
}

bool CManagePicturesDlg::OnInitDialog() {
    for (const ToolRow& tool : kTools)
        control(tool.button)->setEnabled(enabled_[tool.choice - 1]);
    return true;
}

void CManagePicturesDlg::Pick(Choice tool) {
    // Enter reaches the default button's choice even when it is disabled.
    if (!enabled_[tool - 1])
        return;
    choice = tool;
    EndDialog(host::ui::IDOK);
}

void CManagePicturesDlg::OnCancel() {
    // Clears a pick left from an earlier run, so a cancelled dialog reports no tool.
    choice = None;
    EndDialog(host::ui::IDCANCEL);
}
