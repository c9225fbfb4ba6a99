#pragma once

#include "ui/Dialog.h"
#include "ui/ForeignWindow.h"

#include <QWidget>

class CWebBrowser2;

// The child dialog of the preview: one page view showing logo.htm.
class CPreviewPageDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 196 };
    static constexpr int IDC_EXPLORER = 1001;

    explicit CPreviewPageDlg(QWidget* parent = nullptr);
    CWebBrowser2* browser() const { return browser_; }

private:
    CWebBrowser2* browser_;
};

// The screensaver's preview: logo.htm inside the display settings' preview
// area, whose window handle came on the command line, until that window goes.
// Where the display cannot put it there (or the handle names no window) it
// is a small window of its own, until it is closed or destroyed.
class CScreensaverPreviewWnd : public QWidget {
    Q_OBJECT
public:
    CScreensaverPreviewWnd();
    ~CScreensaverPreviewWnd() override;

    // Shows the window for the parent's preview; false when it cannot be shown.
    bool Create(quint64 parent);
    CPreviewPageDlg* page() const { return page_; }
    // Whether it lives inside the parent's window.
    bool isEmbedded() const { return embedded_; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString versionName_;
    bool firstPaint_ = true;
    CPreviewPageDlg* page_ = nullptr;
    host::ui::ForeignParent parent_;
    host::ui::NativeWindowWatch ownWindow_;
    bool embedded_ = false;
};
