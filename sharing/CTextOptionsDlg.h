/*
 * Declares a dialog that keeps its whole state in one CaptionStyle: loading fills it, the controls
 * change it, and saving, the preview and the getters read it. A caller can still read the getters
 * after the dialog has ended.
 */
#pragma once

#include "AlbumProject.h"
#include "RemovableMedia.h"
#include "files/Status.h"

#include <QString>

class CWebBrowser2;
class QCheckBox;
class QComboBox;

// "Text Options": the caption style of new albums, kept in options.ini, with
// a live preview.
class CTextOptionsDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 203 };
    static constexpr int IDC_PREVIEW = 1001;
    static constexpr int IDC_FONT = 1292;
    static constexpr int IDC_SIZE = 1293;
    static constexpr int IDC_COLOR = 1294;
    static constexpr int IDC_BACKGROUND = 1295;
    static constexpr int IDC_BOLD = 1296;
    static constexpr int IDC_ITALIC = 1297;
    static constexpr int IDC_UNDERLINE = 1298;

    explicit CTextOptionsDlg(QWidget* parent = nullptr);

    bool LoadOptions();
    host::Status SaveOptions();

    // The size is text as the combo box lists it, such as "4", not a number.
    QString GetFont() const { return style_.font; }
    QString GetFontSize() const { return style_.size; }
    QString GetFontColor() const { return style_.color; }
    QString GetBackground() const { return style_.background; }
    const CaptionStyle& style() const { return style_; }

    // Set by the album builder: the preview says captions are scaled there.
    int albumNote = 0;

    void WritePreviewPage();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnChoice();

    // The controls are created as children of the dialog, so Qt deletes them with it.
    QComboBox* fontBox_;
    QComboBox* sizeBox_;
    QComboBox* colorBox_;
    QComboBox* backgroundBox_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QCheckBox* underline_;
    CWebBrowser2* preview_;
    CaptionStyle style_;
    // False until OnInitDialog has filled the controls; OnChoice does nothing before that.
    bool ready_ = false;
};
