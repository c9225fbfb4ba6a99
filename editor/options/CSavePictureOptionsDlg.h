#pragma once

#include "ChoiceDialog.h"

// Asks whether to save the changes over the original picture or under a
// new name.
class CSavePictureOptionsDlg : public ChoiceDialog {
    Q_OBJECT
public:
    static constexpr int IDC_SAVE = host::ui::IDOK;
    static constexpr int IDC_SAVE_AS = 1059;
    static constexpr int IDC_SAVE_TEXT = 1060;
    static constexpr int IDC_SAVE_AS_TEXT = 1061;
    enum Choice { Cancelled = 0, Save = 1, SaveAs = 2 };

    explicit CSavePictureOptionsDlg(QWidget* parent = nullptr);

    QString saveText = QStringLiteral("Save your changes under picture's original filename.");
    QString saveAsText = QStringLiteral("Save your changes under new filename.");
    // In: the original picture has gone; it cannot be saved over.
    int pictureGone = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};
