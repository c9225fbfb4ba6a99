#pragma once

#include "PictureOptionDialog.h"

class QComboBox;

// Asks how strongly Sharpen or Smooth works: one entry a step from the
// minimum to the maximum. OK and Cancel both set the strength; the caller
// acts on OK only.
class CFilterStrengthDlg : public PictureOptionDialog {
    Q_OBJECT
public:
    static constexpr int IDC_HINT = 1053;
    static constexpr int IDC_STRENGTH = 1054;

    explicit CFilterStrengthDlg(QWidget* parent = nullptr);

    QString hint = QStringLiteral("Try different setting(s) for best results.");
    int minimum = 9;
    int maximum = 50;
    int selected = 5;
    // In: the preset. Out: the strength of the entry selected.
    int strength = 14;

    QComboBox* strengthList() const { return strengthList_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void TakeStrength();

    QComboBox* strengthList_;
};
