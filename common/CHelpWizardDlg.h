#pragma once

#include "RemovableMedia.h"

class CWebBrowser2;
class QComboBox;

// Answers the program's "How do I ..." questions: the user picks a question
// and reads its answer, with a link that prints it, in the page below.
class CHelpWizardDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 282 };
    static constexpr int IDC_EXPLORER = 1001;
    static constexpr int IDC_QUESTIONS = 1399;

    explicit CHelpWizardDlg(QWidget* parent = nullptr);

    QComboBox* list() const { return list_; }
    CWebBrowser2* browser() const { return browser_; }

protected:
    bool OnInitDialog() override;

private:
    void OnSelchangeQuestions();
    void ShowAnswer(int index);

    QComboBox* list_;
    CWebBrowser2* browser_;
};
