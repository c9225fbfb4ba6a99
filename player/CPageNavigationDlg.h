#pragma once

#include "ui/Dialog.h"

class CWebBrowser2;
class QComboBox;

// Page Navigation: jumps to any page of the album.
class CPageNavigationDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 199 };
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_PAGES = 1043;

    explicit CPageNavigationDlg(QWidget* parent = nullptr);

    // Before the run the page count; after OK the chosen page (1-based).
    int page = 1;
    int screensaverMode = 0;
    QString versionName;

    QComboBox* list() const { return list_; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void WritePreviewPage();

    QComboBox* list_;
    CWebBrowser2* browser_;
};
