#pragma once

#include "RemovableMedia.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// "Print All Pictures": the height of the proof sheets' pictures (their
// width follows) and whether each picture's name is printed below it.
class CPrintAllPicturesDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 269 };
    static constexpr int IDC_HEIGHT = 1311;
    static constexpr int IDC_RESIZE = 1312;
    static constexpr int IDC_PROMPT = 1313;
    static constexpr int IDC_NAMES = 1314;
    static constexpr int IDC_PRINT = host::ui::IDOK;
    static constexpr int IDC_CLOSE = host::ui::IDCANCEL;

    explicit CPrintAllPicturesDlg(QWidget* parent = nullptr);

    void SetPromptText(const QString& text) { promptText_ = text; }

    // Inches; what is typed must lie within 0.0001 and 10.
    double pictureHeight = 2.0;
    int namesFlag = 0;

    QString promptText() const { return promptText_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnSelectResize();

    QString promptText_;
    QCheckBox* namesBox_;
    QComboBox* resizeList_;
    QLineEdit* heightEdit_;
    QLabel* prompt_ = nullptr;
};
