#pragma once

#include "RemovableMedia.h"

#include <array>

// "Manage Pictures": the seven collection tools, each a button with a line
// that says what it does. It only hands back the tool the user picked; the
// browser runs it.
class CManagePicturesDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 274 };
    // The tools by the number the dialog hands back.
    enum Choice { None = 0, Search, Transfer, Acquire, Folders, Filters, Burn, Archive };
    static constexpr int kChoices = 7;

    static constexpr int IDC_SEARCH = host::ui::IDOK;
    static constexpr int IDC_BURN = 1267;
    static constexpr int IDC_TRANSFER = 1336;
    static constexpr int IDC_ACQUIRE = 1386;
    static constexpr int IDC_FOLDERS = 1387;
    static constexpr int IDC_FILTERS = 1388;
    static constexpr int IDC_ARCHIVE = 1391;

    explicit CManagePicturesDlg(QWidget* parent = nullptr);

    // Every tool is offered unless the caller turns it off before DoModal.
    void EnableChoice(Choice tool, bool enabled) { enabled_[tool - 1] = enabled; }

    // The tool picked (with IDOK), None after a cancel.
    int choice = None;

    // The id of a tool's button.
    static int ButtonOf(Choice tool);

protected:
    bool OnInitDialog() override;
    // Enter picks the default button, Search.
    void OnOK() override { Pick(Search); }
    void OnCancel() override;

private:
    void Pick(Choice tool);

    std::array<bool, kChoices> enabled_;
};
