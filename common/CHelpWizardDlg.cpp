/*
 * Shows the answer to the question picked in a list by writing it as a page and loading that into
 * the view below. Opening fills the list and shows the first answer; after that each change of
 * selection leads to ShowAnswer. Links pass through PageGuardCancels before the view follows them.
 */
#include "CHelpWizardDlg.h"

#include "CAppFolders.h"
#include "CWebBrowser2.h"
#include "MessagePages.h"
#include "PageGuard.h"
#include "SmallDialogPages.h"
#include "ui/DialogControls.h"

#include <QComboBox>
#include <QSignalBlocker>

using host::ui::placeControl;

CHelpWizardDlg::CHelpWizardDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), list_(new QComboBox(this)),
      browser_(new CWebBrowser2(this)) {
    setWindowTitle(QStringLiteral("Help Wizard"));
    setTemplateSize(368, 190);
    setFixedSize(size());
    placeControl(list_, IDC_QUESTIONS, 7, 7, 354, 12);
    placeControl(browser_, IDC_EXPLORER, 7, 23, 354, 160);
    connect(list_, &QComboBox::currentIndexChanged, this, [this] { OnSelchangeQuestions(); });
    connect(browser_, &CWebBrowser2::BeforeNavigate2, this, [](const QString& url, bool* cancel) {
        if (PageGuardCancels(PageOwner::HelpWizard, url))
            *cancel = true;
    });
}

bool CHelpWizardDlg::OnInitDialog() {
    {
        // Filling the list changes its current index, which would otherwise write and load a page
        // before the explicit ShowAnswer(0).
        const QSignalBlocker blocker(list_);
        list_->clear();
        for (const HelpWizardEntry& entry : HelpWizardEntries())
            list_->addItem(entry.question);
        list_->setCurrentIndex(0);
    }
    ShowAnswer(0);
    return true;
}

void CHelpWizardDlg::OnSelchangeQuestions() {
    const int index = list_->currentIndex();
    // The index is -1 when nothing is selected, which matches no answer.
    if (index < 0)
        return;
    ShowAnswer(index);
}

void CHelpWizardDlg::ShowAnswer(int index) {
    // All answers share one file, so each overwrites the last and the view must navigate again.
    const QString page = CAppFolders().GetWorkFolder() + kHelpPageName;
    WriteGeneratedPage(page, HelpWizardAnswerPage(HelpWizardAnswer(index)))
        .ignore(host::Because::PageOnlyShown);
    browser_->Navigate(page);
}
