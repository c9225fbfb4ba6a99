#pragma once

#include "RemovableMedia.h"

#include <QString>

// The small dialogs that choose between two ways on before a tool opens
// (Share Pictures, Print Pictures, Upload Options): the first choice is 1,
// the second 2, both with IDOK; Esc, the close box, a Close button and the
// removal of the watched folder's drive end with 0 and IDCANCEL.
class ChooserDialog : public CWatchingDialog {
    Q_OBJECT
public:
    int choice = 0;

protected:
    explicit ChooserDialog(QWidget* parent);
    // Enter reaches the first choice too.
    void OnOK() override { Choose(1); }
    void OnCancel() override;
    void Choose(int chosen);
    virtual bool offers(int) const { return true; }
};

// A chooser whose two buttons stand one above the other, each with its
// description beside it in blue; the caller may turn either choice off.
class DescribedChooserDialog : public ChooserDialog {
    Q_OBJECT
public:
    int firstChoiceEnabled = 1;
    int secondChoiceEnabled = 1;

protected:
    struct Way {
        QString button;
        int id;
        QString description; // at most 100 characters
        int descriptionId;
    };
    DescribedChooserDialog(QWidget* parent, const QString& caption, const Way& first,
                           const Way& second);
    bool OnInitDialog() override;
    bool offers(int chosen) const override;

private:
    int firstId_;
    int secondId_;
};
