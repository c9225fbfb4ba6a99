#pragma once

#include "PictureOptionDialog.h"

class QLineEdit;

// Asks by how many pixels (1 to 10) a step moves.
class CEnterAdjustmentDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_STEP = 1057;

    explicit CEnterAdjustmentDlg(QWidget* parent = nullptr);

    // In: the preset. Out after Adjust: 1..10; 0 after Close.
    int step = 1;

    QLineEdit* stepEdit() const { return stepEdit_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    QLineEdit* stepEdit_;
};
