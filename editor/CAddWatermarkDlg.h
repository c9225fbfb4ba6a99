#pragma once

#include "CoordinatesChoice.h"
#include "options/PictureOptionDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

// Asks how large, how opaque and where a watermark picture is drawn over
// the picture: one of four corners, or coordinates asked in Specify
// Coordinates.
class CAddWatermarkDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_HEIGHT = 1320;
    static constexpr int IDC_WIDTH = 1321;
    static constexpr int IDC_RESIZE = 1322;
    static constexpr int IDC_TRANSPARENCY = 1323;
    static constexpr int IDC_LOCATION = 1324;
    static constexpr int IDC_COORDINATES = 1325;

    explicit CAddWatermarkDlg(QWidget* parent = nullptr);

    // In: the watermark's size, and its own size the Resize list starts
    // from. Out after OK: the size chosen.
    int height = 100;
    int width = 100;
    // In: the edited picture's size, the largest watermark allowed.
    int maxWidth = 512;
    int maxHeight = 384;
    int originalWidth = 100;
    int originalHeight = 100;
    // Out after OK: the corner (0 left upper, 1 right upper, 2 left lower,
    // 3 right lower) or -1 for the coordinates; the Transparency entry
    // (entry i stands for (i + 1) x 10 percent opacity).
    int location = 0;
    int transparency = 2;
    int x = 0;
    int y = 0;

    QLineEdit* widthEdit() const { return widthEdit_; }
    QLineEdit* heightEdit() const { return heightEdit_; }
    QComboBox* resizeList() const { return resizeList_; }
    QComboBox* transparencyList() const { return transparencyList_; }
    QComboBox* locationList() const { return locationList_; }
    QCheckBox* coordinatesBox() const { return coordinatesBox_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    bool TakeEdits();
    void ShowSize();
    void OnResizeChange(int entry);
    void OnSpecifyCoordinates();

    QCheckBox* coordinatesBox_;
    QComboBox* resizeList_;
    QComboBox* transparencyList_;
    QComboBox* locationList_;
    QLineEdit* heightEdit_;
    QLineEdit* widthEdit_;
    CoordinatesChoice coordinates_;
    bool ready_ = false;
};
