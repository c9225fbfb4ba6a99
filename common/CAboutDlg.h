#pragma once

#include "RemovableMedia.h"

#include <QtGlobal>

// The small box that names the program, its edition and release, and its
// makers, white on navy.
class CAboutDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 100 };
    static constexpr int IDC_ICON = 128;
    static constexpr int IDC_PRODUCT = 1002;
    static constexpr int IDC_NOTICE = 1003;

    explicit CAboutDlg(QWidget* parent = nullptr);
    // The album player's box: its own caption and a single line of text.
    CAboutDlg(const QString& caption, const QString& line, QWidget* parent = nullptr);

    // Colours as the platform's 0x00BBGGRR values.
    quint32 backgroundColor() const { return backgroundColor_; }
    quint32 textColor() const { return textColor_; }

protected:
    bool OnInitDialog() override;

private:
    void placeContents();
    void addLine(const QString& text, int id, int x, int y, int width);

    quint32 backgroundColor_ = 0x800000;
    quint32 textColor_ = 0xFFFFFF;
};
