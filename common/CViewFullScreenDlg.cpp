/*
 * Builds a dialog of two view buttons and two lists and moves the caller's settings through it.
 * OnInitDialog carries the colour, the transition and the enabled flags into the controls, so the
 * caller sets them before the dialog runs. Either view button records which one it was, has
 * ReadChoices carry the lists' selections back into the same fields, and ends with IDOK.
 * Cancelling skips ReadChoices, so colour and transition stay as the caller gave them.
 */
#include "CViewFullScreenDlg.h"

#include "CaptionText.h"
#include "PageTables.h"
#include "ui/DialogControls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using host::ui::placeControl;

CViewFullScreenDlg::CViewFullScreenDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), transitionList_(new QComboBox(this)),
      colorList_(new QComboBox(this)) {
    setWindowTitle(QStringLiteral("View Pictures Full Screen"));
    setTemplateSize(255, 138);
    setFixedSize(size());
    auto* group = new QGroupBox(this);
    group->setGeometry(host::ui::dialogUnitsToPixels(7, 4, 241, 127));
    // Both lists became children in the initialiser list, before this box, and Qt stacks later
    // siblings on top. Lowering the box keeps it from covering them.
    group->lower();

    auto* viewOne = placeControl(new QPushButton(QStringLiteral("View One"), this), IDC_VIEW_ONE,
                                 15, 18, 60, 14);
    viewOne->setDefault(true);
    placeControl(
        BlueCaptionText(this, QStringLiteral("View selected picture in this folder full screen.")),
        IDC_TEXT_VIEW_ONE, 82, 15, 162, 20);
    auto* viewAll = placeControl(new QPushButton(QStringLiteral("View All"), this), IDC_VIEW_ALL,
                                 15, 46, 60, 14);
    placeControl(
        BlueCaptionText(this, QStringLiteral("View all pictures in this folder full screen.")),
        IDC_TEXT_VIEW_ALL, 82, 43, 162, 20);
    placeControl(colorList_, IDC_COLORS, 15, 76, 110, 12);
    placeControl(BlueCaptionText(this, QStringLiteral("select picture background")),
                 IDC_TEXT_COLORS, 132, 72, 112, 20);
    placeControl(transitionList_, IDC_TRANSITIONS, 15, 104, 110, 12);
    placeControl(BlueCaptionText(this, QStringLiteral("select slide show effect")),
                 IDC_TEXT_TRANSITIONS, 132, 100, 112, 20);
    // Qt opens a list with at most ten rows by default; these limits let it show as many as there
    // are colours or effects.
    colorList_->setMaxVisibleItems(kColorCount);
    transitionList_->setMaxVisibleItems(kEffectCount);

    connect(viewOne, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(viewAll, &QPushButton::clicked, this, [this] { OnViewAll(); });
}

bool CViewFullScreenDlg::OnInitDialog() {
    // Clearing first keeps a repeated initialisation from doubling the entries. The index is set
    // after addItems because an empty list cannot select one.
    colorList_->clear();
    colorList_->addItems(ColorNames());
    colorList_->setCurrentIndex(ColorIndexFromName(backgroundColor_));
    transitionList_->clear();
    transitionList_->addItems(EffectNames());
    transitionList_->setCurrentIndex(transitionIndex);
    control(IDC_VIEW_ONE)->setEnabled(viewOneEnabled != 0);
    control(IDC_VIEW_ALL)->setEnabled(viewAllEnabled != 0);
    return true;
}

// The colour is kept by its name and the transition by its position, so the order of the effect
// names is part of what the caller stores.
void CViewFullScreenDlg::ReadChoices() {
    backgroundColor_ = colorList_->currentText();
    transitionIndex = transitionList_->currentIndex();
}

// Returning without EndDialog leaves the dialog open and the choice as it was.
void CViewFullScreenDlg::OnOK() {
    // Enter reaches OK as well; a disabled View One stays unavailable to it.
    if (!viewOneEnabled)
        return;
    choice = ViewOne;
    ReadChoices();
    EndDialog(host::ui::IDOK);
}

// Needs no test like the one in OnOK: it is reached by the View All button alone, and a disabled
// button sends no click.
void CViewFullScreenDlg::OnViewAll() {
    choice = ViewAll;
    ReadChoices();
    EndDialog(host::ui::IDOK);
}

void CViewFullScreenDlg::OnCancel() {
    choice = Cancelled;
    EndDialog(host::ui::IDCANCEL);
}
