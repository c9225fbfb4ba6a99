#pragma once

#include "PrintOptionsState.h"
#include "RemovableMedia.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "Print Options": how one picture goes on its page, fitted and resized,
// tiled below 100 percent, or at 4 x 6 inches. The caller hands in the
// picture's size fitted to the page and the printer's resolution, and reads
// the choice back. Only Print Picture prints: Esc, the close box and the
// removal of the watched drive close it as cancelled. With no watched folder
// (the editor's print) no removal closes it; the picture's going is only
// noted in pictureGone.
class CPrintOptionsDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 262 };
    static constexpr int IDC_FOUR_BY_SIX = 1301;
    static constexpr int IDC_TILE = 1302;
    static constexpr int IDC_RESIZE = 1303;
    static constexpr int IDC_HEIGHT = 1304;
    static constexpr int IDC_WIDTH = 1305;
    static constexpr int IDC_RESOLUTION = 1306;
    static constexpr int IDC_PRINT_PICTURE = host::ui::IDOK;

    explicit CPrintOptionsDlg(QWidget* parent = nullptr);

    void SetPicturePath(const QString& path) { picturePath_ = path; }

    // Written by the caller before DoModal: the size the picture prints at
    // (inches, shown), its size at 100 percent, and the printer's resolution.
    double height = 4.0;
    double width = 6.0;
    double fittedWidth = 0;
    double fittedHeight = 0;
    int dpiX = 0;
    int dpiY = 0;

    // Read back after DoModal.
    int percent = 100;
    int tileFlag = 0;
    int fourBySixFlag = 0;
    int pictureGone = 0;
    OnePictureChoice choice() const { return state_.choice(); }

protected:
    bool OnInitDialog() override;
    QString watchedFile() const override { return picturePath_; }
    void OnWatchedVolumeRemoved() override;

private:
    void OnSelectResize();
    void OnSelectTile();
    void OnFourBySix();
    // The state into the members and the controls.
    void ShowState();

    PrintOptionsState state_;
    QString picturePath_;
    QCheckBox* fourBySixBox_;
    QComboBox* tileList_;
    QComboBox* resizeList_;
    QLineEdit* heightEdit_;
    QLineEdit* widthEdit_;
    QLineEdit* resolutionEdit_;
};
