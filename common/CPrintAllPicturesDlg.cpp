/*
 * Builds the dialog that takes one picture height and a name flag for printing all pictures, and
 * holds both in public members. The constructor places and connects the controls, then
 * OnInitDialog fills them from the members, so the caller's values must be set before the dialog
 * opens. Picking a resize entry or toggling the box writes to the members at once, and closing
 * with Close does not put the old values back. Typed text reaches pictureHeight only through OnOK.
 */
#include "CPrintAllPicturesDlg.h"

#include "CaptionText.h"
#include "DataExchange.h"
#include "PercentList.h"
#include "PrintGeometry.h"
#include "ui/DialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using host::ui::placeControl;

namespace {

constexpr double kLowestHeight = 0.0001;
constexpr double kHighestHeight = 10;
constexpr int kPromptLimit = 100;

} // namespace

CPrintAllPicturesDlg::CPrintAllPicturesDlg(QWidget* parent)
    : CWatchingDialog(RemovalTest::Root, parent),
      promptText_(QStringLiteral("Print all pictures as proofs.")), namesBox_(new QCheckBox(this)),
      resizeList_(new QComboBox(this)), heightEdit_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Print All Pictures"));
    setTemplateSize(230, 112);
    setFixedSize(size());
    host::ui::placeGroupBox(
        this, QStringLiteral("Picture Height (width is adjusted automatically)"), 7, 7, 216, 32);
    placeControl(new QLabel(QStringLiteral("Height:"), this), -1, 14, 21, 30, 8);
    placeControl(heightEdit_, IDC_HEIGHT, 46, 19, 36, 12);
    placeControl(new QLabel(QStringLiteral("inch"), this), -1, 86, 21, 20, 8);
    placeControl(new QLabel(QStringLiteral("Resize:"), this), -1, 120, 21, 28, 8);
    placeControl(resizeList_, IDC_RESIZE, 150, 19, 66, 12);
    resizeList_->setMaxVisibleItems(12);
    host::ui::placeGroupBox(this, QStringLiteral("Picture Names"), 7, 43, 216, 42);
    placeControl(namesBox_, IDC_NAMES, 14, 70, 202, 10);
    namesBox_->setText(QStringLiteral("Print picture name below each picture"));
    const auto [print, close] = host::ui::placeButtonRow(
        this, 91,
        {{QStringLiteral("Print"), IDC_PRINT, 112}, {QStringLiteral("Close"), IDC_CLOSE, 173}});
    connect(print, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(close, &QPushButton::clicked, this, [this] { OnCancel(); });
    connect(resizeList_, &QComboBox::activated, this, [this] { OnSelectResize(); });
    // Also fires for the setChecked call in OnInitDialog, which turns any nonzero flag into 1: a
    // namesFlag of 5 checks the box and comes back as 1.
    connect(namesBox_, &QCheckBox::toggled, this,
            [this](bool checked) { namesFlag = checked ? 1 : 0; });
}

bool CPrintAllPicturesDlg::OnInitDialog() {
    // Made here rather than in the constructor, because SetPromptText may change the text in
    // between.
    prompt_ =
        placeControl(BlueCaptionText(this, promptText_, kPromptLimit), IDC_PROMPT, 14, 55, 202, 10);
    resizeList_->clear();
    resizeList_->addItems(PercentListTexts());
    resizeList_->setCurrentIndex(0);
    pictureHeight = RoundToHundredths(pictureHeight);
    heightEdit_->setText(InchesText(pictureHeight));
    namesBox_->setChecked(namesFlag != 0);
    return true;
}

void CPrintAllPicturesDlg::OnSelectResize() {
    pictureHeight = ProofHeightForEntry(resizeList_->currentIndex());
    heightEdit_->setText(InchesText(pictureHeight));
}

void CPrintAllPicturesDlg::OnOK() {
    // When the exchange fails the dialog stays open, so OK is never returned with a rejected
    // height.
    if (!ExchangeFloat(heightEdit_, kLowestHeight, kHighestHeight, &pictureHeight))
        return;
    namesFlag = namesBox_->isChecked() ? 1 : 0;
    EndDialog(host::ui::IDOK);
}
