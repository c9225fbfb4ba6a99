#pragma once

#include "PictureOptionDialog.h"

class QComboBox;
class QLineEdit;

// Asks which side of the picture to cut and by how many pixels (1 to 500).
class CCropOptionsDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_SIDE = 1050;
    static constexpr int IDC_PIXELS = 1051;

    explicit CCropOptionsDlg(QWidget* parent = nullptr);

    // In: the preset. Out after OK: 1..500.
    int pixels = 50;
    // Out: 0 Top, 1 Bottom, 2 Left, 3 Right; -1 after Cancel.
    int side = 0;

    QComboBox* sideList() const { return sideList_; }
    QLineEdit* pixelsEdit() const { return pixelsEdit_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnChangePixels();

    QComboBox* sideList_;
    QLineEdit* pixelsEdit_;
};
