#pragma once

#include "PictureOptionDialog.h"

class QComboBox;

// Asks how to turn or flip the picture.
class CRotatePictureOptionsDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_CHOICE = 1052;

    explicit CRotatePictureOptionsDlg(QWidget* parent = nullptr);

    // 0 90 degrees, 1 180, 2 270, 3 flip horizontal, 4 flip vertical; -1 after Cancel.
    int choice = 0;

    QComboBox* choiceList() const { return choiceList_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    QComboBox* choiceList_;
};
