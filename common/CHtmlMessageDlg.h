#pragma once

#include "ui/Dialog.h"

#include <QColor>
#include <QString>
#include <optional>

class CWebBrowser2;

// The program's message box: a small framed window whose whole client area is
// a page view showing a generated page (message.htm, help.htm, or the
// shortcuts panel's helps.htm). It takes no keys at all, so a message cannot
// be dismissed by the key that was meant for the window behind it; only the
// caption's close button ends it.
class CHtmlMessageDlg : public host::ui::Dialog {
    Q_OBJECT
public:
    enum { IDD = 140 };
    static constexpr int IDC_BROWSER = 1001;

    explicit CHtmlMessageDlg(QWidget* parent = nullptr);
    ~CHtmlMessageDlg() override;

    void SetCaption(const QString& caption) { caption_ = caption; }
    void SetPageFile(const QString& pageFile) { pageFile_ = pageFile; }
    QString GetCaption() const { return caption_; }
    QString GetPageFile() const { return pageFile_; }

    // The window's size and position in pixels, applied when it opens.
    // Callers write the size, then place the box with one of the two below.
    int boxWidth = 300;
    int boxHeight = 200;
    int boxX = 0;
    int boxY = 0;

    // Centres a box of this size; a side as large as the screen's starts at 0.
    void CenterOnScreen(int width, int height);
    // The shortcuts panel's place, clear of the viewer's button row: its
    // frame too, once the window manager has given it one, ends above the
    // row. The arguments are not used.
    void PlaceBottomLeft(int unusedX, int unusedY);

    // Writes message.htm in the work folder with the message (HTML) and makes
    // it the page file. False, leaving the page file as it was, when the
    // page cannot be written.
    bool WriteMessagePage(const QString& messageHtml);

    // The page view; null until the window has been initialised.
    CWebBrowser2* browser() const { return browser_; }

    static QColor backgroundColour() { return QColor(0x00, 0x00, 0x80); }
    static QColor textColour() { return QColor(0xFF, 0xFF, 0xFF); }

protected:
    bool OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void ApplyPlacement();
    void KeepFrameAbove();
    void OnBeforeNavigate2(const QString& url, bool* cancel);

    CWebBrowser2* browser_ = nullptr;
    QString caption_;
    QString pageFile_;
    // Where the frame must end (the first row of pixels below it); none for
    // a box placed by its top-left corner.
    std::optional<int> frameEnd_;
};
