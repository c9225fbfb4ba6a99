#pragma once

#include "RemovableMedia.h"

class CWebBrowser2;
class QComboBox;

// Jumps to any picture of the viewer's list: the user picks a picture number
// and sees it echoed in a small preview page.
class CPictureNavigationDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 198 };
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_PICTURES = 1045;

    explicit CPictureNavigationDlg(QWidget* parent = nullptr);

    // Before the run the count of pictures; after OK the chosen picture
    // number (1-based); 1 after Close.
    int number = 1;

    void WritePreviewPage();

    QComboBox* list() const { return list_; }
    CWebBrowser2* browser() const { return browser_; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;

private:
    void OnSelchangePictures();

    QComboBox* list_;
    CWebBrowser2* browser_;
};
