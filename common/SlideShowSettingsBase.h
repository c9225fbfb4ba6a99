#pragma once

#include "PageGuard.h"
#include "RemovableMedia.h"

class CWebBrowser2;
class QLineEdit;
namespace host::ui {
class UpDownControl;
}

// What both programs' Slide Show Settings dialogs are: how many seconds each
// picture stays on the screen (3 to 60) on a horizontal up-down control, the
// choice previewed in a small page. Each program's dialog gives its layout,
// where its preview goes and the seconds it opens with.
class SlideShowSettingsBase : public CWatchingDialog {
    Q_OBJECT
public:
    static constexpr int IDC_EXPLORER = 1001;

    // After IDOK the seconds chosen (3 to 60); 3 after Close.
    int seconds = 3;

    void WritePreviewPage();

    host::ui::UpDownControl* spin() const { return spin_; }
    CWebBrowser2* browser() const { return browser_; }

protected:
    // Where the two dialogs differ (dialog units where they are places).
    struct Layout {
        int templateWidth;
        int browserWidth;
        int secondsId;
        int spinId;
        int spinX;
        int closeX;
        PageOwner pageOwner;
        RemovalTest removalTest;
    };
    SlideShowSettingsBase(const Layout& layout, QWidget* parent);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // Asked first when the dialog opens: the seconds it shows.
    virtual int OpeningSeconds() { return 3; }
    // The preview page's file.
    virtual QString PreviewPagePath() const = 0;

private:
    void OnChangeSeconds();

    host::ui::UpDownControl* spin_;
    CWebBrowser2* browser_;
    QLineEdit* secondsEdit_;
    int ready_ = 0;
};
