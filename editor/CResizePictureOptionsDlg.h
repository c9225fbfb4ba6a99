#pragma once

#include "options/PictureOptionDialog.h"

class CWebBrowser2;
class QCheckBox;
class QComboBox;
class QLineEdit;

// Asks for a size as a percentage (1 to 300) or as a custom width and
// height (1 to 10000). In the viewer's mode the choice sets how pictures are
// shown (100 percent fits them to the screen; Restore Size returns to it);
// in the file mode it is the new size of the editor's working copy, and 100
// percent cannot be confirmed.
class CResizePictureOptionsDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_CUSTOM_SIZE = 1063;
    static constexpr int IDC_PERCENT = 1064;
    static constexpr int IDC_HEIGHT = 1065;
    static constexpr int IDC_WIDTH = 1066;
    static constexpr int IDC_RESTORE_SIZE = 1067;
    static constexpr int IDC_RESIZE = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;

    explicit CResizePictureOptionsDlg(QWidget* parent = nullptr);

    // The picture whose loss closes the dialog, where it is not the picture
    // measured: the editor has its working copy measured, which stays in
    // the work folder, and the original watched, whose drive may go.
    void SetWatchedPicture(const QString& path) { watchedPicture_ = path; }

    // In before DoModal, out after it.
    int height = 0;
    int width = 0;
    int percent = 100;
    int customSize = 0;
    int fileMode = 0;
    // The base of the percentages: the caller's, or the picture's once read.
    int pictureWidth = 0;
    int pictureHeight = 0;

    QComboBox* percentList() const { return percentList_; }
    QLineEdit* widthEdit() const { return widthEdit_; }
    QLineEdit* heightEdit() const { return heightEdit_; }
    QString previewPagePath() const;

protected:
    QString watchedFile() const override {
        return watchedPicture_.isEmpty() ? picturePath_ : watchedPicture_;
    }
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnCustomSize();
    void OnSelectPercent();
    void OnChangeSide();
    void OnRestoreSize();
    void ApplySelectionRule();
    void FillPercentList();
    bool TakeSides();
    void ShowSides();
    void WritePreviewPage();

    QString watchedPicture_;
    QCheckBox* customBox_;
    QComboBox* percentList_;
    CWebBrowser2* browser_;
    QLineEdit* heightEdit_;
    QLineEdit* widthEdit_;
};
