#pragma once

#include "RemovableMedia.h"

class QComboBox;

// Asks how the browser's pictures are to be shown full screen: the selected
// picture alone or the whole folder, on which background colour and with
// which page transition.
class CViewFullScreenDlg : public CWatchingDialog {
    Q_OBJECT
public:
    enum { IDD = 276 };
    static constexpr int IDC_VIEW_ONE = 1; // the OK button
    static constexpr int IDC_VIEW_ALL = 1336;
    static constexpr int IDC_COLORS = 1020;
    static constexpr int IDC_TRANSITIONS = 1022;
    static constexpr int IDC_TEXT_VIEW_ONE = 1392;
    static constexpr int IDC_TEXT_VIEW_ALL = 1393;
    static constexpr int IDC_TEXT_COLORS = 1394;
    static constexpr int IDC_TEXT_TRANSITIONS = 1395;

    enum Choice { Cancelled = 0, ViewOne = 1, ViewAll = 2 };

    explicit CViewFullScreenDlg(QWidget* parent = nullptr);

    void SetBackgroundColor(const QString& color) { backgroundColor_ = color; }
    QString GetBackgroundColor() const { return backgroundColor_; }

    // What the user chose; 0 when the dialog was cancelled or closed.
    int choice = Cancelled;
    // The transition list's entry (0 to 23; 23 is "No Album Effects").
    int transitionIndex = 0;
    // The caller clears these to disable a button.
    int viewOneEnabled = 1;
    int viewAllEnabled = 1;

    void ReadChoices();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnViewAll();

    QComboBox* transitionList_;
    QComboBox* colorList_;
    QString backgroundColor_ = QStringLiteral("black");
};
