#pragma once

#include "RemovableMedia.h"

#include <QImage>
#include <QRect>
#include <future>

// A plain full-screen window for a quick look at one picture: fitted to the
// screen and centred, without a page. Any key or click closes it, and so does
// the picture's disappearance with a removed volume.
class CFullScreenPictureDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 280 };

    explicit CFullScreenPictureDlg(QWidget* parent = nullptr);

    // The picture whose disappearance closes the window.
    void SetPicturePath(const QString& path) { picturePath_ = path; }
    // The file drawn: the picture itself, or the editor's working copy of it.
    void SetWorkingCopyPath(const QString& path) { drawnPath_ = path; }

    // The drawn size in pixels; callers may preset it, each paint recomputes it.
    int height = 768;
    int width = 1024;
    // The screen, read when the window opens.
    int screenWidth = 1024;
    int screenHeight = 768;

    // Where the picture is drawn: fitted and centred on the screen; empty
    // for a file that is not a picture.
    QRect PictureRect();

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    QString watchedFile() const override { return picturePath_; }
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString picturePath_;
    QString drawnPath_;
    // The picture scaled for the screen by the last paint.
    QImage scaled_;
    QRect scaledRect_;
    // The decode for the screen running on another thread, and its target.
    std::shared_future<QImage> decoding_;
    QRect decodingRect_;
};
