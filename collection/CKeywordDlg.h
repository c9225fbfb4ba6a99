#pragma once

#include "RemovableMedia.h"

class QLineEdit;

// Edits one picture's keyword. The caller stores the keyword when the dialog
// ends with OK and the keyword changed; an empty keyword removes it.
class CKeywordDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 224 };
    static constexpr int IDC_KEYWORD = 1223;
    static constexpr int IDC_HELP_BUTTON = 1226;

    explicit CKeywordDlg(QWidget* parent = nullptr);

    // The picture, watched for disappearance.
    void SetPicturePath(const QString& path) { picturePath_ = path; }
    // The file name the caption shows.
    void SetPictureName(const QString& name) { pictureName_ = name; }
    // The keyword shown, and the one a change is measured against.
    void SetKeyword(const QString& keyword);
    // The keyword text; empty after Close.
    QString GetKeyword() const { return keyword_; }

    // Set by OK: 1 when the keyword differs from the one at opening (case counts).
    int keywordChanged = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    QString watchedFile() const override { return picturePath_; }

private:
    void OnHelp();

    QLineEdit* keywordEdit_;
    QString keyword_;
    QString picturePath_;
    QString pictureName_;
    QString openingKeyword_;
};
