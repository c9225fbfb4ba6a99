#pragma once

#include "PictureOptionDialog.h"

class QLineEdit;

// Asks for a point of the picture, 0,0 being its top left corner.
class CSpecifyCoordinatesDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_X = 1055;
    static constexpr int IDC_Y = 1056;

    explicit CSpecifyCoordinatesDlg(QWidget* parent = nullptr);

    // Out after OK: a point inside the picture; both 0 after Close.
    int x = 0;
    int y = 0;
    // In: the picture's size.
    int pictureWidth = 1;
    int pictureHeight = 1;

    QLineEdit* xEdit() const { return xEdit_; }
    QLineEdit* yEdit() const { return yEdit_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    QLineEdit* xEdit_;
    QLineEdit* yEdit_;
};
