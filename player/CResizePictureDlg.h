/*
 * Declares a modal choice of zoom whose input and outcome share one public field, set before the
 * run and read after it.
 */
#pragma once

#include "ui/Dialog.h"

class CWebBrowser2;
class QComboBox;

// Resize Picture: the page's picture at 10% to 300% of its fitted size.
class CResizePictureDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 179 };
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_RESTORE = 1044;
    static constexpr int IDC_SIZES = 1045;

    explicit CResizePictureDlg(QWidget* parent = nullptr);

    // In percent. Restore and Close both leave 100 here, so the dialog's result tells them apart.
    int zoom = 100;
    int screensaverMode = 0;
    QString versionName;

    void ReadZoom();
    QComboBox* list() const { return list_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void WritePreviewPage();

    QComboBox* list_;
    CWebBrowser2* browser_;
};
