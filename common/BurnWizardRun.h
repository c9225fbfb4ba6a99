#pragma once

// Counts the CD/DVD wizards open in the program, whichever window opened
// them. Discs are inserted, ejected and erased while one runs, and none of
// them is a drive of pictures: a window that offers a search of each new
// drive keeps quiet meanwhile. Windows live on the user-interface thread
// only, and so does the count.
class BurnWizardRun {
public:
    BurnWizardRun() { ++open_; }
    ~BurnWizardRun() { --open_; }
    BurnWizardRun(const BurnWizardRun&) = delete;
    BurnWizardRun& operator=(const BurnWizardRun&) = delete;

    static bool any() { return open_ > 0; }

private:
    static inline int open_ = 0;
};
