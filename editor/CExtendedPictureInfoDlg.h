#pragma once

#include "ExifInfoPage.h"
#include "ExifSummary.h"
#include "RemovableMedia.h"

class CWebBrowser2;

// Shows what a picture's EXIF block says about the camera and the shot as a
// small page with a link that prints it, or "Not Available". The browser
// shows the picture itself; the editor shows its working copy while it
// watches the original.
class CExtendedPictureInfoDlg : public CWatchingDialog {
    Q_OBJECT
public:
    static constexpr int IDC_EXPLORER = 1001;

    explicit CExtendedPictureInfoDlg(QWidget* parent = nullptr);

    // The picture whose disappearance with a removed volume closes the window.
    void SetPicturePath(const QString& path) { picturePath_ = path; }
    // The picture whose EXIF block is read.
    void SetWorkingCopyPath(const QString& path) { workingCopyPath_ = path; }

    const ExifSummary& summary() const { return summary_; }
    const std::vector<ExifInfoRow>& rows() const { return rows_; }
    QString pagePath() const;
    CWebBrowser2* browser() const { return browser_; }

protected:
    bool OnInitDialog() override;
    QString watchedFile() const override { return picturePath_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CWebBrowser2* browser_;
    QString picturePath_;
    ExifSummary summary_{};
    QString workingCopyPath_;
    std::vector<ExifInfoRow> rows_;
};
