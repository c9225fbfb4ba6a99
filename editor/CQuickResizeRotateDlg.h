#pragma once

#include "EditRender.h"
#include "options/PictureOptionDialog.h"

#include <QSize>

class CWebBrowser2;
class QCheckBox;
class QComboBox;

// Makes a resized and/or losslessly turned copy of one picture in the work
// folder ("_T_" + its name), or puts it over the picture when asked, for the
// wallpaper commands, e-mail and albums. After IDOK the copy is at
// GetResultPath (or, after an overwrite, at the picture's own path); a step
// that failed ends the dialog with IDCANCEL after its message, so a caller
// never takes a path that was not written.
class CQuickResizeRotateDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_QUALITY = 1240;
    static constexpr int IDC_RESIZE_BOX = 1241;
    static constexpr int IDC_ROTATE_BOX = 1242;
    static constexpr int IDC_RESIZE_LIST = 1243;
    static constexpr int IDC_ROTATE_LIST = 1244;

    explicit CQuickResizeRotateDlg(QWidget* parent = nullptr);

    // Set by the caller before DoModal: whether the copy replaces the
    // picture. The picture is replaced also when it is itself one of the
    // copies this program made in the work folder.
    int overwriteOriginal = 1;

    QString GetResultPath() const { return resultPath_; }

    QComboBox* qualityList() const { return qualityList_; }
    QComboBox* resizeList() const { return resizeList_; }
    QComboBox* rotateList() const { return rotateList_; }
    QCheckBox* resizeBox() const { return resizeBox_; }
    QCheckBox* rotateBox() const { return rotateBox_; }
    QSize newSize() const { return newSize_; }
    int quality() const { return quality_; }
    QString previewPagePath() const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnResizeBox();
    void OnRotateBox();
    void OnSelectResize();
    void OnSelectRotate();
    void OnSelectQuality();
    void ApplyOkRule();
    void WritePreviewPage();
    // After a step rendered (or failed to): the copy recorded as ours and,
    // when overwriting, put over the picture; the failure's message shown.
    bool FinishStep(RenderResult rendered, const QString& failure, bool overwrite, QString* source);

    QComboBox* qualityList_;
    QCheckBox* resizeBox_;
    QCheckBox* rotateBox_;
    QComboBox* rotateList_;
    QComboBox* resizeList_;
    CWebBrowser2* browser_;
    bool resizeOn_ = false;
    bool rotateOn_ = false;
    QSize pictureSize_{0, 0};
    QSize newSize_{0, 0};
    QString resultPath_;
    int quality_ = 100;
};
