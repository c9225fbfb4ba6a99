#pragma once

#include "RemovableMedia.h"

#include <QSize>
#include <QStringList>

class CWebBrowser2;
class QComboBox;

// Resizes a list of pictures by one percentage at one JPEG quality, with the
// progress popup, replacing the pictures (the picture browser) or writing
// copies into the work folder (albums). Afterwards the caller reads the
// pictures resized and those that failed. Esc stops the loop after the
// picture in hand; a removal of the watched drive during the loop stops it
// too, and the dialog then closes as cancelled once the loop has ended.
class CResizeAllDlg : public CWatchingDialog {
    Q_OBJECT
public:
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_QUALITY = 1250;
    static constexpr int IDC_PERCENT = 1251;

    explicit CResizeAllDlg(QWidget* parent = nullptr);

    void SetPicturePath(const QString& path) { picturePath_ = path; }
    void SetFileList(const QStringList& paths) { inputList += paths; }

    int replaceOriginals = 0;
    QStringList inputList;
    QStringList resizedList;
    QStringList failedList;

    QComboBox* qualityList() const { return qualityList_; }
    QComboBox* percentList() const { return percentList_; }
    QSize newSize() const { return newSize_; }
    int quality() const { return quality_; }
    QString previewPagePath() const;
    // Whether the last loop ended before its last picture.
    bool stoppedEarly() const { return stoppedEarly_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnWatchedVolumeRemoved() override;

private:
    void OnSelectPercent();
    void OnSelectQuality();
    void WritePreviewPage();

    QComboBox* qualityList_;
    QComboBox* percentList_;
    CWebBrowser2* browser_;
    QString picturePath_;
    QSize pictureSize_{0, 0};
    QSize newSize_{0, 0};
    int quality_ = 100;
    bool resizing_ = false;
    bool driveGone_ = false;
    bool stoppedEarly_ = false;
};
