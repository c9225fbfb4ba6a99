/*
 * Shows the print choices for one picture and keeps them in step with a state object that does the
 * working out. Each handler passes the user's choice to state_ and then calls ShowState, which
 * copies the result to the public members and the controls. The handlers therefore never set a
 * control or a result member themselves, and one choice may change or disable the others.
 * OnInitDialog starts the same path from the fitted size, which the caller must have set by then.
 */
#include "CPrintOptionsDlg.h"

#include "PercentList.h"
#include "ui/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using host::ui::placeControl;

namespace {

// QLineEdit applies its maximum length to text set by code too, so a longer resolution text would
// be cut.
constexpr int kResolutionLimit = 50;

} // namespace

CPrintOptionsDlg::CPrintOptionsDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent), fourBySixBox_(new QCheckBox(this)),
      tileList_(new QComboBox(this)), resizeList_(new QComboBox(this)),
      heightEdit_(new QLineEdit(this)), widthEdit_(new QLineEdit(this)),
      resolutionEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Print Options"));
    setTemplateSize(250, 96);
    setFixedSize(size());
    placeControl(fourBySixBox_, IDC_FOUR_BY_SIX, 7, 8, 100, 10);
    fourBySixBox_->setText(QStringLiteral("4 x 6 (Borderless)"));
    placeControl(new QLabel(QStringLiteral("Resize:"), this), -1, 130, 9, 30, 8);
    placeControl(resizeList_, IDC_RESIZE, 162, 7, 81, 12);
    resizeList_->setMaxVisibleItems(12);

    host::ui::placeGroupBox(this, QStringLiteral("Tile Picture "), 7, 24, 112, 32);
    placeControl(tileList_, IDC_TILE, 14, 38, 98, 12);
    host::ui::placeGroupBox(this, QStringLiteral("Picture Size"), 126, 24, 117, 32);
    placeControl(new QLabel(QStringLiteral("Height:"), this), -1, 131, 40, 30, 8);
    placeControl(heightEdit_, IDC_HEIGHT, 161, 38, 24, 12);
    placeControl(new QLabel(QStringLiteral("Width:"), this), -1, 188, 40, 27, 8);
    placeControl(widthEdit_, IDC_WIDTH, 215, 38, 24, 12);
    host::ui::placeGroupBox(this, QStringLiteral("Printer Resolution"), 7, 60, 112, 30);
    placeControl(resolutionEdit_, IDC_RESOLUTION, 14, 73, 98, 12);
    resolutionEdit_->setMaxLength(kResolutionLimit);
    // The sizes only show what the choices print at; typing in them would
    // change nothing, so they take no typing.
    for (QLineEdit* edit : {heightEdit_, widthEdit_, resolutionEdit_})
        edit->setReadOnly(true);
    const auto [print] = host::ui::placeButtonRow(
        this, 75, {{QStringLiteral("Print Picture"), IDC_PRINT_PICTURE, 176, 67}});
    connect(print, &QPushButton::clicked, this, [this] { OnOK(); });

    // The lists use activated, which only the user's choice emits, so ShowState can set their
    // index without running these handlers again.
    connect(resizeList_, &QComboBox::activated, this, [this] { OnSelectResize(); });
    connect(tileList_, &QComboBox::activated, this, [this] { OnSelectTile(); });
    connect(fourBySixBox_, &QCheckBox::toggled, this, [this] { OnFourBySix(); });
}

bool CPrintOptionsDlg::OnInitDialog() {
    // The editor's print watches no folder: there the picture itself is watched,
    // and its going only noted.
    setRemovalTest(watchedFolder_.isEmpty() ? RemovalTest::File : RemovalTest::Root);
    resolutionEdit_->setText(QStringLiteral("%1 X %2").arg(dpiX).arg(dpiY));
    resizeList_->clear();
    resizeList_->addItems(PercentListTexts());
    // The resize list is filled before this, since ShowState selects an entry and an empty list
    // has none to select.
    state_.Open(QSizeF(fittedWidth, fittedHeight));
    ShowState();
    return true;
}

void CPrintOptionsDlg::ShowState() {
    height = state_.height;
    width = state_.width;
    percent = state_.percent;
    tileFlag = state_.tile ? 1 : 0;
    fourBySixFlag = state_.fourBySix ? 1 : 0;
    resizeList_->setCurrentIndex(state_.resizeEntry);
    resizeList_->setEnabled(state_.resizeEnabled);
    // Refilled only when the number of entries changes, so two tile lists of equal length must
    // hold the same texts. The index is set afterwards because clearing the list loses it.
    if (tileList_->count() != state_.tileItems.size()) {
        tileList_->clear();
        tileList_->addItems(state_.tileItems);
    }
    tileList_->setCurrentIndex(state_.tileEntry);
    tileList_->setEnabled(state_.tileEnabled);
    // A plain setChecked would emit toggled on a change and lead back through OnFourBySix into
    // ShowState.
    host::ui::setCheckedQuietly(fourBySixBox_, state_.fourBySix);
    heightEdit_->setText(InchesText(height));
    widthEdit_->setText(InchesText(width));
}

void CPrintOptionsDlg::OnSelectResize() {
    state_.ChooseResize(resizeList_->currentIndex());
    ShowState();
}

void CPrintOptionsDlg::OnSelectTile() {
    state_.ChooseTile(tileList_->currentIndex());
    ShowState();
}

void CPrintOptionsDlg::OnFourBySix() {
    state_.SetFourBySix(fourBySixBox_->isChecked());
    ShowState();
}

// Branches on the same empty watchedFolder_ as the removal test chosen in OnInitDialog, so the two
// must change together.
void CPrintOptionsDlg::OnWatchedVolumeRemoved() {
    if (watchedFolder_.isEmpty()) {
        pictureGone = 1;
        return;
    }
    OnCancel();
}
